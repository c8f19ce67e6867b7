#include "core/records/RecordFormat.h"
#include "core/study/LearnerMemory.h"
#include "core/study/MemoryModel.h"
#include "core/study/RecordMemoryCache.h"
#include "core/study/ReviewOrder.h"
#include "support/RecordBytes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t kDay = 86400;
// 2025-12-17 19:33:20 UTC: late enough in a UTC day that a few hours later is the next day.
constexpr std::int64_t kT0 = 1766000000;

// One review: time and whether it was right.
using History = QList<std::pair<std::int64_t, bool>>;

// A record file with one block per review, in the order given.
QByteArray blocksOf(std::int32_t word, const History& history)
{
    QByteArray bytes;
    for (const auto& [time, right] : history) {
        const auto t = static_cast<std::uint32_t>(time);
        bytes += markerBytes(t) + recordBytes(t, static_cast<std::uint32_t>(word), right ? 1 : 0, 2) + markerBytes(t);
    }
    return bytes;
}

// A block of answers (word, seconds after start, result) starting at start.
QByteArray block(std::uint32_t start, const QList<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>& answers)
{
    QByteArray bytes = markerBytes(start);
    std::uint32_t end = start;
    for (const auto& [word, after, result] : answers) {
        bytes += recordBytes(start + after, word, result, 3);
        end = std::max(end, start + after);
    }
    return bytes + markerBytes(end + 5);
}

// The reference scheduler from the npm registry, installed once into the test's own home below
// the build folder; empty with the reason when it cannot be had.
QString referenceFolder(QString& whyNot)
{
    const QString node = QStandardPaths::findExecutable(u"node"_s);
    const QString npm = QStandardPaths::findExecutable(u"npm"_s);
    if (node.isEmpty() || npm.isEmpty()) {
        whyNot = u"node or npm is not installed"_s;
        return {};
    }
    const QString folder = QDir::home().filePath(u"npm-reference"_s);
    const QString package = folder + u"/node_modules/ts-fsrs/package.json"_s;
    if (!QFile::exists(package)) {
        QDir().mkpath(folder);
        QProcess install;
        install.setWorkingDirectory(folder);
        install.start(npm, {u"install"_s, u"--prefix"_s, folder, u"--cache"_s, folder + u"/cache"_s, u"--no-audit"_s,
                               u"--no-fund"_s, u"--no-save"_s, u"ts-fsrs@5"_s});
        if (!install.waitForFinished(180000) || install.exitCode() != 0 || !QFile::exists(package)) {
            whyNot = u"ts-fsrs 5 could not be installed from the npm registry (offline?): "_s
                     + QString::fromUtf8(install.readAllStandardError()).left(300);
            return {};
        }
    }
    QFile f(package);
    f.open(QIODevice::ReadOnly);
    const QString version = QJsonDocument::fromJson(f.readAll()).object().value(u"version"_s).toString();
    if (!version.startsWith(u"5."_s)) {
        whyNot = u"the installed ts-fsrs is version "_s + version + u", not 5"_s;
        return {};
    }
    return folder;
}

// Each history through the reference: [stability, difficulty, retrievability at now] per history.
const char kReferenceScript[] = R"(
const { fsrs, createEmptyCard, Rating } = require('ts-fsrs');
const input = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const f = fsrs({ enable_fuzz: false });
const out = input.histories.map((h) => {
  let card = createEmptyCard(new Date(h[0][0] * 1000));
  for (const [t, right] of h)
    card = f.next(card, new Date(t * 1000), right ? Rating.Good : Rating.Again).card;
  return [card.stability, card.difficulty, f.get_retrievability(card, new Date(input.now * 1000), false)];
});
process.stdout.write(JSON.stringify(out));
)";

} // namespace

class TestMemoryModel : public QObject
{
    Q_OBJECT

private slots:
    void historiesAsThePublishedFormulasGiveThem_data();
    void historiesAsThePublishedFormulasGiveThem();
    void firstReviewAndCurve();
    void recordFileReading();
    void tornAndDamagedFiles();
    void reviewOrder();
    void grownFileFoldsInOnlyTheNewBlocks();
    void sameAsTheReferenceImplementation();
};

