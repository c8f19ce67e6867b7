// Record files as both readers take them, the tail repair the writer applies and the journal's
// reading.
#include "FuzzSupport.h"

#include "core/records/RecordEntry.h"
#include "core/records/RecordFormat.h"
#include "core/records/TestRecordLog.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const std::vector<ParsedRecord> records = parseTestRecords(bytes);
    FUZZ_REQUIRE(records.size() == std::size_t(bytes.size() / kRecordSize));

    // The repair keeps whole records only, never grows the file by more than one end marker, and
    // leaves a mended file alone.
    const QByteArray mended = withClosedTail(bytes);
    FUZZ_REQUIRE(mended.size() % kRecordSize == 0);
    FUZZ_REQUIRE(mended.size() <= bytes.size() - bytes.size() % kRecordSize + kRecordSize);
    FUZZ_REQUIRE(withClosedTail(mended) == mended);

    const QList<RecordEntry> entries = buildRecordEntries(mended, QStringLiteral("fuzz"),
        [](std::int32_t n) { return n % 3 == 0 ? std::optional<QString>(QString::number(n)) : std::nullopt; });
    FUZZ_REQUIRE(entries.size() == mended.size() / kRecordSize);

    const QByteArray block = blockFromJournal(bytes);
    FUZZ_REQUIRE(block.isEmpty() || (block.size() % kRecordSize == 0 && block.size() >= 3 * kRecordSize));
    FUZZ_REQUIRE(withClosedTail(block) == block);

    // A file that ends with the journal's block holds all of it; a head found is the file's end.
    if (!block.isEmpty()) {
        FUZZ_REQUIRE(findJournalBlock(mended + block, block).state == JournalInTail::State::Whole);
        const JournalInTail found = findJournalBlock(mended, block);
        FUZZ_REQUIRE(found.state != JournalInTail::State::Head
                     || (found.headBytes >= 2 * kRecordSize && found.headBytes <= mended.size()));
    }
    return 0;
}
