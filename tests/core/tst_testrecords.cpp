/*
 * Tests the log of study tests, the format of its files and the functions that read them back. A
 * TestRecordLog collects answers between BeginTestRecord and EndTestRecord, which appends them as
 * one block: start marker, answers, end marker, each record being 16 hex characters. The tests
 * write through the log or by hand, then compare exact bytes or parsed records. Time comes from
 * MockClock, and init and cleanup keep the files of one test away from the next. For the
 * concurrency test this program also starts itself as a writer, a role main picks from the
 * arguments.
 */
#include "core/platform/RegboxClient.h"
#include "core/records/RecordEntry.h"
#include "core/records/RecordFileLock.h"
#include "core/records/TestRecordLog.h"
#include "core/study/ResultsTable.h"
#include "support/AclProbe.h"
#include "support/DataFolder.h"
#include "support/Files.h"
#include "support/MessageTexts.h"
#include "support/MockClock.h"
#include "support/RecordBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <limits>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Expected from two places: a block that can't be written, and a file the viewer can't open.
const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
// A record with this word number is a marker, not an answer. In the files it reads FFFFFF, which
// fills the six digits of the word field.
constexpr std::int32_t kMarker = TestRecordLog::kMarkerNumber;

// Fixed to UTC, so the hex times expected in the files don't depend on the zone that main sets.
QDateTime utc(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// One question of a scripted test: seconds after the start, word, result, kind.
struct Answer
{
    // Counted from the start of the test, not from the answer before. With a start of 0x6B274ADD,
    // 14 and 30 give 6B274AEB and 6B274AFB.
    int after;
    std::int32_t word;
    std::int32_t result;
    std::int32_t kind;
};

// Runs one test through the log as the study document does.
Result<TestRecordLog::WriteResult> runTest(TestRecordLog& log, MockClock& clock, std::int64_t start,
    const QList<Answer>& answers, int endAfter, const TestRecordPlace& place)
{
    // The clock has to be moved before each call, because the log stamps the start, every answer
    // and the end with the time of the call that reports it.
    clock.set(utc(start));
    log.BeginTestRecord();
    for (const Answer& a : answers) {
        clock.set(utc(start + a.after));
        // The order here is kind, result, word, the reverse of the fields in Answer. They share
        // one integer type, so the compiler wouldn't notice a swap.
        log.AddTestAnswer(a.kind, a.result, a.word);
    }
    clock.set(utc(start + endAfter));
    return log.EndTestRecord(place);
}

// ---- Child processes for the concurrency test ----

constexpr int kChildBlocks = 200;
// With its two markers a block has 252 records of 16 characters, 4032 bytes in all.
constexpr int kChildAnswers = 250;

// Appends blocks whose start marker carries the writer's id as its time and whose answers
// all carry numbers of that writer, so that an interleaved block shows.
int runWriterChild(const QString& dataFolder, int id)
{
    // Both writers get the same learner and dictionary, so they compete for one file,
    // Ann/Shared.dat.
    const TestRecordPlace place{dataFolder, u"Ann"_s, u"Shared"_s};
    for (int b = 0; b < kChildBlocks; ++b) {
        QByteArray block = markerBytes(id);
        // Dividing the word number by 10000 gives the writer back, as long as a block has fewer
        // than 10000 answers: writer 2's answer 7 carries 20007, and 20007 / 10000 is 2.
        for (int i = 0; i < kChildAnswers; ++i)
            block += recordBytes(id, id * 10000 + i, i % 2, 2);
        block += markerBytes(id);
        // The whole block goes out in one call. Exit code 2 reports a failed append to the parent,
        // which accepts only 0.
        if (appendRecordBlock(place, block).value != TestRecordLog::WriteResult::Written)
            return 2;
    }
    return 0;
}

// Whole blocks only: start marker, answers of the start marker's writer, end marker. With
// tornTail the last block may be cut anywhere (a reader that came while it was being written),
// but what there is of it is its writer's alone.
QString blockProblem(const QByteArray& bytes, int* blocks, bool tornTail = false)
{
    if (bytes.size() % 16 != 0 && !tornTail)
        return u"length %1"_s.arg(bytes.size());
    const std::vector<ParsedRecord> records = parseTestRecords(bytes);
    *blocks = 0;
    std::size_t i = 0;
    while (i < records.size()) {
        // Since i steps past a whole block each time, the record found here has to open a new one.
        if (!records[i].isMarker())
            return u"no start marker at %1"_s.arg(i);
        // For these files the time field of the start marker holds the writer's id, not a time.
        const std::uint32_t writer = records[i].time;
        std::size_t j = i + 1;
        for (; j < records.size() && !records[j].isMarker(); ++j)
            if (records[j].wordNumber / 10000 != static_cast<std::int32_t>(writer))
                return u"foreign answer at %1"_s.arg(j);
        // The answers ran to the end of the data, so this can only be the last block. A snapshot
        // taken during a write may stop here; a finished file may not.
        if (j >= records.size())
            return tornTail ? QString() : u"block without end marker at %1"_s.arg(i);
        // The markers stand at i and j, so with a start at 0 and an end at 251 there are 250
        // answers between them.
        if (j - i - 1 != kChildAnswers)
            return u"block of %1 answers at %2"_s.arg(j - i - 1).arg(i);
        // Counts closed blocks only; a torn last block has already returned above.
        ++*blocks;
        i = j + 1;
    }
    return {};
}

} // namespace

class TestRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // QTest calls init before each test function and each data row, so a row never finds a
        // file that an earlier one wrote.
        m_dataFolder = freshDataFolder(m_dir);
    }
    // Runs after a failed test as well. Blocks are appended and the tests compare whole files, so
    // leftovers would spoil the next comparison.
    void cleanup() { QDir(m_dataFolder).removeRecursively(); }

    void blockBytes_data();
    void blockBytes();
    void testWithoutAnswersLeavesNoTrace();
    void blocksAppendPerDictionary();
    void unstorableAnswersAreNotRecorded_data();
    void unstorableAnswersAreNotRecorded();
    void openFailureDiscardsTheTest_data();
    void openFailureDiscardsTheTest();
    void twoProgramsAppendAndReadAtOnce();
    void readersNeverWaitForAWriter();

    void parsedFields_data();
    void parsedFields();
    void dialogIgnoresTrailingPartialRecord();
    void kindLabels_data();
    void kindLabels();
    void dialogDateText_data();
    void dialogDateText();
    void viewerEntries();
    void readersOnMissingFiles();

private:
    // The defaults lead to Ann/Sample_EN-JP.dat below the data folder, the path the tests then
    // read or write directly.
    TestRecordPlace place(const QString& first = u"Ann"_s, const QString& dictionary = u"Sample_EN-JP"_s) const
    {
        return {m_dataFolder, first, dictionary};
    }

    QTemporaryDir m_dir;
    // Ends with a slash: the tests add names such as "Ann/Other.dat" to it without a separator.
    QString m_dataFolder;
};