void TestMemoryModel::historiesAsThePublishedFormulasGiveThem_data()
{
    QTest::addColumn<History>("history");
    QTest::addColumn<std::int64_t>("now");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("difficulty");
    QTest::addColumn<double>("retrievability");

    const std::int64_t now = kT0 + 30 * kDay;
    // Values of the FSRS-6 formulas with the default weights, eight decimals as the reference
    // rounds them.
    QTest::addRow("one right answer") << History{{kT0, true}} << now << 2.3065 << 2.11810397 << 0.66752633;
    QTest::addRow("one wrong answer") << History{{kT0, false}} << now << 0.212 << 6.4133 << 0.46687128;
    QTest::addRow("right, right the next day")
        << History{{kT0, true}, {kT0 + kDay, true}} << now << 7.31530068 << 2.11121424 << 0.78299349;
    QTest::addRow("three on one day") << History{{kT0, true}, {kT0 + 600, true}, {kT0 + 1200, false}} << now
                                      << 0.77508398 << 7.39223814 << 0.57143097;
    QTest::addRow("wrong twice, ten days apart")
        << History{{kT0, false}, {kT0 + 10 * kDay, false}} << now << 0.14363891 << 8.80630447 << 0.46802924;
    QTest::addRow("lapse after a run of right answers")
        << History{{kT0, true}, {kT0 + 3 * kDay, true}, {kT0 + 10 * kDay, true}, {kT0 + 25 * kDay, false}} << now
        << 2.51620466 << 7.38997579 << 0.84644231;
    QTest::addRow("a long gap, read before the last answer")
        << History{{kT0, true}, {kT0 + 400 * kDay, true}} << now << 65.60482098 << 2.11121424 << 1.0;
    QTest::addRow("wrong, right a minute later, right two days on") << History{{kT0, false}, {kT0 + 60, true},
        {kT0 + 2 * kDay, true}} << now << 2.63439245 << 6.39094132 << 0.68692508;
}

void TestMemoryModel::historiesAsThePublishedFormulasGiveThem()
{
    QFETCH(History, history);
    QFETCH(std::int64_t, now);
    QFETCH(double, stability);
    QFETCH(double, difficulty);
    QFETCH(double, retrievability);

    const LearnerMemory memory = LearnerMemory::fromRecords(blocksOf(7, history));
    const LearnerMemory::Word* word = memory.find(7);
    QVERIFY(word);
    QCOMPARE(word->answers, history.size());
    QCOMPARE(word->lastAnswer, history.back().first);
    QCOMPARE(word->state.stability, stability);
    QCOMPARE(word->state.difficulty, difficulty);
    QCOMPARE(MemoryModel::retrievabilityAt(word->state, word->lastAnswer, now), retrievability);
}

void TestMemoryModel::firstReviewAndCurve()
{
    // S0 is the grade's weight; by definition retrievability is 0.9 one stability after.
    QCOMPARE(MemoryModel::initial(MemoryModel::Grade::Good).stability, MemoryModel::kWeights[2]);
    QCOMPARE(MemoryModel::initial(MemoryModel::Grade::Again).difficulty, MemoryModel::kWeights[4]);
    QVERIFY(qAbs(MemoryModel::retrievability(10, 10) - 0.9) < 1e-7);
    QCOMPARE(MemoryModel::retrievability(0, 3), 1.0);
    // Days are counted as the calendar (UTC) counts them between reviews, and as whole 24-hour
    // periods for the retrievability now.
    const std::int64_t lateEvening = kT0 - kT0 % kDay + kDay - 60;
    QCOMPARE(MemoryModel::elapsedCalendarDays(lateEvening, lateEvening + 120), 1);
    QCOMPARE(MemoryModel::elapsedCalendarDays(lateEvening + 120, lateEvening), 0);
    const MemoryModel::State s = MemoryModel::initial(MemoryModel::Grade::Good);
    QCOMPARE(MemoryModel::retrievabilityAt(s, lateEvening, lateEvening + kDay - 1), 1.0);
    QVERIFY(MemoryModel::retrievabilityAt(s, lateEvening, lateEvening + kDay) < 1.0);
    QCOMPARE(MemoryModel::round8(0.123456785), 0.12345679);
    QCOMPARE(MemoryModel::round8(-4.770000005), -4.77);
}

