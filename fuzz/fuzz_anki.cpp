// Anki's "Notes in Plain Text" (the first byte picks the fields asked for), and for every file read,
// the rows lexdic import would write.
#include "FuzzImportCheck.h"

#include "core/authoring/VocabularyImport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    AnkiChoice choice(1 + (data[0] & 3), 1 + ((data[0] >> 2) & 3));
    if (data[0] & 0x10)
        choice.meaningFieldName = QStringLiteral("Back");
    AnkiDocument document;
    if (importAnki(fuzzBytes(data + 1, size - 1), choice, document)) {
        FUZZ_REQUIRE(document.rows.isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(document.rows.size() + document.skipped.size() == document.notes);
    fuzzCheckImportedRows(document.rows);
    return 0;
}
