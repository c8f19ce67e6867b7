#pragma once

#include "core/platform/Result.h"
#include "core/platform/TreeFile.h"
#include "core/records/RecordFormat.h"

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <vector>

// The study document's pending answers of the running test and the learner's record files. Every
// caller is on the user-interface thread (the question timer runs there too).
//
// A test begun with a place keeps a journal beside its record file (<dictionary>.journal): the
// start marker and each answer are appended to it as they are recorded, so that a killed program
// loses at most the answer being judged. The journal goes in the same step as its block reaches the
// record file; one left behind is appended as a closed block before the next append to that record
// file and at the next start of the study program (recoverLeftJournals), unless the record file
// already ends with its test. A live journal is held locked, so no other program takes it for a
// left-behind one; a second program's test on the same record file journals into a numbered name
// of its own (<dictionary>.journal.2, ...).
//
// A failed write of answers is handed back to be told to the learner, and the answers are kept: in
// the journal when it holds them all, otherwise in memory, written before the next block and tried
// once more when the log is closed (close(), or the destructor, which has nobody left to tell).
class TestRecordLog
{
public:
    static constexpr std::int32_t kMarkerNumber = ::kMarkerNumber;
    static constexpr std::int32_t kMaxWordNumber = ::kMaxWordNumber;
    static constexpr int kRecordSize = ::kRecordSize;

    enum class WriteResult {
        NothingPending, // no answer: nothing touched on disk
        Written, // block appended, access granted
        OpenFailed, // file could not be opened or locked; message given, answers kept
        WriteFailed, // short write (a full disk); the file was cut back to its earlier length,
                     // message given, answers kept
    };

    TestRecordLog() = default;
    ~TestRecordLog();
    TestRecordLog(const TestRecordLog&) = delete;
    TestRecordLog& operator=(const TestRecordLog&) = delete;

    void BeginTestRecord();
    // The same, journalling the test's answers beside the record file of place.
    void BeginTestRecord(const TestRecordPlace& journalPlace);
    // Appends an answer for the word on display. Word numbers outside 0..kMaxWordNumber and
    // kinds that do not fit one hex digit cannot be stored faithfully and are not recorded
    // (false); a non-zero result is stored as 1. A journal that can't be written gives its message
    // once a test.
    Result<bool> AddTestAnswer(std::int32_t kind, std::int32_t result, std::int32_t wordNumber);
    // Closes the test with the end marker; with answers pending writes and clears them. Blocks of
    // earlier tests that could not be written go first.
    Result<WriteResult> EndTestRecord(const TestRecordPlace& place);
    Result<WriteResult> WriteTestRecords(const TestRecordPlace& place);
    // Drops the pending answers and the running test's journal.
    void ClearTestRecords();
    // Before the log goes: closes the running test's journal (it stays for the next start) and tries
    // the ended tests that could not be written once more; what can't be written then is told.
    Messages close();
    // The dialog's reading: 0 with no words loaded or when the file can't be opened, otherwise
    // the number of whole records, with the file's bytes in out; a file too large to be a record
    // file gives 0 with "データが壊れています。" (error).
    static Result<int> ReadTestRecords(const TestRecordPlace& place, bool wordsLoaded, QByteArray& out);

    int count() const;
    bool hasPendingAnswers() const { return count() > 0; }
    TestRecord startMarker() const;
    TestRecord endMarker() const;
    std::vector<TestRecord> pendingAnswers() const;
    // The block as it would be written now: start marker, answers, end marker.
    QByteArray pendingBlock() const;
    // Ended tests whose answers are held in memory only, as no file could take them yet.
    int unwrittenBlocks() const;

private:
    // An ended test on its way to the record file, with the journal that holds (some of) it.
    struct Unwritten
    {
        TestRecordPlace place;
        QByteArray block;
        TreeFile journal;
        TreeFile::Location journalAt;
        int journalRecords = 0;
    };

    QByteArray currentBlock() const;
    Unwritten takeTest(const TestRecordPlace& place);
    Result<WriteResult> flush(std::vector<Unwritten> queue, bool lastChance);
    // Both add the messages of taking left journals in to told.
    bool openJournal(Messages& told);
    bool syncJournal(Messages& told);
    void closeJournal();

    TestRecord m_start{0, kMarkerNumber, 0, 0};
    TestRecord m_end{0, kMarkerNumber, 0, 0};
    std::vector<TestRecord> m_answers; // in the order judged; back() is the last node
    TreeFile m_journal; // open and locked while a journalled test runs
    TreeFile::Location m_journalAt; // where it is
    int m_journalRecords = 0; // records of this test in it: the start marker, then answers
    TestRecordPlace m_journalPlace;
    bool m_journalWanted = false; // made with the first answer: a test without one leaves nothing
    bool m_journalFailureTold = false; // once a test
    std::vector<Unwritten> m_unwritten;
};

// Appends bytes to a record file under an exclusive lock on the open file, in one write, and
// grants Users access on the open file afterwards. Folders are made as needed; a link anywhere
// below the data root's folder is refused as a file that can't be opened. Before appending, a
// torn tail is repaired (planTailRepair) and the left-behind journals of that file are taken in.
// A failure gives its message ("ファイルを開けませんでした。", or that the write failed).
Result<TestRecordLog::WriteResult> appendRecordBlock(const TestRecordPlace& place, const QByteArray& block);

// The journal's file name for a dictionary: name + ".journal"; the further journals of the same
// record file (other programs' tests running at once) add their number: name + ".journal.2".
QString journalFileName(const QString& dictionaryName, int number = 1);
// The dictionary whose journal fileName is, or nullopt for a name that is no journal's.
std::optional<QString> journalDictionary(const QString& fileName);
// Appends every left-behind journal in dataFolder and its learner folders to its record file as a
// closed block and deletes it; journals of running tests are left alone. Returns how many blocks
// were recovered. A write that fails (a full disk) gives its message once; its journals stay.
Result<int> recoverLeftJournals(const QString& dataFolder);
// The closed block a journal's bytes stand for: its start marker (or the first answer's time),
// its whole answer records, an end marker with the time of the last answer. Empty without answers.
QByteArray blockFromJournal(QByteArrayView journal);