void TestRecordsTest::blockBytes_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("endAfter");
    QTest::addColumn<QByteArray>("expected");

    // A record is 8 hex digits of time, 6 of word number, 1 of result and 1 of kind. The answer
    // comes 5 seconds after 0x6B274ADD, so it reads 6B274AE2, 000001, 1, 1; the end marker at 9
    // seconds has 6B274AE6.
    QTest::addRow("one answer: 48 bytes") << qint64(0x6B274ADD) << QList<Answer>{{5, 1, 1, 1}} << 9
                                          << QByteArray("6B274ADDFFFFFF00"
                                                        "6B274AE200000111"
                                                        "6B274AE6FFFFFF00");
    // Word 42 is 2A in hex, so with result 1 and kind 2 the second half of its record is 00002A12.
    QTest::addRow("two answers, two pages") << qint64(0x6B274ADD) << QList<Answer>{{14, 42, 1, 2}, {30, 7, 0, 3}} << 45
                                            << QByteArray("6B274ADDFFFFFF00"
                                                          "6B274AEB00002A12"
                                                          "6B274AFB00000703"
                                                          "6B274B0AFFFFFF00");
    // This time is above 0x7FFFFFFF and would be negative in a signed 32-bit number, but the field
    // is written unsigned.
    QTest::addRow("after January 2038") << qint64(0x8450FFD9) << QList<Answer>{{1, 0xABCDE, 0, 2}} << 2
                                        << QByteArray("8450FFD9FFFFFF00"
                                                      "8450FFDA0ABCDE02"
                                                      "8450FFDBFFFFFF00");
    // The start needs 33 bits. Only the low 32 fit into eight digits, so 0x100000010 is stored as
    // 00000010.
    QTest::addRow("time keeps its low 32 bits after 2106") << qint64(0x1'0000'0010) << QList<Answer>{{0, 3, 1, 3}} << 1
                                                           << QByteArray("00000010FFFFFF00"
                                                                         "0000001000000313"
                                                                         "00000011FFFFFF00");
    // 0xFFFFFE is the number just below the marker's, the last one an answer can use. The result 7
    // becomes 1, so it still fits its one digit.
    QTest::addRow("non-zero result is stored as 1, largest word number")
        << qint64(0x6B274ADD) << QList<Answer>{{1, 0xFFFFFE, 7, 2}} << 2
        << QByteArray("6B274ADDFFFFFF00"
                      "6B274ADEFFFFFE12"
                      "6B274ADFFFFFFF00");
}

void TestRecordsTest::blockBytes()
{
    QFETCH(qint64, start);
    QFETCH(QList<Answer>, answers);
    QFETCH(int, endAfter);
    QFETCH(QByteArray, expected);

    MockClock clock(utc(0));
    TestRecordLog log;
    const Result<TestRecordLog::WriteResult> written = runTest(log, clock, start, answers, endAfter, place());
    QCOMPARE(written.value, TestRecordLog::WriteResult::Written);
    // Nothing has made the learner's folder at this point, so the write has to create the path as
    // well as the file.
    QCOMPARE(fileBytes(m_dataFolder + u"Ann/Sample_EN-JP.dat"_s), expected);
    // A written test leaves the log empty, so its answers can't turn up again in the next block.
    QCOMPARE(log.count(), 0);
    // Only the open failure is ruled out; other messages may come along without failing the test.
    QVERIFY(!textsOf(written.messages).contains(kOpenFailed));
}

void TestRecordsTest::testWithoutAnswersLeavesNoTrace()
{
    MockClock clock(utc(0x6B274ADD));
    TestRecordLog log;
    QCOMPARE(runTest(log, clock, 0x6B274ADD, {}, 10, place()).value, TestRecordLog::WriteResult::NothingPending);
    // Not even an empty folder may appear: with nothing pending, the log must find that out before
    // it creates anything.
    QVERIFY(!QFileInfo::exists(m_dataFolder));

    // Neither does a test whose only question could not be stored.
    QCOMPARE(runTest(log, clock, 0x6B274ADD, {{1, -5, 1, 2}}, 10, place()).value,
        TestRecordLog::WriteResult::NothingPending);
    QVERIFY(!QFileInfo::exists(m_dataFolder));
}

