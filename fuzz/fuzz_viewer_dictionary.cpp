// A dictionary image as the results viewer reads it: only numbers and words, beside the loader's
// own reading of the same image, which it must match word for word.
#include "FuzzSupport.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/viewer/ViewerDictionary.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    fuzzKeepLibraryLoaded(CodexaLibrary::fileName());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray image = fuzzBytes(data, size);
    WordList words;
    QString title;
    const Status loaded = readDictionary(image, words, title, DictionaryReading::Viewer);
    const Result<ViewerDictionary> read = ViewerDictionary::fromImage(image);
    FUZZ_REQUIRE(read.messages == loaded.messages);
    const ViewerDictionary& viewer = read.value;
    if (loaded.value != 0)
        return 0;
    const ViewerDictionary expected(words);
    FUZZ_REQUIRE(viewer.size() == expected.size());
    for (int position = 1; position <= words.count(); ++position) {
        const std::int32_t number = words.at(position).number;
        FUZZ_REQUIRE(viewer.wordOf(number) == expected.wordOf(number));
    }
    return 0;
}
