/*
 * Turns test records into fixed-width hex text and back, and works out from a file's last records
 * how a cut-short block is closed or dropped. planTailRepair only decides; withClosedTail applies
 * the decision to a copy of the bytes. findJournalBlock compares a journal's block with the last
 * block of a tail closed that way. Everything works on bytes in memory, so opening, locking and
 * cutting the file are left to the callers.
 */
#include "core/records/RecordFormat.h"

#include "core/text/HexField.h"

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Leading hex digits of a fixed-width field, as the runtime's conversion reads them.
std::uint32_t hexField(QByteArrayView bytes, qsizetype from, int width)
{
    return static_cast<std::uint32_t>(leadingHexValue(bytes.sliced(from, width)));
}

} // namespace

QString TestRecordPlace::folderPath() const
{
    if (firstName.isEmpty())
        return dataFolder;
    return dataFolder + firstName + u'/';
}

QString TestRecordPlace::filePath() const
{
    return folderPath() + dictionaryName + u".dat"_s;
}

QByteArray formatTestRecord(const TestRecord& record)
{
    // Each field is masked to its width so that a record is always 16 characters.
    char text[kRecordSize + 1];
    // Time 0x65000000, word 5, result 1 and kind 2 give "6500000000000512". The buffer's extra
    // byte takes the terminating zero, which the returned array leaves out.
    std::snprintf(text, sizeof text, "%08X%06X%01X%01X",
        static_cast<unsigned>(static_cast<std::uint64_t>(record.time) & 0xFFFFFFFFu),
        static_cast<unsigned>(record.wordNumber) & 0xFFFFFFu, static_cast<unsigned>(record.result) & 0xFu,
        static_cast<unsigned>(record.kind) & 0xFu);
    return QByteArray(text, kRecordSize);
}

std::vector<ParsedRecord> parseTestRecords(QByteArrayView bytes)
{
    std::vector<ParsedRecord> records(static_cast<std::size_t>(bytes.size() / kRecordSize));
    parseTestRecordsInto(bytes, records.data());
    return records;
}

void parseTestRecordsInto(QByteArrayView bytes, ParsedRecord* out)
{
    const qsizetype n = bytes.size() / kRecordSize;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype at = i * kRecordSize;
        ParsedRecord& r = out[i];
        r.time = hexField(bytes, at, 8);
        r.wordNumber = static_cast<std::int32_t>(hexField(bytes, at + 8, 6));
        r.result = static_cast<std::int32_t>(hexField(bytes, at + 14, 1));
        r.kind = static_cast<std::int32_t>(hexField(bytes, at + 15, 1));
    }
}

TailRepair planTailRepair(qint64 fileSize, QByteArrayView lastRecords)
{
    TailRepair repair;
    // Rounds down to whole records: a 40-byte file keeps 32 bytes, and the 8 of the partial record
    // go whatever is decided below.
    const qint64 whole = fileSize - fileSize % kRecordSize;
    repair.keepBytes = whole;
    const std::vector<ParsedRecord> tail = parseTestRecords(
        lastRecords.last(std::min<qsizetype>(lastRecords.size() - lastRecords.size() % kRecordSize, kTailRepairView)));
    // Without a whole record there is nothing to close; a file of 10 bytes is cut to none.
    if (whole == 0 || tail.empty())
        return repair;
    const ParsedRecord& last = tail.back();
    if (!last.isMarker()) {
        repair.closing = formatTestRecord({last.time, kMarkerNumber, 0, 0});
        return repair;
    }
    // A marker after an answer ends its block. A marker after a marker that ends a block (an answer
    // before it), or a marker alone in the file, is a start whose block never reached the disk.
    const bool alone = whole == kRecordSize;
    // Answer, marker, marker loses its last marker. A file of just two markers is left alone, as
    // they can be the start and end of a block without answers.
    const bool afterEnd = tail.size() >= 3 && tail[tail.size() - 2].isMarker() && !tail[tail.size() - 3].isMarker();
    if (alone || afterEnd)
        repair.keepBytes = whole - kRecordSize;
    return repair;
}

QByteArray withClosedTail(QByteArrayView bytes)
{
    const qint64 whole = bytes.size() - bytes.size() % kRecordSize;
    const qint64 from = std::max<qint64>(0, whole - kTailRepairView);
    // Of 70 bytes, 64 are whole records, and the view covers bytes 16 to 64.
    const TailRepair repair = planTailRepair(bytes.size(), bytes.sliced(from, whole - from));
    QByteArray repaired = bytes.first(repair.keepBytes).toByteArray();
    repaired += repair.closing;
    return repaired;
}

JournalInTail findJournalBlock(QByteArrayView tail, QByteArrayView journalBlock)
{
    JournalInTail found;
    const qsizetype whole = tail.size() - tail.size() % kRecordSize;
    // A journal block needs a start, an answer and an end to be worth comparing; the file's last
    // block needs at least its two markers.
    if (journalBlock.size() < 3 * kRecordSize || whole < 2 * kRecordSize)
        return found;
    // Records are counted back from the end, so odd bytes at the front of tail are dropped.
    const QByteArrayView records = tail.last(whole);
    const auto isMarkerAt = [&](qsizetype i) {
        return parseTestRecords(records.sliced(i * kRecordSize, kRecordSize)).front().isMarker();
    };
    const qsizetype last = whole / kRecordSize - 1;
    if (!isMarkerAt(last))
        return found;
    // Stops at the nearest earlier marker, or at -1 when the last block begins before tail does;
    // that also counts as Absent.
    qsizetype start = last - 1;
    while (start >= 0 && !isMarkerAt(start))
        --start;
    // The start marker holds the test's start time to the second: it names the test.
    if (start < 0 || records.sliced(start * kRecordSize, kRecordSize) != journalBlock.first(kRecordSize))
        return found;
    const QByteArrayView inFile = records.sliced((start + 1) * kRecordSize, (last - start - 1) * kRecordSize);
    const QByteArrayView journalled = journalBlock.sliced(kRecordSize, journalBlock.size() - 2 * kRecordSize);
    // Only the answers are compared, since end markers may differ in time. Equal answers count as
    // Whole, so this test comes before the one for Head.
    if (inFile.startsWith(journalled)) {
        found.state = JournalInTail::State::Whole;
    } else if (journalled.startsWith(inFile)) {
        found.state = JournalInTail::State::Head;
        // Both markers count: two answers in the file against three in the journal give 4 * 16 =
        // 64 bytes. The end marker may be one the repair added, not yet on disk.
        found.headBytes = (last - start + 1) * kRecordSize;
    }
    return found;
}