void TestRecordsTest::blocksAppendPerDictionary()
{
    MockClock clock(utc(0));
    TestRecordLog log;
    // Here the folder exists beforehand, so the write also has to work where there is nothing to
    // create.
    QVERIFY(QDir().mkpath(m_dataFolder + u"Ann"_s));
    QCOMPARE(runTest(log, clock, 0x6B000000, {{1, 1, 1, 2}}, 2, place()).value, TestRecordLog::WriteResult::Written);
    QCOMPARE(runTest(log, clock, 0x6C000000, {{1, 2, 0, 3}, {2, 3, 1, 3}}, 3, place()).value,
        TestRecordLog::WriteResult::Written);
    QCOMPARE(runTest(log, clock, 0x6D000000, {{1, 4, 1, 1}}, 2, place(u"Ann"_s, u"Other"_s)).value,
        TestRecordLog::WriteResult::Written);
    // Another learner of the same first name shares the folder; no first name means the
    // data folder itself.
    QCOMPARE(
        runTest(log, clock, 0x6E000000, {{1, 5, 1, 1}}, 2, place(u""_s)).value, TestRecordLog::WriteResult::Written);

    // Three records of the first test and four of the second, in the order of writing; the first
    // block is unchanged by the second.
    QCOMPARE(fileBytes(m_dataFolder + u"Ann/Sample_EN-JP.dat"_s), QByteArray("6B000000FFFFFF00"
                                                                             "6B00000100000112"
                                                                             "6B000002FFFFFF00"
                                                                             "6C000000FFFFFF00"
                                                                             "6C00000100000203"
                                                                             "6C00000200000313"
                                                                             "6C000003FFFFFF00"));
    QCOMPARE(fileBytes(m_dataFolder + u"Ann/Other.dat"_s), QByteArray("6D000000FFFFFF00"
                                                                      "6D00000100000411"
                                                                      "6D000002FFFFFF00"));
    QCOMPARE(fileBytes(m_dataFolder + u"Sample_EN-JP.dat"_s), QByteArray("6E000000FFFFFF00"
                                                                         "6E00000100000511"
                                                                         "6E000002FFFFFF00"));
    // Every write grants Users access to the file.
    if (const std::optional<bool> granted = usersMayWrite(m_dataFolder + u"Ann/Other.dat"_s))
        QVERIFY(*granted);
}

void TestRecordsTest::unstorableAnswersAreNotRecorded_data()
{
    QTest::addColumn<std::int32_t>("word");
    QTest::addColumn<std::int32_t>("kind");

    // Stored as FFFFFF, this answer would read as a marker and split its block in two.
    QTest::addRow("marker number") << std::int32_t(0xFFFFFF) << 2;
    // Cut to the six digits of the field, 0x1000007 would leave 000007 and count for word 7.
    QTest::addRow("seven digits would read as another word") << std::int32_t(0x1000007) << 2;
    QTest::addRow("largest number") << std::numeric_limits<std::int32_t>::max() << 2;
    QTest::addRow("negative number") << std::int32_t(-1) << 2;
    // 16 is 10 in hex, one digit more than the kind field has.
    QTest::addRow("kind of two digits") << std::int32_t(5) << 16;
    QTest::addRow("negative kind") << std::int32_t(5) << -1;
}

void TestRecordsTest::unstorableAnswersAreNotRecorded()
{
    QFETCH(std::int32_t, word);
    QFETCH(std::int32_t, kind);

    MockClock clock(utc(0x6B274ADD));
    TestRecordLog log;
    log.BeginTestRecord();
    // A good answer goes in first. With the refused one alone nothing would be pending, no file
    // would be written, and the bytes below couldn't show that it was left out.
    QVERIFY(log.AddTestAnswer(2, 1, 9).value);
    QVERIFY(!log.AddTestAnswer(kind, 0, word).value);
    // The refused answer neither counts nor disturbs the one already taken.
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.EndTestRecord(place()).value, TestRecordLog::WriteResult::Written);
    // The clock isn't moved in this test, so the three records carry the same time.
    QCOMPARE(fileBytes(m_dataFolder + u"Ann/Sample_EN-JP.dat"_s), QByteArray("6B274ADDFFFFFF00"
                                                                             "6B274ADD00000912"
                                                                             "6B274ADDFFFFFF00"));
}

void TestRecordsTest::openFailureDiscardsTheTest_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<bool>("blockFolder"); // a file stands where the learner's folder goes

    QTest::addRow("folder can't be made") << u"Ann"_s << u"Sample"_s << true;
    // These three rows use names that would lead out of the intended folder when joined into a
    // path. They have to be refused with the same message as a real failure to open.
    QTest::addRow("first name climbs out") << u".."_s << u"Sample"_s << false;
    QTest::addRow("first name with a slash") << u"../x"_s << u"Sample"_s << false;
    QTest::addRow("dictionary name with a slash") << u"Ann"_s << u"../../Sample"_s << false;
}