void TestMemoryModel::recordFileReading()
{
    // Word 5: right in the first test, wrong in the second. Word 9: twice in the second test,
    // whose answers stand out of time order (a clock set back): they are taken in time order.
    QByteArray bytes = block(kT0, {{5, 10, 1}, {9, 20, 1}});
    bytes += block(kT0 + kDay, {{9, 40, 0}, {5, 30, 0}, {9, 10, 1}});
    const LearnerMemory memory = LearnerMemory::fromRecords(bytes);
    QCOMPARE(memory.words().size(), std::size_t{2});
    QVERIFY(!memory.find(6));

    const LearnerMemory::Word* five = memory.find(5);
    QVERIFY(five);
    QCOMPARE(five->answers, 2);
    QCOMPARE(five->lastAnswer, kT0 + kDay + 30);
    MemoryModel::State expected = MemoryModel::initial(MemoryModel::Grade::Good);
    expected = MemoryModel::next(expected, 1, MemoryModel::Grade::Again);
    QCOMPARE(five->state.stability, expected.stability);
    QCOMPARE(five->state.difficulty, expected.difficulty);

    const LearnerMemory::Word* nine = memory.find(9);
    QVERIFY(nine);
    QCOMPARE(nine->answers, 3);
    QCOMPARE(nine->lastAnswer, kT0 + kDay + 40);
    expected = MemoryModel::initial(MemoryModel::Grade::Good);
    expected = MemoryModel::next(expected, 1, MemoryModel::Grade::Good);
    expected = MemoryModel::next(expected, 0, MemoryModel::Grade::Again);
    QCOMPARE(nine->state.stability, expected.stability);
    QCOMPARE(nine->state.difficulty, expected.difficulty);

    // Blocks count in file order even when a later one was written with an earlier clock.
    const QByteArray swapped = block(kT0 + kDay, {{5, 0, 0}}) + block(kT0, {{5, 0, 1}});
    const LearnerMemory swappedMemory = LearnerMemory::fromRecords(swapped);
    const LearnerMemory::Word* w = swappedMemory.find(5);
    QVERIFY(w);
    QCOMPARE(w->lastAnswer, kT0);
    expected = MemoryModel::next(MemoryModel::initial(MemoryModel::Grade::Again), 0, MemoryModel::Grade::Good);
    QCOMPARE(w->state.stability, expected.stability);

    QVERIFY(LearnerMemory::fromRecords({}).isEmpty());
}

void TestMemoryModel::tornAndDamagedFiles()
{
    const QByteArray first = block(kT0, {{1, 10, 1}});
    // A writer killed in its write: a start marker, an answer and half a record. The answer
    // counts, as the viewer shows it.
    const QByteArray torn = first + markerBytes(kT0 + kDay) + recordBytes(kT0 + kDay + 5, 2, 0, 2) + "6B27";
    LearnerMemory memory = LearnerMemory::fromRecords(torn);
    QVERIFY(memory.find(1));
    QVERIFY(memory.find(2));
    QCOMPARE(memory.find(2)->answers, 1);

    // A block whose end marker is missing pairs its start with the next block's start; the viewer
    // stops at the answer that then stands outside any block, and so does the model.
    const QByteArray damaged = first + markerBytes(kT0 + kDay) + recordBytes(kT0 + kDay, 3, 1, 2)
                               + markerBytes(kT0 + 2 * kDay) + recordBytes(kT0 + 2 * kDay, 4, 1, 2)
                               + markerBytes(kT0 + 2 * kDay + 9) + block(kT0 + 3 * kDay, {{5, 1, 1}});
    memory = LearnerMemory::fromRecords(damaged);
    QVERIFY(memory.find(1));
    QVERIFY(memory.find(3));
    QVERIFY(!memory.find(4));
    QVERIFY(!memory.find(5));

    // A file that does not start with a marker holds no complete test.
    QVERIFY(LearnerMemory::fromRecords(recordBytes(kT0, 1, 1, 2) + markerBytes(kT0)).isEmpty());
}

void TestMemoryModel::reviewOrder()
{
    // 3: wrong long ago (most at risk); 8 and 2: the same history (a tie, broken by number);
    // 4: right yesterday and today; 6 and 1: never answered.
    QByteArray bytes = block(kT0, {{3, 0, 0}, {8, 5, 1}, {2, 6, 1}});
    bytes += block(kT0 + 20 * kDay, {{4, 0, 1}});
    bytes += block(kT0 + 21 * kDay, {{4, 0, 1}});
    const LearnerMemory memory = LearnerMemory::fromRecords(bytes);
    const std::int32_t numbers[] = {6, 8, 4, 3, 2, 1};
    const ReviewOrder review = ReviewOrder::of(numbers, memory, kT0 + 21 * kDay + 3600);
    std::vector<std::int32_t> ordered;
    for (const std::size_t k : review.order)
        ordered.push_back(numbers[k]);
    QCOMPARE(ordered, (std::vector<std::int32_t>{3, 2, 8, 4, 1, 6}));
    QCOMPARE(review.due, 3);
    QCOMPARE(review.neverAsked, 2);

    // Without any record every word is never asked: number order.
    const ReviewOrder none = ReviewOrder::of(numbers, LearnerMemory(), kT0);
    ordered.clear();
    for (const std::size_t k : none.order)
        ordered.push_back(numbers[k]);
    QCOMPARE(ordered, (std::vector<std::int32_t>{1, 2, 3, 4, 6, 8}));
    QCOMPARE(none.due, 0);
    QCOMPARE(none.neverAsked, 6);
}

