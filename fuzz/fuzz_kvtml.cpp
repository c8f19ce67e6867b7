// KVTML word lists (the first byte picks the languages asked for and the number of slices), read in
// one pass and in slices with the same result, and for every list read, the rows lexdic import
// would write.
#include "FuzzImportCheck.h"

#include "core/authoring/VocabularyImport.h"

#include <limits>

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
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    KvtmlDocument document;
    const auto error = importKvtmlSliced(bytes, choice, document, std::numeric_limits<qsizetype>::max(), 0);
    // The reading in slices (from 2 to 5 of them) gives exactly the reading in one pass.
    KvtmlDocument sliced;
    const auto slicedError = importKvtmlSliced(bytes, choice, sliced, 0, 2 + ((data[0] >> 4) & 3));
    FUZZ_REQUIRE(bool(error) == bool(slicedError));
    if (error) {
        FUZZ_REQUIRE(error->line == slicedError->line && error->message == slicedError->message);
        FUZZ_REQUIRE(document.rows.isEmpty() && sliced.rows.isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(sliced.rows.size() == document.rows.size() && sliced.skipped.size() == document.skipped.size());
    for (qsizetype i = 0; i < document.rows.size(); ++i)
        FUZZ_REQUIRE(recordColumns(sliced.rows.at(i).entry) == recordColumns(document.rows.at(i).entry));
    FUZZ_REQUIRE(sliced.title == document.title && sliced.readAsLatin1 == document.readAsLatin1);
    FUZZ_REQUIRE(document.rows.size() + document.skipped.size() == document.entries);
    fuzzCheckImportedRows(document.rows);
    return 0;
}
