#pragma once

#include "core/records/RecordFormat.h"

#include <QByteArray>
#include <cstdint>
#include <mutex>
#include <vector>

// The study document's pending answers of the running test and the learner's record files.
// AddTestAnswer may run on the timer side and the user-interface side at once; every member
// function takes the same lock.
class TestRecordLog
{
public:
    static constexpr std::int32_t kMarkerNumber = ::kMarkerNumber;
    static constexpr std::int32_t kMaxWordNumber = ::kMaxWordNumber;
    static constexpr int kRecordSize = ::kRecordSize;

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

// Appends bytes to a record file under an exclusive lock on the open file, in one write, and
// grants Users access afterwards. Folders are made as needed.
TestRecordLog::WriteResult appendRecordBlock(const TestRecordPlace& place, const QByteArray& block);