// The same words with the same states, answers and times.
static bool sameMemory(const LearnerMemory& a, const LearnerMemory& b)
{
    if (a.words().size() != b.words().size())
        return false;
    for (const LearnerMemory::Word& w : a.words()) {
        const LearnerMemory::Word* o = b.find(w.number);
        if (!o || o->answers != w.answers || o->lastAnswer != w.lastAnswer || o->state.stability != w.state.stability
            || o->state.difficulty != w.state.difficulty)
            return false;
    }
    return true;
}

void TestMemoryModel::grownFileFoldsInOnlyTheNewBlocks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Alpha.dat"_s);
    const auto write = [&](const QByteArray& bytes, QIODevice::OpenMode mode) {
        QFile f(path);
        QVERIFY(f.open(mode));
        f.write(bytes);
    };
    RecordMemoryCache cache;
    bool hasFile = true;
    QVERIFY(cache.memoryOf(path, &hasFile).isEmpty());
    QVERIFY(!hasFile);

    QByteArray bytes = block(kT0, {{1, 3, 1}, {2, 4, 0}});
    write(bytes, QIODevice::WriteOnly);
    cache.prefetch(path);
    QVERIFY(sameMemory(cache.memoryOf(path, &hasFile), LearnerMemory::fromRecords(bytes)));
    QVERIFY(hasFile);

    // Appended tests, the same day and days later, new words and old ones.
    for (int day = 0; day < 4; ++day) {
        const QByteArray more = block(kT0 + day * kDay + 600, {{1, 1, day % 2}, {std::uint32_t(3 + day), 2, 1}});
        write(more, QIODevice::Append);
        bytes += more;
        QVERIFY(sameMemory(cache.memoryOf(path), LearnerMemory::fromRecords(bytes)));
    }
    // A word number too large for a plain table, after the small ones.
    const QByteArray large = block(kT0 + 5 * kDay, {{0xABCDEF, 1, 0}, {2, 2, 1}, {0xFFFFFE, 3, 1}});
    write(large, QIODevice::Append);
    bytes += large;
    QVERIFY(sameMemory(cache.memoryOf(path), LearnerMemory::fromRecords(bytes)));
    QCOMPARE(cache.memoryOf(path).find(0xABCDEF)->answers, 1);
    QVERIFY(!cache.memoryOf(path).find(0xABCDEE));
    // A torn tail, then the next append's repair and block: both read as a fresh reading does.
    const QByteArray torn = markerBytes(kT0 + 9 * kDay) + recordBytes(kT0 + 9 * kDay + 1, 2, 1, 2) + "6B2";
    write(torn, QIODevice::Append);
    bytes += torn;
    QVERIFY(sameMemory(cache.memoryOf(path), LearnerMemory::fromRecords(bytes)));
    bytes = withClosedTail(bytes) + block(kT0 + 10 * kDay, {{2, 1, 0}});
    write(bytes, QIODevice::WriteOnly | QIODevice::Truncate);
    QVERIFY(sameMemory(cache.memoryOf(path), LearnerMemory::fromRecords(bytes)));
    // A file written anew (the viewer deleted the old one) is read from the start.
    bytes = block(kT0, {{5, 1, 1}}) + block(kT0 + kDay, {{5, 1, 0}}) + block(kT0 + 2 * kDay, {{5, 1, 0}});
    write(bytes, QIODevice::WriteOnly | QIODevice::Truncate);
    QVERIFY(sameMemory(cache.memoryOf(path), LearnerMemory::fromRecords(bytes)));
    QVERIFY(!cache.memoryOf(path).find(1));
    QVERIFY(QFile::remove(path));
    QVERIFY(cache.memoryOf(path, &hasFile).isEmpty());
    QVERIFY(!hasFile);
}

