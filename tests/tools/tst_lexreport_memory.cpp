/*
 * Tests the memory figures worked out from recorded answers, both as the listing lexreport prints
 * for --memory and as columns of the class report. initTestCase builds one data tree in a
 * temporary folder, and the later tests read it without changing it. The listing tests start the
 * program through run() and compare its exit code and output, while classFigures calls
 * buildClassReport in this process. Expected values come from MemoryModel fed with the known
 * answer times, so a failure points at how answers reach the model rather than at its formulas.
 */
#include "lexreport/ClassReport.h"
#include "lexreport/MemoryReport.h"

#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"
#include "core/study/MemoryModel.h"
#include "core/viewer/ViewerDictionary.h"
#include "support/Files.h"
#include "support/ProfileFile.h"
#include "support/RecordBytes.h"
#include "support/TestWords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 2026-12-01 00:00:00 UTC and later days.
constexpr std::uint32_t kDay0 = 1796083200;
// Unsigned 32 bits are enough for the sums below: kDay0 plus 20 days and 12 hours is 1797854400,
// under the limit of 4294967295.
constexpr std::uint32_t kDay = 86400;
// When the figures are computed: 2026-12-21 12:00 UTC.
constexpr std::int64_t kNow = kDay0 + 20 * kDay + 12 * 3600;

} // namespace

