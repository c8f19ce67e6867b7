#include "core/platform/TreeFile.h"
#include "core/records/RecordEntry.h"
#include "core/records/RecordStream.h"
#include "core/records/TestRecordLog.h"
#include "support/Files.h"
#include "support/MessageTexts.h"
#include "support/RecordBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray rec(std::uint32_t time, std::int32_t number, std::int32_t result = 0, std::int32_t kind = 0)
{
    return recordBytes(time, number, result, kind);
}

QByteArray marker(std::uint32_t time)
{
    return rec(time, kMarkerNumber);
}

// A closed block from time t with n answers one second apart, numbered from first.
QByteArray block(std::uint32_t t, int n, int first = 0)
{
    QByteArray b = marker(t);
    for (int i = 0; i < n; ++i)
        b += rec(t + 1 + static_cast<std::uint32_t>(i), first + i, i % 2, 2);
    b += marker(t + static_cast<std::uint32_t>(n) + 1);
    return b;
}

// Why bytes are not a run of whole blocks (start marker, at least one answer, end marker), or empty.
QString blockProblem(const QByteArray& bytes)
{
    if (bytes.size() % kRecordSize != 0)
        return u"length %1"_s.arg(bytes.size());
    const std::vector<ParsedRecord> records = parseTestRecords(bytes);
    std::size_t i = 0;
    while (i < records.size()) {
        if (!records[i].isMarker())
            return u"no start marker at record %1"_s.arg(i);
        std::size_t j = i + 1;
        while (j < records.size() && !records[j].isMarker())
            ++j;
        if (j == i + 1)
            return u"block without answers at record %1"_s.arg(i);
        if (j >= records.size())
            return u"block without end marker at record %1"_s.arg(i);
        i = j + 1;
    }
    return {};
}

} // namespace

class RecordRepairTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_data = m_dir->path() + u"/Data/"_s;
        QVERIFY(QDir().mkpath(m_data + u"Ann"_s));
    }
    void cleanup() { m_dir.reset(); }

    // Whatever a cut left at the end, the next append first mends it: whole records only, the last
    // block closed with the time of its last answer that reached the disk, a start marker without
    // any answer dropped. The readers see the torn file the same way.
    void nextAppendMendsATornTail_data()
    {
        QTest::addColumn<QByteArray>("torn");
        QTest::addColumn<QByteArray>("mended");
        const QByteArray earlier = block(0x100, 2);
        QTest::addRow("whole file") << earlier << earlier;
        QTest::addRow("empty file") << QByteArray() << QByteArray();
        QTest::addRow("cut inside an answer") << earlier + marker(0x200) + rec(0x201, 7) + QByteArray("000002")
                                              << earlier + marker(0x200) + rec(0x201, 7) + marker(0x201);
        QTest::addRow("cut after answers") << earlier + marker(0x200) + rec(0x201, 7) + rec(0x209, 8)
                                           << earlier + marker(0x200) + rec(0x201, 7) + rec(0x209, 8) + marker(0x209);
        QTest::addRow("cut after the start marker") << earlier + marker(0x200) << earlier;
        QTest::addRow("cut inside the start marker") << earlier + QByteArray("00000200FF") << earlier;
        QTest::addRow("only a start marker") << marker(0x200) << QByteArray();
        QTest::addRow("first block cut after its answer")
            << marker(0x200) + rec(0x201, 7) << marker(0x200) + rec(0x201, 7) + marker(0x201);
    }
    void nextAppendMendsATornTail()
    {
        QFETCH(QByteArray, torn);
        QFETCH(QByteArray, mended);
        const TestRecordPlace place{m_data, u"Ann"_s, u"Words"_s};
        QFile f(place.filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(torn);
        f.close();

        QByteArray dialog;
        TestRecordLog::ReadTestRecords(place, true, dialog);
        QCOMPARE(dialog, mended);
        const auto entries = readViewerRecordFile(place.filePath(), {}).value;
        QVERIFY(entries);
        QCOMPARE(entries->size(), mended.size() / kRecordSize);

        const QByteArray next = block(0x300, 1, 40);
        QCOMPARE(appendRecordBlock(place, next).value, TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(place.filePath()), mended + next);
    }

    // A record file read in pieces of any size, a large piece on several threads, gives the records
    // of the whole file with its tail closed, as every reader takes them.
    void streamReadsAsTheWholeFileDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("piece");
        QByteArray large;
        for (int t = 0; large.size() < 3 * kRecordSize * (1 << 16); ++t)
            large += block(0x1000 + 100 * static_cast<std::uint32_t>(t), 40, t);
        const QByteArray torn = large + marker(0x900000) + rec(0x900001, 5) + QByteArray("0090");
        QTest::addRow("large, at once") << torn << torn.size();
        QTest::addRow("large, in pieces of 1 MiB") << torn << qsizetype{1 << 20};
        QTest::addRow("small, in pieces of 7 bytes") << block(0x100, 3) + marker(0x200) + rec(0x201, 9) << qsizetype{7};
    }
    void streamReadsAsTheWholeFileDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, piece);
        RecordStream stream;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            stream.append(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        bool repaired = false;
        const std::vector<ParsedRecord> streamed = stream.finish(&repaired);
        const std::vector<ParsedRecord> whole = parseTestRecords(withClosedTail(bytes));
        QVERIFY(repaired);
        QCOMPARE(streamed.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const ParsedRecord& a = streamed[i];
            const ParsedRecord& b = whole[i];
            if (a.time != b.time || a.wordNumber != b.wordNumber || a.result != b.result || a.kind != b.kind)
                QFAIL(qPrintable(u"record %1 differs"_s.arg(i)));
        }
    }

    // The fault seen in the field: a writer killed during its one large write. Whatever point it
    // died at, the file holds whole blocks after the next append, with every answer that reached the
    // disk kept in order, and the earlier block unchanged.
    void writerKilledDuringALargeBlock()
    {
        Messages told;
        const TestRecordPlace place{m_data, u"Ann"_s, u"Big"_s};
        constexpr int kAnswers = 1 << 19; // 8 MiB
        const QByteArray big = block(0x1000, kAnswers);
        const QByteArray earlier = block(0x10, 3);
        const QByteArray next = block(0x7FFFFFF0, 1, 99);
        int torn = 0;
        for (int round = 0; round < 40; ++round) {
            QFile::remove(place.filePath());
            const Result<TestRecordLog::WriteResult> first = appendRecordBlock(place, earlier);
            QCOMPARE(first.value, TestRecordLog::WriteResult::Written);
            told += first.messages;
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                appendRecordBlock(place, big);
                ::_exit(0);
            }
            ::usleep(static_cast<useconds_t>(round * 500));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);

            const qint64 left = QFileInfo(place.filePath()).size();
            if (left != earlier.size() && left != earlier.size() + big.size())
                ++torn;
            const Result<TestRecordLog::WriteResult> after = appendRecordBlock(place, next);
            QCOMPARE(after.value, TestRecordLog::WriteResult::Written);
            told += after.messages;
            const QByteArray bytes = fileBytes(place.filePath());
            QVERIFY2(blockProblem(bytes).isEmpty(), qPrintable(u"round %1: %2"_s.arg(round).arg(blockProblem(bytes))));
            QVERIFY(bytes.startsWith(earlier));
            QVERIFY(bytes.endsWith(next));
            // What stands between is nothing, the whole big block, or its head closed by the time
            // of its last answer.
            const QByteArray middle = bytes.sliced(earlier.size(), bytes.size() - earlier.size() - next.size());
            if (middle.isEmpty() || middle == big)
                continue;
            const QByteArray head = middle.chopped(kRecordSize);
            QVERIFY(big.startsWith(head));
            const std::vector<ParsedRecord> last = parseTestRecords(head.right(kRecordSize));
            QCOMPARE(middle.right(kRecordSize), marker(last.front().time));
        }
        qInfo("%d of 40 kills tore the block", torn);
        QVERIFY(!textsOf(told).contains(u"ファイルを開けませんでした。"_s));
    }

    // A study program killed after its block reached the record file but before its journal went:
    // the next start finds the journal and the file already ending with its test, and the test
    // stays counted once.
    void killAfterTheAppendCountsTheTestOnce()
    {
        const TestRecordPlace place{m_data, u"Ann"_s, u"Words"_s};
        const QString journal = m_data + u"Ann/Words.journal"_s;
        const QByteArray earlier = block(0x10, 2);
        QCOMPARE(appendRecordBlock(place, earlier).value, TestRecordLog::WriteResult::Written);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            TestRecordLog log;
            log.BeginTestRecord(place);
            for (int i = 0; i < 7; ++i)
                log.AddTestAnswer(2, i % 2, 10 + i);
            const qint64 before = QFileInfo(place.filePath()).size();
            // Dies as the journal is reached once the block is in the file: at its removal.
            TreeFile::setBeforeOpenHookForTesting([&](const QString& component) {
                if (component == u"Words.journal"_s && QFileInfo(place.filePath()).size() > before)
                    ::raise(SIGKILL);
            });
            log.EndTestRecord(place);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFileInfo::exists(journal));
        const QByteArray appended = fileBytes(place.filePath());
        QCOMPARE(appended.size(), earlier.size() + 9 * kRecordSize);

        const Result<int> recovered = recoverLeftJournals(m_data);
        QCOMPARE(recovered.value, 0);
        QCOMPARE(fileBytes(place.filePath()), appended);
        QVERIFY(!QFileInfo::exists(journal));
        QVERIFY(recovered.messages.isEmpty());
    }

    // Study programs killed at random moments of ending a test: after the next start the record
    // file holds the test exactly once, with all its answers.
    void randomKillsNeverCountATestTwice()
    {
        const TestRecordPlace place{m_data, u"Ann"_s, u"Words"_s};
        // How long ending a test takes here, so that the kills fall all over it.
        QElapsedTimer timer;
        {
            TestRecordLog log;
            log.BeginTestRecord(place);
            log.AddTestAnswer(2, 1, 1);
            timer.start();
            log.EndTestRecord(place);
        }
        const qint64 spanUs = std::max<qint64>(200, timer.nsecsElapsed() / 1000 * 2);
        QRandomGenerator random(24);
        int killed = 0;
        for (int round = 0; round < 150; ++round) {
            QFile::remove(place.filePath());
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                TestRecordLog log;
                log.BeginTestRecord(place);
                for (int i = 0; i < 7; ++i)
                    log.AddTestAnswer(2, i % 2, 10 + i);
                (void)::write(ready[1], "x", 1);
                log.EndTestRecord(place);
                ::_exit(0);
            }
            char c = 0;
            QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
            ::close(ready[0]);
            ::close(ready[1]);
            ::usleep(static_cast<useconds_t>(random.bounded(spanUs)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            if (WIFSIGNALED(status))
                ++killed;

            QVERIFY(recoverLeftJournals(m_data).messages.isEmpty());
            const QByteArray bytes = fileBytes(place.filePath());
            QVERIFY2(blockProblem(bytes).isEmpty(), qPrintable(u"round %1: %2"_s.arg(round).arg(blockProblem(bytes))));
            QVERIFY2(bytes.size() == 9 * kRecordSize, qPrintable(u"round %1: %2 bytes"_s.arg(round).arg(bytes.size())));
            const std::vector<ParsedRecord> records = parseTestRecords(bytes);
            for (int i = 0; i < 7; ++i) {
                QCOMPARE(records[static_cast<std::size_t>(i + 1)].wordNumber, 10 + i);
                QCOMPARE(records[static_cast<std::size_t>(i + 1)].result, i % 2);
            }
            QCOMPARE(QDir(m_data + u"Ann"_s).entryList({u"*.journal*"_s}, QDir::Files), QStringList());
        }
        qInfo("%d of 150 runs killed while ending the test", killed);
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_data;
};

QTEST_GUILESS_MAIN(RecordRepairTest)
#include "tst_recordrepair.moc"
