// KVTML word lists (the first byte picks the languages asked for), and for every list read, the
// rows lexdic import would write.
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
    static const QString choices[] = {QString(), QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("1")};
    const KvtmlChoice choice{choices[data[0] & 3], choices[(data[0] >> 2) & 3]};
    KvtmlDocument document;
    if (importKvtml(fuzzBytes(data + 1, size - 1), choice, document)) {
        FUZZ_REQUIRE(document.rows.isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(document.rows.size() + document.skipped.size() == document.entries);
    fuzzCheckImportedRows(document.rows);
    return 0;
}