// Ann: word 3 wrong on day 0 and day 5, word 1 right on day 0 and day 19, word 2 right on day 19.
// Ken: word 3 wrong on day 10, word 4 wrong twice on day 10, word 2 right. Mia: a profile, no file.
// Word 12 of Ken's is no longer in the dictionary.
class LexreportMemoryTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The last two end in a slash, since file names are appended to them directly.
    QString m_tree, m_data, m_dictionaries;

    // The program is expected in the same folder as this test's own executable.
    QString tool() const { return QCoreApplication::applicationDirPath() + u"/lexreport"_s; }

    struct Run
    {
        // Stays -1 when the program does not start or does not end within 30 seconds, so a
        // comparison with an expected exit code fails.
        int exitCode = -1;
        QStringList lines;
        QString errors;
    };
    Run run(const QStringList& arguments) const
    {
        QProcess p;
        p.start(tool(), QStringList{u"--tree"_s, m_tree} + arguments);
        Run r;
        if (!p.waitForFinished(30000))
            return r;
        r.exitCode = p.exitCode();
        // Only wholly empty lines are dropped; a line that ends in tabs keeps them, which the
        // check of a word never asked relies on.
        r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.errors = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tree = m_dir.filePath(u"Lexfolio"_s);
        m_data = m_tree + u"/Data/"_s;
        m_dictionaries = m_tree + u"/Dictionary/"_s;
        QDir().mkpath(m_dictionaries);
        QCOMPARE(writeDictionary(m_dictionaries + u"Verbs.dic"_s, u"動詞"_s, numberedWords(10, u"verb"_s),
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);
        QVERIFY(writeProfileBytes(m_data, {u"Ann"_s, {}, u"Lee"_s, u"North"_s, u"1"_s, u"A"_s}));
        QVERIFY(writeProfileBytes(m_data, {u"Ken"_s, {}, u"Oda"_s, u"North"_s, u"1"_s, u"A"_s}));
        QVERIFY(writeProfileBytes(m_data, {u"Mia"_s, {}, u"Sato"_s, u"North"_s, u"1"_s, u"A"_s}));
        // Within a block the first answer counts as one second after the block's start and the
        // second as two, as the times expected in classFigures show.
        QVERIFY(writeFile(m_data + u"Ann/Verbs.dat"_s,
            testBlockBytes(kDay0, {{3, 0}, {1, 1}}) + testBlockBytes(kDay0 + 5 * kDay, {{3, 0}})
                + testBlockBytes(kDay0 + 19 * kDay, {{1, 1}, {2, 1}}),
            MakeFolder::Yes));
        // The dictionary holds words 1 to 10, so 12 has no text; word 4 appears twice to give two
        // misses in one block.
        QVERIFY(writeFile(m_data + u"Ken/Verbs.dat"_s,
            testBlockBytes(kDay0 + 10 * kDay, {{3, 0}, {4, 0}, {4, 0}, {2, 1}, {12, 0}}), MakeFolder::Yes));
    }

    void memoryListingInReviewOrder()
    {
        const Run r = run({u"--memory"_s, u"--learner"_s, u"Ann_Lee"_s, u"--dictionary"_s, u"Verbs"_s, u"--at"_s,
            QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC).toString(Qt::ISODate)});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.errors, QString());
        QCOMPARE(r.lines.size(), 10);
        // 3: wrong twice, long ago; 2: right once yesterday; 1: right twice, yesterday too; then never asked.
        QStringList numbers;
        for (const QString& line : r.lines)
            numbers.append(line.section(u'\t', 0, 0));
        QCOMPARE(
            numbers, (QStringList{u"3"_s, u"2"_s, u"1"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s}));

        const QStringList three = r.lines.front().split(u'\t');
        QCOMPARE(three.size(), 7);
        QCOMPARE(three.at(1), u"verb3"_s);
        QCOMPARE(three.at(2), u"2"_s);
        // Word 3 was last answered first in the day 5 block: 1796083200 + 5 * 86400 + 1 =
        // 1796515201.
        QCOMPARE(
            QDateTime::fromString(three.at(3), Qt::ISODate).toSecsSinceEpoch(), std::int64_t{kDay0 + 5 * kDay + 1});
        // Replays word 3's two answers: the first sets the state, the second moves it on by the 5
        // days between them.
        MemoryModel::State s = MemoryModel::initial(MemoryModel::Grade::Again);
        s = MemoryModel::next(s, 5, MemoryModel::Grade::Again);
        QCOMPARE(three.at(4), QString::number(s.stability, 'f', 6));
        QCOMPARE(three.at(5), QString::number(s.difficulty, 'f', 6));
        QCOMPARE(three.at(6), QString::number(MemoryModel::retrievabilityAt(s, kDay0 + 5 * kDay + 1, kNow), 'f', 6));
        // A word never asked still has seven columns: the count is 0 and the time and the three
        // model figures are empty.
        QCOMPARE(r.lines.at(3), u"4\tverb4\t0\t\t\t\t"_s);
    }

    void memoryListingErrors()
    {
        // Mia has no record file: every word never asked, in number order, and a note.
        Run r = run({u"--memory"_s, u"--learner"_s, u"Mia_Sato"_s, u"--dictionary"_s, u"Verbs"_s});
        // A missing record file is no failure: the listing is complete and the note goes to the
        // error stream.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 10);
        QVERIFY(r.lines.front().startsWith(u"1\tverb1\t0\t"_s));
        QVERIFY2(r.errors.contains(u"no record file"_s), qPrintable(r.errors));

        r = run({u"--memory"_s, u"--learner"_s, u"Nobody_Here"_s, u"--dictionary"_s, u"Verbs"_s});
        QCOMPARE(r.exitCode, 66);
        QVERIFY(r.lines.isEmpty());
        r = run({u"--memory"_s, u"--learner"_s, u"Ann_Lee"_s, u"--dictionary"_s, u"Nouns"_s});
        QCOMPARE(r.exitCode, 66);
        // Leaving out the dictionary, or giving a time that cannot be read, is a usage error (64),
        // unlike a learner or dictionary that is not found (66).
        r = run({u"--memory"_s, u"--learner"_s, u"Ann_Lee"_s});
        QCOMPARE(r.exitCode, 64);
        r = run({u"--memory"_s, u"--learner"_s, u"Ann_Lee"_s, u"--dictionary"_s, u"Verbs"_s, u"--at"_s, u"soon"_s});
        QCOMPARE(r.exitCode, 64);
    }

    void classFigures()
    {
        ClassReportOptions options;
        options.now = kNow;
        const QList<DictionaryReport> reports = buildClassReport(
            m_data, m_dictionaries, options, [](const QString&) {});
        QCOMPARE(reports.size(), 1);
        const DictionaryReport& verbs = reports.front();
        // Mia has a profile but no record file, so she gets no entry.
        QCOMPARE(verbs.learners.size(), 2);
        const LearnerFigures& ann = verbs.learners.at(0);
        const LearnerFigures& ken = verbs.learners.at(1);
        // Ann: only word 3 is due; 1 and 2 were right yesterday.
        QCOMPARE(ann.dueWords, 1);
        MemoryModel::State three = MemoryModel::next(
            MemoryModel::initial(MemoryModel::Grade::Again), 5, MemoryModel::Grade::Again);
        // The gap counts as 19 days, although word 1's answers lie a second less apart: second in
        // the day 0 block, first in the day 19 block.
        MemoryModel::State one = MemoryModel::next(
            MemoryModel::initial(MemoryModel::Grade::Good), 19, MemoryModel::Grade::Good);
        const MemoryModel::State two = MemoryModel::initial(MemoryModel::Grade::Good);
        const double mean = (MemoryModel::retrievabilityAt(three, kDay0 + 5 * kDay + 1, kNow)
                                + MemoryModel::retrievabilityAt(one, kDay0 + 19 * kDay + 1, kNow)
                                + MemoryModel::retrievabilityAt(two, kDay0 + 19 * kDay + 2, kNow))
                            / 3;
        // The mean runs over the three words Ann has answered; the seven never asked do not pull
        // it down.
        QVERIFY(qAbs(ann.meanRetrievability - mean) < 1e-12);
        // Ken: 3, 4 and 2 answered ten days ago, all due; word 12 is not in the dictionary.
        QCOMPARE(ken.dueWords, 3);
        QVERIFY(ken.meanRetrievability > 0 && ken.meanRetrievability < 0.9);
        // Over the class: 3 missed three times, 4 twice, then the word the dictionary lost.
        QCOMPARE(verbs.classMostMissed, (QStringList{u"verb3"_s, u"verb4"_s, u"# No Word!"_s}));

        const QString csv = QString::fromUtf8(classReportCsv(reports));
        QVERIFY(csv.section(u"\r\n"_s, 0, 0).endsWith(u",復習が必要な単語数,平均想起率(%),クラスでよく間違える単語"_s));
        // This is Ann's row. Its last column is the class's list, so it names verb4, which she was
        // never asked.
        QVERIFY2(csv.section(u"\r\n"_s, 1, 1)
                     .endsWith(u",1,%1,verb3 / verb4 / # No Word!"_s.arg(reportPercentText(mean * 100))),
            qPrintable(csv));
    }

    void tenMostMissedAtMost()
    {
        // Words 14 down to 1 first missed in that order, n % 3 + 1 times each.
        WrongAnswerCounts counts;
        ViewerDictionary dictionary;
        // Word 14 is added 14 % 3 + 1 = 3 times and word 12 once. Five words have three misses,
        // five have two and four have one, so the limit of ten cuts off exactly 12, 9, 6 and 3.
        for (int n = 14; n >= 1; --n) {
            for (int k = 0; k <= n % 3; ++k)
                counts.add(n);
            dictionary.add(n, u"w%1"_s.arg(n));
        }
        // Most first, equal counts in the order first missed.
        QCOMPARE(mostMissedWords(counts, dictionary, 10), (QStringList{u"w14"_s, u"w11"_s, u"w8"_s, u"w5"_s, u"w2"_s,
                                                              u"w13"_s, u"w10"_s, u"w7"_s, u"w4"_s, u"w1"_s}));
    }
};

// Creates the application object before the tests run; applicationDirPath in tool() needs it.
QTEST_MAIN(LexreportMemoryTest)
#include "tst_lexreport_memory.moc"
