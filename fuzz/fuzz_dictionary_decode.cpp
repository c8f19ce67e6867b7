// The decoding path: the input is an encoded body behind a header that marks it encoded. Its first
// four bytes give the decodedSize the header claims, so sizes that lie are tried as well.
#include "FuzzSupport.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    fuzzKeepLibraryLoaded(CodexaLibrary::fileName());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    DicHeader header;
    header.title = QStringLiteral("fuzz");
    header.encoded = true;
    // Up to 16 MiB: larger claims are refused before anything is reserved, which the image target
    // already covers.
    header.decodedSize = (std::uint64_t(data[0]) | std::uint64_t(data[1]) << 8 | std::uint64_t(data[2]) << 16
                             | std::uint64_t(data[3] & 0x0F) << 24)
                         % (16u << 20);
    const std::optional<QByteArray> made = DicHeader::make(header);
    if (!made)
        return 0;
    const QByteArray image = *made + fuzzBytes(data + 4, size - 4);
    WordList words;
    QString title;
    const int result = readDictionary(image, words, title, DictionaryReading::Viewer).value;
    FUZZ_REQUIRE(result >= 0 && result <= 3);
    FUZZ_REQUIRE(result == 0 || words.count() == 0);
    return 0;
}