void TestRecordsTest::openFailureDiscardsTheTest()
{
    QFETCH(QString, firstName);
    QFETCH(QString, dictionary);
    QFETCH(bool, blockFolder);

    // Made beforehand so that the listings below show only what the refused write itself left
    // behind.
    QVERIFY(QDir().mkpath(m_dataFolder));
    if (blockFolder) {
        // A plain file already has the name the folder needs, so the folder can't be created.
        QFile blocker(m_dataFolder + firstName);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Taken from the surrounding temporary folder, because a name that climbs out would leave its
    // file outside the data folder.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    MockClock clock(utc(0x6B274ADD));
    TestRecordLog log;
    const Result<TestRecordLog::WriteResult> refused = runTest(
        log, clock, 0x6B274ADD, {{1, 1, 1, 2}}, 2, place(firstName, dictionary));
    QCOMPARE(refused.value, TestRecordLog::WriteResult::OpenFailed);
    QCOMPARE(textsOf(refused.messages), QStringList{kOpenFailed});
    QCOMPARE(levelsOf(refused.messages), QList<MessageLevel>{MessageLevel::Error});
    // The answers are dropped, not kept for another attempt, so a later test on this log starts
    // empty.
    QCOMPARE(log.count(), 0);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(m_dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        blockFolder ? QStringList{firstName} : QStringList{});
}

void TestRecordsTest::twoProgramsAppendAndReadAtOnce()
{
    // The folder Ann is left to the writers, so two processes may be creating it at the same
    // moment.
    QVERIFY(QDir().mkpath(m_dataFolder));
    // Has to match the place that runWriterChild builds from the same data folder.
    const QString file = m_dataFolder + u"Ann/Shared.dat"_s;
    QList<QProcess*> writers;
    for (int id = 1; id <= 2; ++id) {
        // The parent object owns the process, so it is also deleted when a check below leaves the
        // function early.
        auto* p = new QProcess(this);
        // Whatever a child prints appears in this test's own output, which helps when only its
        // exit code says that something failed.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {u"--append-child"_s, m_dataFolder, QString::number(id)});
        QVERIFY(p->waitForStarted());
        writers.append(p);
    }

    // Read while both append: every snapshot holds whole blocks, but for the last one when a
    // reader came while it was being written.
    int reads = 0;
    int blocks = 0;
    const auto running = [&writers] {
        return std::any_of(
            writers.begin(), writers.end(), [](QProcess* p) { return p->state() != QProcess::NotRunning; });
    };
    QElapsedTimer timer;
    timer.start();
    while (running() && timer.elapsed() < 60000) {
        // There is no file until one of the writers has made its first append; such early attempts
        // aren't counted as reads.
        if (const std::optional<QByteArray> bytes = readRecordFile(file)) {
            const QString problem = blockProblem(*bytes, &blocks, true);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            ++reads;
        }
        // No event loop runs here, so a QProcess learns of its child's end only in a call like
        // this. Without it the state would stay at running and the loop would go on until its 60
        // seconds are up.
        for (QProcess* p : writers)
            p->waitForFinished(0);
    }
    for (QProcess* p : writers) {
        if (p->state() != QProcess::NotRunning)
            QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    // Without a successful read in the loop, the test would pass without having checked a single
    // snapshot.
    QVERIFY(reads > 0);
    qDebug() << reads << "reads while appending";

    const std::optional<QByteArray> all = readRecordFile(file);
    QVERIFY(all);
    // Both writers have ended, so the strict form applies: a torn last block is now an error.
    const QString problem = blockProblem(*all, &blocks);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // 200 blocks from each writer make 400. A smaller number would mean that one append had
    // overwritten another.
    QCOMPARE(blocks, 2 * kChildBlocks);
}

void TestRecordsTest::readersNeverWaitForAWriter()
{
    // A study program stopped in the middle of its one write: the exclusive lock held on its own
    // descriptor, half of the block on the disk.
    QVERIFY(QDir().mkpath(m_dataFolder + u"Ann"_s));
    const QString path = m_dataFolder + u"Ann/update.dat"_s;
    // One complete block of 48 characters, then a second that breaks off 6 characters into its
    // third record, 38 characters in.
    const QByteArray whole = markerBytes(0x6B274ADD) + recordBytes(0x6B274AE0, 42, 1, 2) + markerBytes(0x6B274AF0);
    const QByteArray half = markerBytes(0x6B274B00) + recordBytes(0x6B274B05, 7, 0, 2) + QByteArray("6B274B");
    QFile writer(path);
    // Unbuffered, so that the bytes are in the file as soon as write returns. From QFile's own
    // buffer the readers wouldn't see them.
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Held through a pointer so that the other thread can release the lock with reset() while the
    // file stays open.
    auto lock = std::make_unique<RecordFileLock>(writer.handle(), true);
    QVERIFY(lock->locked());
    QCOMPARE(writer.write(whole + half), whole.size() + half.size());

    // The writer lets go after a while (or when the test is over); every read must be over
    // long before.
    std::atomic<bool> released{false};
    std::promise<void> over;
    std::thread letGo([&, overFuture = over.get_future()] {
        overFuture.wait_for(std::chrono::seconds(20));
        // The flag is set before the lock goes. A reader that had been waiting for the lock is let
        // through only by the reset, so it would find released already true and fail its check.
        released = true;
        lock.reset();
    });
    // Runs on every way out, also after a failed check, since a thread must be joined before it is
    // destroyed. The promise is fulfilled first; otherwise join would sit out the rest of the 20
    // seconds.
    const auto joinWriter = qScopeGuard([&] {
        over.set_value();
        letGo.join();
    });

    const std::optional<QByteArray> bytes = readRecordFile(path);
    QVERIFY(!released);
    QVERIFY(bytes);
    // The plain read hands over the torn bytes as they are; closing the block is left to the two
    // readers below.
    QCOMPARE(*bytes, whole + half);

    // Both readers close the torn block at its last answer.
    const auto [entries, viewerMessages] = readViewerRecordFile(path, {});
    QVERIFY(!released);
    QVERIFY(entries);
    // Three from the whole block, then the start marker and answer of the torn one, and an end
    // marker added by the reader. The 6 stray characters are dropped.
    QCOMPARE(entries->size(), 6);
    QVERIFY(entries->at(5).isMarker());
    // The added marker has no time of its own and takes that of the last answer, 0x6B274B05.
    QCOMPARE(entries->at(5).time, std::int64_t(0x6B274B05));
    QByteArray raw;
    // The second reader opens the same file through its place, Ann and update, and has to arrive
    // at the same six records.
    QCOMPARE(TestRecordLog::ReadTestRecords(place(u"Ann"_s, u"update"_s), true, raw).value, 6);
    QVERIFY(!released);
    QVERIFY(viewerMessages.isEmpty());
}

void TestRecordsTest::parsedFields_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<std::uint32_t>("time");
    QTest::addColumn<std::int32_t>("word");
    QTest::addColumn<std::int32_t>("result");
    QTest::addColumn<std::int32_t>("kind");
    QTest::addColumn<bool>("marker");

    QTest::addRow("answer") << QByteArray("6B274AEB00002A12") << 0x6B274AEBu << 42 << 1 << 2 << false;
    QTest::addRow("marker") << QByteArray("6B274ADDFFFFFF00") << 0x6B274ADDu << kMarker << 0 << 0 << true;
    // Both halves test a limit: the time would be negative as a signed number, and FFFFFE is one
    // short of the marker, so this is still an answer.
    QTest::addRow("2038 is not negative")
        << QByteArray("80000000FFFFFE03") << 0x80000000u << 0xFFFFFE << 0 << 3 << false;
    QTest::addRow("last second of the field") << QByteArray("FFFFFFFF00000111") << 0xFFFFFFFFu << 1 << 1 << 1 << false;
    // The kind digit covers the full range of a hex digit: f is read as 15, though the log's own
    // tests use only 1 to 3.
    QTest::addRow("lower case hex") << QByteArray("6b274aeb00002a1f") << 0x6B274AEBu << 42 << 1 << 15 << false;
    // The fields have fixed places, and each is read only as far as its hex digits go. "12 45678"
    // stops at the blank and gives 0x12, "00002A" gives 42, and "Z" and "?" have no digits and
    // give 0.
    QTest::addRow("field stops at a non-hex character")
        << QByteArray("12 4567800002AZ?") << 0x12u << 0x2A << 0 << 0 << false;
}

void TestRecordsTest::parsedFields()
{
    QFETCH(QByteArray, record);
    const std::vector<ParsedRecord> parsed = parseTestRecords(record);
    QCOMPARE(parsed.size(), std::size_t(1));
    QTEST(parsed[0].time, "time");
    QTEST(parsed[0].wordNumber, "word");
    QTEST(parsed[0].result, "result");
    QTEST(parsed[0].kind, "kind");
    QTEST(parsed[0].isMarker(), "marker");
}

void TestRecordsTest::dialogIgnoresTrailingPartialRecord()
{
    QVERIFY(QDir().mkpath(m_dataFolder + u"Ann"_s));
    QFile f(m_dataFolder + u"Ann/Sample_EN-JP.dat"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 40 characters: two whole records and the first 8 of a third.
    const QByteArray forty("6B274ADDFFFFFF00"
                           "6B274AEB00002A12"
                           "6B274AFB");
    f.write(forty);
    f.close();

    // The remainder is left out and the block, torn after its answer, reads closed with the
    // answer's time, as the next append will leave it.
    QByteArray raw;
    QCOMPARE(TestRecordLog::ReadTestRecords(place(), true, raw).value, 3);
    // The 32 whole characters are kept, and the added marker brings the buffer to 48, a closed
    // block.
    QCOMPARE(raw, forty.first(32) + "6B274AEBFFFFFF00");
    // The viewer leaves such a file out.
    QVERIFY(!viewerReadsRecordFileOfSize(40));
    // 0 is a multiple of 16 too, but an empty file is left out all the same.
    QVERIFY(!viewerReadsRecordFileOfSize(0));
    QVERIFY(viewerReadsRecordFileOfSize(48));
}

void TestRecordsTest::kindLabels_data()
{
    QTest::addColumn<std::int32_t>("kind");
    QTest::addColumn<QString>("label");
    // Markers carry kind 0, so they get an empty label instead of the question mark for unknown
    // kinds.
    QTest::addRow("0") << 0 << QString();
    QTest::addRow("1") << 1 << u"閲覧面"_s;
    QTest::addRow("2") << 2 << u"外→日"_s;
    QTest::addRow("3") << 3 << u"日→外"_s;
    QTest::addRow("4") << 4 << u"？"_s;
    QTest::addRow("F") << 15 << u"？"_s;
}

void TestRecordsTest::kindLabels()
{
    QFETCH(std::int32_t, kind);
    QTEST(recordKindLabel(kind), "label");
}

void TestRecordsTest::dialogDateText_data()
{
    QTest::addColumn<std::uint32_t>("time");
    QTest::addColumn<QString>("dialog");
    // The viewer's form leaves out the year and the weekday, so the same moment needs two expected
    // texts.
    QTest::addColumn<QString>("viewer");
    // The tests run in JST (UTC+9, no summer time).
    QTest::addRow("2026") << 0x6B274ADDu << u"2026年12月20日(日)　12:26:21"_s << u"12/20　12:26:21"_s;
    // 2^31 seconds after 1970 is 03:14:08 UTC; nine hours more give 12:14:08. A signed time would
    // land in 1901 instead.
    QTest::addRow("first second past 2^31") << 0x80000000u << u"2038年01月19日(火)　12:14:08"_s << u"01/19　12:14:08"_s;
    QTest::addRow("2046") << 0x8F000000u << u"2046年01月10日(水)　05:18:08"_s << u"01/10　05:18:08"_s;
    QTest::addRow("last second") << 0xFFFFFFFFu << u"2106年02月07日(日)　15:28:15"_s << u"02/07　15:28:15"_s;
}

void TestRecordsTest::dialogDateText()
{
    QFETCH(std::uint32_t, time);
    QTEST(recordDialogDateText(time), "dialog");
    QTEST(viewerDateText(time), "viewer");
}

void TestRecordsTest::viewerEntries()
{
    QVERIFY(QDir().mkpath(m_dataFolder + u"Ann"_s));
    const QString path = m_dataFolder + u"Ann/update.dat"_s;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("80000000FFFFFF00"
            "8000000100002A12"
            "8000000200000703"
            "80000003FFFFFF00");
    f.close();

    // Knows a single word. The other answer in the file, number 7, gets nullopt and so exercises
    // the text for a missing word.
    const auto wordOf = [](std::int32_t n) -> std::optional<QString> {
        if (n == 42)
            return u"apple"_s;
        return std::nullopt;
    };
    const auto [entries, messages] = readViewerRecordFile(path, wordOf);
    QVERIFY(entries);
    QVERIFY(messages.isEmpty());
    QCOMPARE(entries->size(), 4);

    const RecordEntry& start = entries->at(0);
    // The entry takes its dictionary name from the file name without the ending, as the caller
    // passes only a path.
    QCOMPARE(start.dictionaryName, u"update"_s);
    QCOMPARE(start.time, std::int64_t(0x80000000));
    QCOMPARE(start.dateText(), u"01/19　12:14:08"_s);
    QVERIFY(start.isMarker());
    // The marker's number is unknown to the lookup as well, but it has to show an empty word, not
    // the missing-word text that answer 7 gets below.
    QVERIFY(start.wordText().isEmpty() && start.resultMark().isEmpty());

    // Stored as 00002A in hex, shown in decimal.
    QCOMPARE(entries->at(1).numberText(), u"42"_s);
    QCOMPARE(entries->at(1).wordText(), u"apple"_s);
    QCOMPARE(entries->at(1).resultMark(), u"○"_s);
    QCOMPARE(entries->at(2).numberText(), u"7"_s);
    QCOMPARE(entries->at(2).wordText(), u"# No Word!"_s);
    QCOMPARE(entries->at(2).resultMark(), u"×"_s);
    QVERIFY(entries->at(3).isMarker());
}

void TestRecordsTest::readersOnMissingFiles()
{
    // Filled beforehand to show that a read that finds no file leaves the caller's buffer alone.
    QByteArray raw("untouched");
    const Result<int> missingRead = TestRecordLog::ReadTestRecords(place(), true, raw);
    QCOMPARE(missingRead.value, 0);
    QCOMPARE(raw, QByteArray("untouched"));
    // A missing file is normal for this reader: it reports 0 records and stays silent.
    QVERIFY(missingRead.messages.isEmpty());

    // With no words loaded the file is not even read.
    QVERIFY(QDir().mkpath(m_dataFolder + u"Ann"_s));
    QFile f(m_dataFolder + u"Ann/Sample_EN-JP.dat"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("6B274ADDFFFFFF00"
            "6B274AEB00002A12"
            "6B274AFBFFFFFF00");
    f.close();
    // The file holds three good records, so the 0 comes from the false argument alone.
    QCOMPARE(TestRecordLog::ReadTestRecords(place(), false, raw).value, 0);
    const Result<int> read = TestRecordLog::ReadTestRecords(place(), true, raw);
    QCOMPARE(read.value, 3);
    QVERIFY(read.messages.isEmpty());

    const auto missing = readViewerRecordFile(m_dataFolder + u"Ann/missing.dat"_s, {});
    // Unlike the reader above, the viewer treats a missing file as an error: it returns no entries
    // and one message.
    QVERIFY(!missing.value);
    QCOMPARE(textsOf(missing.messages), QStringList{kOpenFailed});
    QCOMPARE(levelsOf(missing.messages), QList<MessageLevel>{MessageLevel::Error});
}

int main(int argc, char** argv)
{
    // In this notation the sign is reversed: JST-9 is nine hours ahead of UTC. It has to be set,
    // and tzset called, before the first conversion to local time, or the expected date texts
    // would depend on the machine.
    qputenv("TZ", "JST-9");
    tzset();
    QCoreApplication app(argc, argv);
    // Checked before QTest sees the arguments, since it would refuse --append-child. The count of
    // 4 is the program, the switch, the data folder and the writer's id.
    if (argc == 4 && qstrcmp(argv[1], "--append-child") == 0)
        return runWriterChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());

    TestRecordsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testrecords.moc"
