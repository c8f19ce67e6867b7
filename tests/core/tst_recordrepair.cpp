#include "core/records/RecordEntry.h"
#include "core/records/TestRecordLog.h"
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

QByteArray rec(std::uint32_t time, std::int32_t number, std::int32_t result = 0, std::int32_t kind = 0)
{
    return formatTestRecord({time, number, result, kind});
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

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        const auto entries = readViewerRecordFile(place.filePath(), {});
        QVERIFY(entries);
        QCOMPARE(entries->size(), mended.size() / kRecordSize);

        const QByteArray next = block(0x300, 1, 40);
        QCOMPARE(appendRecordBlock(place, next), TestRecordLog::WriteResult::Written);
        QCOMPARE(fileBytes(place.filePath()), mended + next);
    }

    // The fault seen in the field: a writer killed during its one large write. Whatever point it
    // died at, the file holds whole blocks after the next append, with every answer that reached the
    // disk kept in order, and the earlier block unchanged.
    void writerKilledDuringALargeBlock()
    {
        ScriptedMessages messages;
        const TestRecordPlace place{m_data, u"Ann"_s, u"Big"_s};
        constexpr int kAnswers = 1 << 19; // 8 MiB
        const QByteArray big = block(0x1000, kAnswers);
        const QByteArray earlier = block(0x10, 3);
        const QByteArray next = block(0x7FFFFFF0, 1, 99);
        int torn = 0;
        for (int round = 0; round < 40; ++round) {
            QFile::remove(place.filePath());
            QCOMPARE(appendRecordBlock(place, earlier), TestRecordLog::WriteResult::Written);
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
            QCOMPARE(appendRecordBlock(place, next), TestRecordLog::WriteResult::Written);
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
        QVERIFY(!messages.texts().contains(u"ファイルを開けませんでした。"_s));
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_data;
};

QTEST_GUILESS_MAIN(RecordRepairTest)
#include "tst_recordrepair.moc"
