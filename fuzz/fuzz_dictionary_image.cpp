// A whole dictionary file image, plain or encoded, through both readings of the loader.
#include "FuzzSupport.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DictionaryReader.h"

// Reads each input under the study and then the viewer reading, with a fresh list and title for
// each so that nothing carries over. Any result from 0 to 3 is accepted, but a non-zero one must
// leave the list empty.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    fuzzKeepLibraryLoaded(CodexaLibrary::fileName());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray image = fuzzBytes(data, size);
    for (const DictionaryReading reading : {DictionaryReading::Study, DictionaryReading::Viewer}) {
        WordList words;
        QString title;
        const int result = readDictionary(image, words, title, reading).value;
        FUZZ_REQUIRE(result >= 0 && result <= 3);
        FUZZ_REQUIRE(result == 0 || words.count() == 0);
        // Only a successful study reading promises 8 words; the viewer may accept fewer.
        FUZZ_REQUIRE(reading != DictionaryReading::Study || result != 0 || words.count() >= 8);
    }
    return 0;
}
