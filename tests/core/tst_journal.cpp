#include "core/records/TestRecordLog.h"
#include "support/AclProbe.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t kStart = 0x6B274ADD;

QByteArray rec(std::int64_t time, std::int32_t number, std::int32_t result = 0, std::int32_t kind = 0)
{
    return formatTestRecord({time, number, result, kind});
}

QByteArray marker(std::int64_t time)
{
    return rec(time, kMarkerNumber);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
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
        ScriptedMessages messages;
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
        QCOMPARE(log.EndTestRecord(place()), TestRecordLog::WriteResult::Written);
        QVERIFY(!QFileInfo::exists(journal()));
        QCOMPARE(fileBytes(place().filePath()),
            marker(kStart) + rec(kStart + 3, 42, 1, 2) + rec(kStart + 5, 7, 0, 3) + marker(kStart + 6));

        // A test without answers leaves nothing at all, not even the learner's folder.
        TestRecordLog empty;
        const TestRecordPlace other{m_data, u"Ben"_s, u"Words"_s};
        empty.BeginTestRecord(other);
        QCOMPARE(empty.EndTestRecord(other), TestRecordLog::WriteResult::NothingPending);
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

        ScriptedMessages messages;
        QCOMPARE(recoverLeftJournals(m_data), 1);
        QCOMPARE(fileBytes(place().filePath()), marker(kStart) + rec(kStart + 4, 11, 1, 2) + rec(kStart + 8, 12, 0, 2)
                                                    + rec(kStart + 12, 13, 1, 2) + marker(kStart + 12));
        QVERIFY(!QFileInfo::exists(journal()));
        QCOMPARE(recoverLeftJournals(m_data), 0);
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
        ScriptedMessages messages;
        QVERIFY(QDir().mkpath(place().folderPath()));
        QVERIFY(writeFile(journal(), left));

        TestRecordLog log;
        log.BeginTestRecord(place());
        log.AddTestAnswer(1, 1, 5);
        QVERIFY(fileBytes(journal()).startsWith(marker(kStart))); // the new run's own journal
        QCOMPARE(log.EndTestRecord(place()), TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(place().filePath()), recovered + marker(kStart) + rec(kStart, 5, 1, 1) + marker(kStart));
        QVERIFY(!QFileInfo::exists(journal()));

        // The same through a plain append of another writer.
        QVERIFY(writeFile(journal(), left));
        const QByteArray before = fileBytes(place().filePath());
        const QByteArray other = marker(900) + rec(901, 2) + marker(902);
        QCOMPARE(appendRecordBlock(place(), other), TestRecordLog::WriteResult::Written);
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

        ScriptedMessages messages;
        QCOMPARE(recoverLeftJournals(m_data), 0);
        QCOMPARE(appendRecordBlock(place(), marker(1) + rec(2, 3) + marker(3)), TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(journal()).size(), 32);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QCOMPARE(recoverLeftJournals(m_data), 1);
        QVERIFY(!QFileInfo::exists(journal()));
        QCOMPARE(fileBytes(place().filePath()).size(), 6 * kRecordSize);
    }

    // A write that fails keeps the journal, so the answers are not lost with the test.
    void failedWriteKeepsTheJournal()
    {
        ScriptedMessages messages;
        TestRecordLog log;
        log.BeginTestRecord(place());
        log.AddTestAnswer(2, 1, 1);
        // The record file's name is taken by a folder: the append cannot open it.
        QVERIFY(QDir().mkpath(place().filePath()));
        QCOMPARE(log.EndTestRecord(place()), TestRecordLog::WriteResult::OpenFailed);
        QCOMPARE(messages.texts(), QStringList{u"ファイルを開けませんでした。"_s});
        QCOMPARE(fileBytes(journal()).size(), 2 * kRecordSize);

        // A next test while the record file still can't be written leaves that journal as it is.
        log.BeginTestRecord(place());
        log.AddTestAnswer(3, 0, 2);
        QCOMPARE(fileBytes(journal()), marker(kStart) + rec(kStart, 1, 1, 2));
        log.ClearTestRecords();

        QVERIFY(QDir(place().filePath()).removeRecursively());
        QCOMPARE(recoverLeftJournals(m_data), 1);
        QCOMPARE(fileBytes(place().filePath()).size(), 3 * kRecordSize);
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