void TestMemoryModel::sameAsTheReferenceImplementation()
{
    QString whyNot;
    const QString folder = referenceFolder(whyNot);
    if (folder.isEmpty())
        QSKIP(qPrintable(whyNot));

    // Tests of a learner over two years: each test asks some of the words, a few of them twice,
    // some answers wrong or timed out (recorded alike); tests come minutes, days or months apart.
    std::mt19937 random(20261221);
    constexpr int kWords = 300;
    std::map<std::int32_t, History> histories;
    QByteArray bytes;
    std::int64_t time = kT0;
    for (int test = 0; test < 400; ++test) {
        const int gapKind = std::uniform_int_distribution<int>(0, 9)(random);
        if (gapKind < 3)
            time += std::uniform_int_distribution<int>(60, 4 * 3600)(random); // the same or the next day
        else if (gapKind < 8)
            time += std::uniform_int_distribution<int>(1, 12)(random) * kDay
                    + std::uniform_int_distribution<int>(0, 86399)(random);
        else
            time += std::uniform_int_distribution<int>(60, 400)(random) * kDay;
        QByteArray answers;
        std::int64_t at = time;
        const int asked = std::uniform_int_distribution<int>(1, 25)(random);
        for (int q = 0; q < asked; ++q) {
            const auto word = std::uniform_int_distribution<std::int32_t>(1, kWords)(random);
            const bool right = std::bernoulli_distribution(0.7)(random);
            at += std::uniform_int_distribution<int>(2, 40)(random);
            answers += recordBytes(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(word), right ? 1 : 0,
                right || q % 2 ? 2 : 3);
            histories[word].append({at, right});
        }
        bytes += markerBytes(static_cast<std::uint32_t>(time)) + answers
                 + markerBytes(static_cast<std::uint32_t>(at + 3));
        time = at;
    }
    QVERIFY(time < 0xFFFFFFFFLL);
    const std::int64_t now = time + 17 * kDay + 3600;

    QJsonArray input;
    for (const auto& [word, history] : histories) {
        QJsonArray h;
        for (const auto& [t, right] : history)
            h.append(QJsonArray{static_cast<double>(t), right});
        input.append(h);
    }
    QProcess node;
    node.setProcessEnvironment([&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"NODE_PATH"_s, folder + u"/node_modules"_s);
        return env;
    }());
    node.start(QStandardPaths::findExecutable(u"node"_s), {u"-e"_s, QString::fromUtf8(kReferenceScript)});
    QVERIFY(node.waitForStarted());
    node.write(QJsonDocument(QJsonObject{{u"now"_s, static_cast<double>(now)}, {u"histories"_s, input}}).toJson());
    node.closeWriteChannel();
    QVERIFY(node.waitForFinished(60000));
    QVERIFY2(node.exitCode() == 0, node.readAllStandardError().constData());
    const QJsonArray results = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    QCOMPARE(results.size(), static_cast<qsizetype>(histories.size()));

    const LearnerMemory memory = LearnerMemory::fromRecords(bytes);
    QCOMPARE(memory.words().size(), histories.size());
    int k = 0;
    int sameDay = 0;
    int lapses = 0;
    for (const auto& [word, history] : histories) {
        const QJsonArray ref = results.at(k++).toArray();
        const LearnerMemory::Word* ours = memory.find(word);
        QVERIFY(ours);
        QCOMPARE(ours->answers, history.size());
        QCOMPARE(ours->lastAnswer, history.back().first);
        const double r = MemoryModel::retrievabilityAt(ours->state, ours->lastAnswer, now);
        // The reference and we round to eight decimals at the same steps; a last-bit difference
        // of a library function may at most flip one such rounding.
        const auto near = [](double a, double b) { return qAbs(a - b) <= 1e-7 * std::max(1.0, qAbs(b)); };
        QVERIFY2(near(ours->state.stability, ref.at(0).toDouble()),
            qPrintable(u"word %1: stability %2, reference %3"_s.arg(word)
                           .arg(ours->state.stability, 0, 'g', 12)
                           .arg(ref.at(0).toDouble(), 0, 'g', 12)));
        QVERIFY2(near(ours->state.difficulty, ref.at(1).toDouble()),
            qPrintable(u"word %1: difficulty %2, reference %3"_s.arg(word)
                           .arg(ours->state.difficulty, 0, 'g', 12)
                           .arg(ref.at(1).toDouble(), 0, 'g', 12)));
        QVERIFY2(near(r, ref.at(2).toDouble()), qPrintable(u"word %1: retrievability %2, reference %3"_s.arg(word)
                                                               .arg(r, 0, 'g', 12)
                                                               .arg(ref.at(2).toDouble(), 0, 'g', 12)));
        for (qsizetype i = 1; i < history.size(); ++i) {
            sameDay += MemoryModel::elapsedCalendarDays(history[i - 1].first, history[i].first) == 0;
            lapses += !history[i].second;
        }
    }
    // The generated histories reach the paths that matter.
    QVERIFY(sameDay > 20);
    QVERIFY(lapses > 100);
}

QTEST_GUILESS_MAIN(TestMemoryModel)
#include "tst_memorymodel.moc"
