#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// One record of a test record file: 16 ASCII characters "%08X%06X%01X%01X".
struct TestRecord
{
    std::int64_t time = 0;        // seconds since 1970 UTC; only the low 32 bits are stored
    std::int32_t wordNumber = 0;  // TestRecordLog::kMarkerNumber in a marker
    std::int32_t result = 0;      // 1 right, 0 wrong
    std::int32_t kind = 0;        // QuestionKind of the page, 0 in a marker
};

// Where a learner's records for one dictionary go: dataFolder + firstName + "/" + name + ".dat".
struct TestRecordPlace
{
    QString dataFolder; // ends with '/'
    QString firstName;  // empty: the file lies directly in the data folder
    QString dictionaryName;

    QString folderPath() const;
    QString filePath() const;
};

// The study document's pending answers of the running test and the learner's record files.
// AddTestAnswer may run on the timer side and the user-interface side at once; every member
// function takes the same lock.
class TestRecordLog
{
public:
    static constexpr std::int32_t kMarkerNumber = 0xFFFFFF;
    // The largest word number the six-digit field can hold without looking like a marker.
    static constexpr std::int32_t kMaxWordNumber = 0xFFFFFE;
    static constexpr int kRecordSize = 16;

    enum class WriteResult {
        NothingPending, // no answer: nothing touched on disk
        Written,        // block appended, access granted
        OpenFailed,     // file could not be opened or locked; message shown
        WriteFailed,    // short write; the file was cut back to its earlier length
    };

    TestRecordLog() = default;
    TestRecordLog(const TestRecordLog&) = delete;
    TestRecordLog& operator=(const TestRecordLog&) = delete;

    void BeginTestRecord();
    // Appends an answer for the word on display. Word numbers outside 0..kMaxWordNumber and
    // kinds that do not fit one hex digit cannot be stored faithfully and are not recorded
    // (returns false); a non-zero result is stored as 1.
    bool AddTestAnswer(std::int32_t kind, std::int32_t result, std::int32_t wordNumber);
    // Closes the test with the end marker; with answers pending writes and clears them.
    WriteResult EndTestRecord(const TestRecordPlace& place);
    WriteResult WriteTestRecords(const TestRecordPlace& place);
    void ClearTestRecords();
    // The dialog's reading: 0 with no words loaded or when the file can't be opened, otherwise
    // the number of whole records, with the file's bytes in out.
    static int ReadTestRecords(const TestRecordPlace& place, bool wordsLoaded, QByteArray& out);

    int count() const;
    bool hasPendingAnswers() const { return count() > 0; }
    TestRecord startMarker() const;
    TestRecord endMarker() const;
    std::vector<TestRecord> pendingAnswers() const;
    // The block as it would be written now: start marker, answers, end marker.
    QByteArray pendingBlock() const;

private:
    QByteArray blockLocked() const;
    static WriteResult writeBlock(const TestRecordPlace& place, const QByteArray& block);

    mutable std::mutex m_mutex;
    TestRecord m_start{0, kMarkerNumber, 0, 0};
    TestRecord m_end{0, kMarkerNumber, 0, 0};
    std::vector<TestRecord> m_answers; // in the order judged; back() is the last node
};

// "%08X%06X%01X%01X" of (low 32 bits of time, number, result, kind).
QByteArray formatTestRecord(const TestRecord& record);

// Appends bytes to a record file under an exclusive lock on the open file, in one write, and
// grants Users access afterwards. Folders are made as needed.
TestRecordLog::WriteResult appendRecordBlock(const TestRecordPlace& place, const QByteArray& block);

// Reads a whole record file under a shared lock, so that a block being appended is seen
// either whole or not at all. nullopt when it can't be opened.
std::optional<QByteArray> readRecordFile(const QString& path);

// A record as both readers take it apart.
struct ParsedRecord
{
    std::uint32_t time = 0; // unsigned: values from 80000000 on are dates after January 2038
    std::int32_t wordNumber = 0;
    std::int32_t result = 0;
    std::int32_t kind = 0;
    bool isMarker() const { return wordNumber == TestRecordLog::kMarkerNumber; }
};

// length / 16 records; a trailing partial record is ignored. A field stops at its first
// character that is not a hex digit, as the runtime's conversion does.
std::vector<ParsedRecord> parseTestRecords(QByteArrayView bytes);

// ---- The study program's results dialog ----

// "%04d年%02d月%02d日(%s)　%02d:%02d:%02d" in local time.
QString recordDialogDateText(std::uint32_t time);
QString recordKindLabel(std::int32_t kind);

// ---- The results viewer ----

struct RecordEntry
{
    QString dictionaryName;
    std::int64_t time = 0;
    QString dateText;   // "%02d/%02d　%02d:%02d:%02d" in local time
    QString numberText; // empty for a marker
    QString wordText;   // "# No Word!" when the dictionary lacks the number; empty for a marker
    QString resultMark; // empty for a marker
    bool isMarker() const { return numberText.isEmpty(); }
};

QString viewerDateText(std::uint32_t time);
// The viewer reads only files whose length is a non-zero multiple of 16.
bool viewerReadsRecordFileOfSize(qint64 size);
// The dictionary name of a record file name: "update.dat" gives "update".
QString dictionaryNameOfRecordFile(const QString& fileName);
// wordOf gives the first word with the number in the dictionary, nullopt when absent.
QList<RecordEntry> buildRecordEntries(QByteArrayView raw, const QString& dictionaryName,
                                      const std::function<std::optional<QString>(std::int32_t)>& wordOf);
// Reads one record file for the viewer; shows "ファイルを開けませんでした。" when it can't be opened.
std::optional<QList<RecordEntry>> readViewerRecordFile(
    const QString& path, const std::function<std::optional<QString>(std::int32_t)>& wordOf);
