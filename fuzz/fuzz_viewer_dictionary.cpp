// A dictionary image as the results viewer reads it: only numbers and words, beside the loader's
// own reading of the same image, which it must match word for word.
#include "FuzzSupport.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/platform/MessageService.h"
#include "core/viewer/ViewerDictionary.h"

#include <QStringList>

namespace {

// Keeps what the readers say, so that the two readings can be compared.
class KeptMessages final : public MessageService
{
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        texts.append(request.text);
        return MessageAnswer::Ok;
    }
    QStringList texts;
};

KeptMessages g_messages;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    fuzzKeepLibraryLoaded(CodexaLibrary::fileName());
    MessageService::install(&g_messages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray image = fuzzBytes(data, size);
    g_messages.texts.clear();
    WordList words;
    QString title;
    const int result = readDictionary(image, words, title, DictionaryReading::Viewer);
    const QStringList loaderTexts = g_messages.texts;
    g_messages.texts.clear();
    const ViewerDictionary viewer = ViewerDictionary::fromImage(image);
    FUZZ_REQUIRE(g_messages.texts == loaderTexts);
    if (result != 0)
        return 0;
    const ViewerDictionary expected(words);
    FUZZ_REQUIRE(viewer.size() == expected.size());
    for (int position = 1; position <= words.count(); ++position) {
        const std::int32_t number = words.at(position).number;
        FUZZ_REQUIRE(viewer.wordOf(number) == expected.wordOf(number));
    }
    return 0;
}
