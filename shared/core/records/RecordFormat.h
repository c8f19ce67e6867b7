#pragma once

#include <cstdint>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

// A test record file is a run of 16-character ASCII records "%08X%06X%01X%01X" (time, word
// number, result, kind); blocks of a test's answers stand between start and end markers.
inline constexpr int kRecordSize = 16;
// The word number of a marker record.
inline constexpr std::int32_t kMarkerNumber = 0xFFFFFF;
// The largest word number the six-digit field can hold without looking like a marker.
inline constexpr std::int32_t kMaxWordNumber = 0xFFFFFE;

// One record as it is written.
struct TestRecord
{
    std::int64_t time = 0; // seconds since 1970 UTC; only the low 32 bits are stored
    std::int32_t wordNumber = 0; // kMarkerNumber in a marker
    std::int32_t result = 0; // 1 right, 0 wrong
    std::int32_t kind = 0; // QuestionKind of the page, 0 in a marker
};

// Where a learner's records for one dictionary go: dataFolder + firstName + "/" + name + ".dat".
struct TestRecordPlace
{
    QString dataFolder; // ends with '/'
    QString firstName; // empty: the file lies directly in the data folder
    QString dictionaryName;

    QString folderPath() const;
    QString filePath() const;
};

// "%08X%06X%01X%01X" of (low 32 bits of time, number, result, kind).
QByteArray formatTestRecord(const TestRecord& record);

// A record as both readers take it apart.
struct ParsedRecord
{
    std::uint32_t time = 0; // unsigned: values from 80000000 on are dates after January 2038
    std::int32_t wordNumber = 0;
    std::int32_t result = 0;
    std::int32_t kind = 0;
    bool isMarker() const { return wordNumber == kMarkerNumber; }
};

// length / 16 records; a trailing partial record is ignored. A field stops at its first
// character that is not a hex digit, as the runtime's conversion does.
std::vector<ParsedRecord> parseTestRecords(QByteArrayView bytes);
// The same into out, which holds room for bytes.size() / 16 records.
void parseTestRecordsInto(QByteArrayView bytes, ParsedRecord* out);

// A block cut short (a writer killed in the middle of its one write, a full disk) leaves a partial
// record, or a last block without its end marker, and every later block would pair its markers
// wrongly. The repair keeps every answer that reached the disk: the file's first keepBytes stay,
// then closing (empty, or an end marker with the time of the last answer) follows.
struct TailRepair
{
    qint64 keepBytes = 0;
    QByteArray closing;
    bool changes(qint64 fileSize) const { return keepBytes != fileSize || !closing.isEmpty(); }
};
// lastRecords: the file's last whole records, up to three of them (the bytes just before the
// partial record, if any). A last record that is an answer gets an end marker; a start marker
// standing alone at the end (nothing after it reached the disk) is cut off.
TailRepair planTailRepair(qint64 fileSize, QByteArrayView lastRecords);
// How many bytes planTailRepair wants to see before the partial record.
inline constexpr qint64 kTailRepairView = 3 * kRecordSize;
// The bytes of a whole file with the same repair applied, as the readers take them.
QByteArray withClosedTail(QByteArrayView bytes);

// How a journal's block (blockFromJournal) stands at the end of a record file, so that a journal
// taken in twice (a program killed after its append, before the journal went) never counts its test
// twice. tail: the file's last whole records, closed as the readers take them.
struct JournalInTail
{
    enum class State {
        Absent, // the file's last block is another test's: the journal's block goes after it
        Whole, // the last block is the journal's test with at least all its answers: nothing to add
        Head, // the last block is the journal's test cut short: it gives way to the whole block
    };
    State state = State::Absent;
    qint64 headBytes = 0; // Head: the last block's bytes at the end of tail
};
JournalInTail findJournalBlock(QByteArrayView tail, QByteArrayView journalBlock);
