#include "core/platform/TreeFile.h"
#include "core/records/TestRecordLog.h"
#include "support/AclProbe.h"
#include "support/Files.h"
#include "support/MessageTexts.h"
#include "support/MockClock.h"
#include "support/RecordBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t kStart = 0x6B274ADD;

QByteArray rec(std::int64_t time, std::int32_t number, std::int32_t result = 0, std::int32_t kind = 0)
{
    return recordBytes(time, number, result, kind);
}

QByteArray marker(std::int64_t time)
{
    return rec(time, kMarkerNumber);
}

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
const QString kJournalFailed = u"解答を記録するファイルに書き込めませんでした。ディスクの空き容量を確認してください。\n"
                               u"このテストの解答は、テストの終わりに書き込みます。"_s;
const QString kWriteFailed = u"ファイルに書き込めませんでした。ディスクの空き容量を確認してください。\n"
                             u"テストの解答は残してあり、次に書き込めるときに書き込みます。"_s;
const QString kAnswersLost = u"ファイルに書き込めませんでした。ディスクの空き容量を確認してください。\n"
                             u"書き込めなかったテストの解答は保存されません。"_s;

// The test's full disk for as long as it lives.
struct FullDisk
{
    explicit FullDisk(qint64 room) { TreeFile::setFreeSpaceForTesting(room); }
    ~FullDisk() { TreeFile::setFreeSpaceForTesting(-1); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// A child that begins a test on place, records answers to words from firstWord on, tells ready and
// waits to be killed (or is killed at once with killAfter).
pid_t runTestInChild(const TestRecordPlace& place, int firstWord, int answers, bool killAfter)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        TestRecordLog log;
        log.BeginTestRecord(place);
        for (int i = 0; i < answers; ++i)
            log.AddTestAnswer(2, 1, firstWord + i);
        if (killAfter)
            ::raise(SIGKILL);
        (void)::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    if (!killAfter)
        (void)::read(ready[0], &c, 1);
    else
        ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

} // namespace

class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_data = m_dir->path() + u"/Data/"_s;
        m_clock.emplace(QDateTime::fromSecsSinceEpoch(kStart, Qt::UTC));
    }
    void cleanup()
    {
        m_clock.reset();
        m_dir.reset();
    }

    // Each answer reaches the journal as it is recorded; the journal goes once the block is in the
    // record file, which holds exactly what it always held.
    void journalFollowsTheAnswers()
    {
        TestRecordLog log;
        log.BeginTestRecord(place());
        QVERIFY(!QFileInfo::exists(journal())); // nothing to keep before the first answer
        m_clock->advanceMs(3000);
        log.AddTestAnswer(2, 1, 42);
        QCOMPARE(fileBytes(journal()), marker(kStart) + rec(kStart + 3, 42, 1, 2));
        // Another learner's account starting the program next must be able to take it in.
        if (const std::optional<bool> granted = usersMayWrite(journal()))
            QVERIFY(*granted);
        m_clock->advanceMs(2000);
        log.AddTestAnswer(3, 0, 7);
        QCOMPARE(fileBytes(journal()), marker(kStart) + rec(kStart + 3, 42, 1, 2) + rec(kStart + 5, 7, 0, 3));
        m_clock->advanceMs(1000);
        QCOMPARE(log.EndTestRecord(place()).value, TestRecordLog::WriteResult::Written);
        QVERIFY(!QFileInfo::exists(journal()));
        QCOMPARE(fileBytes(place().filePath()),
            marker(kStart) + rec(kStart + 3, 42, 1, 2) + rec(kStart + 5, 7, 0, 3) + marker(kStart + 6));

        // A test without answers leaves nothing at all, not even the learner's folder.
        TestRecordLog empty;
        const TestRecordPlace other{m_data, u"Ben"_s, u"Words"_s};
        empty.BeginTestRecord(other);
        QCOMPARE(empty.EndTestRecord(other).value, TestRecordLog::WriteResult::NothingPending);
        QVERIFY(!QFileInfo::exists(m_data + u"Ben"_s));
    }

    // A study program killed during a test: its answers reach the record file at the next start,
    // closed with the time of the last answer, and the journal goes.
    void killedRunIsRecoveredAtTheNextStart()
    {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            TestRecordLog log;
            log.BeginTestRecord(place());
            for (int i = 1; i <= 3; ++i) {
                m_clock->advanceMs(4000);
                log.AddTestAnswer(2, i % 2, 10 + i);
            }
            ::raise(SIGKILL);
        }
        ::waitpid(child, nullptr, 0);
        QVERIFY(QFileInfo::exists(journal()));
        QVERIFY(!QFileInfo::exists(place().filePath()));

        QCOMPARE(recoverLeftJournals(m_data).value, 1);
        QCOMPARE(fileBytes(place().filePath()), marker(kStart) + rec(kStart + 4, 11, 1, 2) + rec(kStart + 8, 12, 0, 2)
                                                    + rec(kStart + 12, 13, 1, 2) + marker(kStart + 12));
        QVERIFY(!QFileInfo::exists(journal()));
        QCOMPARE(recoverLeftJournals(m_data).value, 0);
    }

    // A journal left behind goes in before the next block appended to its record file; one without
    // answers, or with a torn last record, leaves no more than what reached it whole.
    void leftJournalPrecedesTheNextAppend_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("recovered");
        QTest::addRow("answers") << marker(100) + rec(105, 1, 1, 2) << marker(100) + rec(105, 1, 1, 2) + marker(105);
        QTest::addRow("torn last answer") << marker(100) + rec(105, 1, 1, 2) + QByteArray("0000006E00")
                                          << marker(100) + rec(105, 1, 1, 2) + marker(105);
        QTest::addRow("only the start marker") << marker(100) << QByteArray();
        QTest::addRow("empty") << QByteArray() << QByteArray();
    }
    void leftJournalPrecedesTheNextAppend()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, recovered);
        QVERIFY(QDir().mkpath(place().folderPath()));
        QVERIFY(writeFile(journal(), left));

        TestRecordLog log;
        log.BeginTestRecord(place());
        log.AddTestAnswer(1, 1, 5);
        QVERIFY(fileBytes(journal()).startsWith(marker(kStart))); // the new run's own journal
        QCOMPARE(log.EndTestRecord(place()).value, TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(place().filePath()), recovered + marker(kStart) + rec(kStart, 5, 1, 1) + marker(kStart));
        QVERIFY(!QFileInfo::exists(journal()));

        // The same through a plain append of another writer.
        QVERIFY(writeFile(journal(), left));
        const QByteArray before = fileBytes(place().filePath());
        const QByteArray other = marker(900) + rec(901, 2) + marker(902);
        QCOMPARE(appendRecordBlock(place(), other).value, TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(place().filePath()), before + recovered + other);
    }

    // The journal of a test that is still running (another program on the same tree) is left alone
    // by the start-up recovery and by appends; once that program is gone it is recovered.
    void runningTestKeepsItsJournal()
    {
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            TestRecordLog log;
            log.BeginTestRecord(place());
            log.AddTestAnswer(2, 1, 1);
            (void)::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);

        QCOMPARE(recoverLeftJournals(m_data).value, 0);
        QCOMPARE(
            appendRecordBlock(place(), marker(1) + rec(2, 3) + marker(3)).value, TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(journal()).size(), 32);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QCOMPARE(recoverLeftJournals(m_data).value, 1);
        QVERIFY(!QFileInfo::exists(journal()));
        QCOMPARE(fileBytes(place().filePath()).size(), 6 * kRecordSize);
    }

    // A write that fails keeps the journal, so the answers are not lost with the test.
    void failedWriteKeepsTheJournal()
    {
        TestRecordLog log;
        log.BeginTestRecord(place());
        QVERIFY(log.AddTestAnswer(2, 1, 1).messages.isEmpty());
        // The record file's name is taken by a folder: the append cannot open it.
        QVERIFY(QDir().mkpath(place().filePath()));
        const Result<TestRecordLog::WriteResult> ended = log.EndTestRecord(place());
        QCOMPARE(ended.value, TestRecordLog::WriteResult::OpenFailed);
        QCOMPARE(textsOf(ended.messages), QStringList{u"ファイルを開けませんでした。"_s});
        QCOMPARE(fileBytes(journal()).size(), 2 * kRecordSize);

        // A next test while the record file still can't be written leaves that journal as it is.
        log.BeginTestRecord(place());
        log.AddTestAnswer(3, 0, 2);
        QCOMPARE(fileBytes(journal()), marker(kStart) + rec(kStart, 1, 1, 2));
        log.ClearTestRecords();

        QVERIFY(QDir(place().filePath()).removeRecursively());
        QCOMPARE(recoverLeftJournals(m_data).value, 1);
        QCOMPARE(fileBytes(place().filePath()).size(), 3 * kRecordSize);
    }

    // A journal whose test the record file already ends with (a program killed after its append,
    // before the journal went) adds nothing; one whose block was cut short replaces that head.
    void leftJournalAlreadyInTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("recovered");
        const QByteArray earlier = marker(10) + rec(11, 1, 1, 2) + marker(12);
        const QByteArray answers = rec(105, 1, 1, 2) + rec(107, 2, 0, 3);
        QTest::addRow("whole block there") << earlier + marker(100) + answers + marker(110) << marker(100) + answers
                                           << earlier + marker(100) + answers + marker(110);
        QTest::addRow("more answers there than journalled")
            << earlier + marker(100) + answers + rec(109, 3) + marker(110) << marker(100) + answers
            << earlier + marker(100) + answers + rec(109, 3) + marker(110);
        QTest::addRow("block cut short") << earlier + marker(100) + rec(105, 1, 1, 2) + QByteArray("0000006B")
                                         << marker(100) + answers << earlier + marker(100) + answers + marker(107);
        QTest::addRow("another test last")
            << earlier << marker(100) + answers << earlier + marker(100) + answers + marker(107);
        QTest::addRow("same start, other answers")
            << earlier + marker(100) + rec(105, 9) + marker(106) << marker(100) + answers
            << earlier + marker(100) + rec(105, 9) + marker(106) + marker(100) + answers + marker(107);
    }
    void leftJournalAlreadyInTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, recovered);
        QVERIFY(QDir().mkpath(place().folderPath()));
        QVERIFY(writeFile(place().filePath(), file));
        QVERIFY(writeFile(journal(), left));
        const Messages said = recoverLeftJournals(m_data).messages;
        QCOMPARE(fileBytes(place().filePath()), recovered);
        QVERIFY(!QFileInfo::exists(journal()));
        QVERIFY(said.isEmpty());
    }

    // A full disk is told at once, and no answer is lost: the journal holds what it took, memory
    // the rest, and once there is room again the next test's end writes both tests, each once.
    void fullDiskLosesNoAnswer_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("journalFails");
        QTest::addColumn<int>("keptInMemory");
        QTest::addRow("no room at all") << qint64(0) << true << 1;
        QTest::addRow("room for half a record") << qint64(8) << true << 1;
        QTest::addRow("room for the journal only") << qint64(3 * kRecordSize) << false << 0;
        QTest::addRow("journal's last answer cut") << qint64(2 * kRecordSize + 5) << true << 1;
    }
    void fullDiskLosesNoAnswer()
    {
        QFETCH(qint64, room);
        QFETCH(bool, journalFails);
        QFETCH(int, keptInMemory);
        TestRecordLog log;
        const QByteArray first = marker(kStart) + rec(kStart + 3, 42, 1, 2) + rec(kStart + 5, 7, 0, 3)
                                 + marker(kStart + 5);
        {
            const FullDisk disk(room);
            log.BeginTestRecord(place());
            m_clock->advanceMs(3000);
            Messages told = log.AddTestAnswer(2, 1, 42).messages;
            m_clock->advanceMs(2000);
            told += log.AddTestAnswer(3, 0, 7).messages;
            QCOMPARE(textsOf(told), journalFails ? QStringList{kJournalFailed} : QStringList());
            const Result<TestRecordLog::WriteResult> ended = log.EndTestRecord(place());
            QCOMPARE(ended.value, TestRecordLog::WriteResult::WriteFailed);
            QCOMPARE(textsOf(ended.messages), QStringList{kWriteFailed});
            QCOMPARE(levelsOf(ended.messages), QList<MessageLevel>{MessageLevel::Error});
            QCOMPARE(fileBytes(place().filePath()), QByteArray());
            QCOMPARE(log.unwrittenBlocks(), keptInMemory);
            // Neither the journal nor the record file holds a torn record.
            QCOMPARE(fileBytes(journal()).size() % kRecordSize, 0);
        }
        m_clock->advanceMs(1000);
        log.BeginTestRecord(place());
        QVERIFY(log.AddTestAnswer(2, 1, 9).messages.isEmpty());
        const Result<TestRecordLog::WriteResult> ended = log.EndTestRecord(place());
        QCOMPARE(ended.value, TestRecordLog::WriteResult::Written);
        QVERIFY(ended.messages.isEmpty());
        QCOMPARE(
            fileBytes(place().filePath()), first + marker(kStart + 6) + rec(kStart + 6, 9, 1, 2) + marker(kStart + 6));
        QCOMPARE(log.unwrittenBlocks(), 0);
        QCOMPARE(QDir(place().folderPath()).entryList({u"*.journal*"_s}, QDir::Files), QStringList());
        const Result<int> recovered = recoverLeftJournals(m_data);
        QCOMPARE(recovered.value, 0);
        QVERIFY(recovered.messages.isEmpty());
    }

    // A full disk at the start is told once for all journals, which stay for the next start.
    void fullDiskWhileRecoveringIsToldOnce()
    {
        QVERIFY(QDir().mkpath(place().folderPath()));
        const QByteArray left = marker(100) + rec(105, 1, 1, 2);
        const QString other = m_data + u"Ann/Other.journal"_s;
        QVERIFY(writeFile(journal(), left));
        QVERIFY(writeFile(other, left));
        {
            const FullDisk disk(0);
            const Result<int> recovered = recoverLeftJournals(m_data);
            QCOMPARE(recovered.value, 0);
            QCOMPARE(textsOf(recovered.messages), QStringList{kWriteFailed});
            QCOMPARE(levelsOf(recovered.messages), QList<MessageLevel>{MessageLevel::Error});
        }
        QCOMPARE(fileBytes(journal()), left);
        QCOMPARE(fileBytes(other), left);
        const Result<int> recovered = recoverLeftJournals(m_data);
        QCOMPARE(recovered.value, 2);
        QVERIFY(recovered.messages.isEmpty());
    }

    // The program ends while the disk is still full: the learner is told what was lost, and what
    // the journal holds reaches the record file at the next start; a journal that holds it all
    // loses nothing.
    void fullDiskAtProgramEnd_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("recoveredAnswers");
        QTest::addRow("journal holds all") << qint64(3 * kRecordSize) << QString() << 2;
        QTest::addRow("journal holds one answer") << qint64(2 * kRecordSize) << kAnswersLost << 1;
    }
    void fullDiskAtProgramEnd()
    {
        QFETCH(qint64, room);
        QFETCH(QString, told);
        QFETCH(int, recoveredAnswers);
        Messages closing;
        {
            const FullDisk disk(room);
            TestRecordLog log;
            log.BeginTestRecord(place());
            log.AddTestAnswer(2, 1, 42);
            log.AddTestAnswer(3, 0, 7);
            QCOMPARE(log.EndTestRecord(place()).value, TestRecordLog::WriteResult::WriteFailed);
            closing = log.close();
        }
        QCOMPARE(textsOf(closing).value(0), told);
        QCOMPARE(recoverLeftJournals(m_data).value, 1);
        QCOMPARE(fileBytes(place().filePath()).size(), (recoveredAnswers + 2) * kRecordSize);
    }

    // The same on a real file system that is full, where the test may mount one.
    void fullFileSystem()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, mountPoint.path()})
            != 0)
            QSKIP("mount refused a tmpfs here (no CAP_SYS_ADMIN in this container)");
        const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, {u"-l"_s, mountPoint.path()}); });
        const QString data = mountPoint.path() + u"/Data/"_s;
        QVERIFY(QDir().mkpath(data + u"Ann"_s));
        const TestRecordPlace onDisk{data, u"Ann"_s, u"Words"_s};
        QFile filler(mountPoint.path() + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray chunk(1024, 'x');
        while (filler.write(chunk) == chunk.size()) {}
        while (filler.write(chunk.first(1)) == 1) {}
        filler.close();

        TestRecordLog log;
        log.BeginTestRecord(onDisk);
        QCOMPARE(textsOf(log.AddTestAnswer(2, 1, 42).messages), QStringList{kJournalFailed});
        const Result<TestRecordLog::WriteResult> failed = log.EndTestRecord(onDisk);
        QCOMPARE(failed.value, TestRecordLog::WriteResult::WriteFailed);
        QCOMPARE(textsOf(failed.messages), QStringList{kWriteFailed});
        QVERIFY(filler.remove());

        log.BeginTestRecord(onDisk);
        QVERIFY(log.AddTestAnswer(3, 0, 7).messages.isEmpty());
        const Result<TestRecordLog::WriteResult> written = log.EndTestRecord(onDisk);
        QCOMPARE(written.value, TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(onDisk.filePath()).size(), 6 * kRecordSize);
        QVERIFY(written.messages.isEmpty());
    }

    // A second program of the same learner on the same dictionary journals into a file of its own;
    // each is recovered once its program is gone.
    void secondProgramJournalsOnItsOwn()
    {
        const pid_t first = runTestInChild(place(), 100, 2, false);
        QVERIFY(first > 0);
        const pid_t second = runTestInChild(place(), 200, 3, true);
        QVERIFY(second > 0);
        QCOMPARE(fileBytes(m_data + u"Ann/Sample_EN-JP.journal.2"_s).size(), 4 * kRecordSize);

        QCOMPARE(recoverLeftJournals(m_data).value, 1);
        QCOMPARE(fileBytes(place().filePath()).size(), 5 * kRecordSize);
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
        const Result<int> recovered = recoverLeftJournals(m_data);
        QCOMPARE(recovered.value, 1);
        QCOMPARE(fileBytes(place().filePath()).size(), 9 * kRecordSize);
        QCOMPARE(QDir(place().folderPath()).entryList({u"*.journal*"_s}, QDir::Files), QStringList());
        QVERIFY(recovered.messages.isEmpty());
    }

    // A journal's name taken by something that is no journal of ours (a folder, a link) passes to
    // the next number; the test is journalled all the same.
    void takenNameGoesToTheNextNumber()
    {
        QVERIFY(QDir().mkpath(journal()));
        QVERIFY(QFile::link(m_dir->filePath(u"elsewhere"_s), journal() + u".2"_s));
        TestRecordLog log;
        log.BeginTestRecord(place());
        log.AddTestAnswer(2, 1, 42);
        QCOMPARE(fileBytes(journal() + u".3"_s), marker(kStart) + rec(kStart, 42, 1, 2));
        QCOMPARE(log.EndTestRecord(place()).value, TestRecordLog::WriteResult::Written);
        QVERIFY(!QFileInfo::exists(journal() + u".3"_s));
        QVERIFY(QFileInfo(journal()).isDir());
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"elsewhere"_s)));
    }

    void journalNamesTellTheirDictionary_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("dictionary");
        QTest::addRow("first") << u"Words.journal"_s << u"Words"_s;
        QTest::addRow("numbered") << u"Words.journal.12"_s << u"Words"_s;
        QTest::addRow("dictionary with a dot and number") << u"Words.2.journal"_s << u"Words.2"_s;
        QTest::addRow("dictionary named like a journal") << u"Words.journal.journal.3"_s << u"Words.journal"_s;
        QTest::addRow("number one is the plain name") << u"Words.journal.1"_s << QString();
        QTest::addRow("leading zero") << u"Words.journal.02"_s << QString();
        QTest::addRow("record file") << u"Words.dat"_s << QString();
        QTest::addRow("no dictionary") << u".journal"_s << QString();
    }
    void journalNamesTellTheirDictionary()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, dictionary);
        QCOMPARE(journalDictionary(fileName).value_or(QString()), dictionary);
        if (!dictionary.isEmpty() && !fileName.endsWith(u".journal"_s))
            QCOMPARE(journalFileName(dictionary, fileName.section(u'.', -1).toInt()), fileName);
    }

private:
    TestRecordPlace place() const { return {m_data, u"Ann"_s, u"Sample_EN-JP"_s}; }
    QString journal() const { return m_data + u"Ann/Sample_EN-JP.journal"_s; }

    std::optional<QTemporaryDir> m_dir;
    std::optional<MockClock> m_clock;
    QString m_data;
};

QTEST_GUILESS_MAIN(JournalTest)
#include "tst_journal.moc"
