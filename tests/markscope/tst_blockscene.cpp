/*
 * Checks the list of drawing steps that blockSteps() makes for a learner's results, without
 * painting anything. Most scene tests write record files into a temporary ViewerTree, load them
 * with loadViewerResults(), and pass the results, a file's index and a context() for screen or
 * printer to blockSteps(). The helpers textsAt(), textStep() and dots() then pick steps by
 * position, text or pen, and the tests compare their coordinates with worked numbers. The
 * remaining tests call the name, date, title and scale functions directly.
 */
#include "core/learners/LearnerName.h"
#include "core/viewer/BlockScene.h"
#include "core/viewer/ViewerLoad.h"
#include "support/RecordBytes.h"
#include "support/ScriptedMessages.h"
#include "support/ViewerTree.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The line height that context() hands to the scene. Expected row positions are written with it,
// so the first row lies at 600 + 370 plus a small offset.
constexpr int kLh = 370;

// The texts of steps whose top-left corner is at x.
QStringList textsAt(const QList<BlockStep>& steps, int x)
{
    // Keeps the drawing order, so a test can read a column from its first row to its last. The x
    // must match exactly, which also pins the column's place.
    QStringList texts;
    for (const BlockStep& s : steps) {
        if (s.kind == BlockStep::Kind::Text && s.a.x() == x)
            texts.append(s.text);
    }
    return texts;
}

// Returns the step that draws the text, or nullptr. The count goes down only on a match, because
// && stops before it: with occurrence 1 the first match lowers it to 0 and the second is returned.
// The pointer leads into steps, so that list must outlive it.
const BlockStep* textStep(const QList<BlockStep>& steps, const QString& text, int occurrence = 0)
{
    for (const BlockStep& s : steps) {
        if (s.kind == BlockStep::Kind::Text && s.text == text && occurrence-- == 0)
            return &s;
    }
    return nullptr;
}

// The centres in drawing order; the tests rely on that order when they pick a dot by its index.
QList<QPoint> dots(const QList<BlockStep>& steps, BlockPen pen)
{
    QList<QPoint> found;
    for (const BlockStep& s : steps) {
        if (s.kind == BlockStep::Kind::Dot && s.pen == pen)
            found.append(s.a);
    }
    return found;
}

// Uses a fixed clock and learner, so that the date line and the name line can be compared with
// constant texts.
BlockContext context(BlockDevice device)
{
    BlockContext c;
    c.device = device;
    c.lineHeight = kLh;
    c.now = QDateTime(QDate(2026, 12, 20), QTime(9, 5, 3));
    c.learner.firstName = u"Ann"_s;
    c.learner.lastName = u"Lee"_s;
    c.learner.grade = u"2"_s;
    c.learner.className = u"B"_s;
    return c;
}

} // namespace

class BlockSceneTest final : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void dateLineAndTitle();
    void scales_data();
    void scales();
    void recentAnswersNewestFirstWithoutMarkers();
    void mostMissedAfterTheHeader();
    void dotsOnScreenAndPaper();
    void dotsStayInsideTheirCharts_data();
    void dotsStayInsideTheirCharts();
    void elementsOfEachDevice_data();
    void elementsOfEachDevice();
};

// With an ASCII last name or a middle name the order is first, blank, middle, blank, last, so an
// empty middle name leaves two blanks. Otherwise it is last, blank, first. Without a learner the
// second form applies to two empty names, and one blank remains.
void BlockSceneTest::names_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown");
    QTest::addRow("latin last name: two blanks") << u"Ann"_s << QString() << u"Lee"_s << u"Ann  Lee"_s;
    QTest::addRow("middle name") << u"太郎"_s << u"M"_s << u"山田"_s << u"太郎 M 山田"_s;
    QTest::addRow("japanese last name") << u"太郎"_s << QString() << u"山田"_s << u"山田 太郎"_s;
    QTest::addRow("lower-case latin") << u"ann"_s << QString() << u"lee"_s << u"ann  lee"_s;
    QTest::addRow("full-width latin is not ASCII") << u"A"_s << QString() << u"Ｌｅｅ"_s << u"Ｌｅｅ A"_s;
    QTest::addRow("no learner") << QString() << QString() << QString() << u" "_s;
}

void BlockSceneTest::names()
{
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, last);
    UserProfile p;
    p.firstName = first;
    p.middleName = middle;
    p.lastName = last;
    QTEST(learnerDisplayName(p), "shown");
}

void BlockSceneTest::dateLineAndTitle()
{
    // 2026-12-20 is a Sunday, 2026-12-26 a Saturday.
    QCOMPARE(blockDateLine(QDateTime(QDate(2026, 12, 20), QTime(9, 5, 3))), u"2026年12月20日(日)　09:05:03"_s);
    QCOMPARE(blockDateLine(QDateTime(QDate(2026, 12, 26), QTime(23, 59, 59))), u"2026年12月26日(土)　23:59:59"_s);
    UserProfile p;
    p.firstName = u"Ann"_s;
    p.lastName = u"Lee"_s;
    QCOMPARE(viewerFrameTitle(p), u"レクスフォリオ ― 成績表示　User：Ann  Lee"_s);
}

// The scale is the value rounded up to a multiple of 600 seconds or 100 questions, and at least
// one such step: 0 and 600 give 600, 601 gives 1200. The largest int rounds up past its own range,
// to 2147484000, hence the 64-bit results.
void BlockSceneTest::scales_data()
{
    QTest::addColumn<int>("longest");
    QTest::addColumn<qint64>("tmax");
    QTest::addColumn<int>("most");
    QTest::addColumn<qint64>("qmax");
    QTest::addRow("none") << 0 << qint64(600) << 0 << qint64(100);
    QTest::addRow("exactly ten minutes") << 600 << qint64(600) << 100 << qint64(100);
    QTest::addRow("one second more") << 601 << qint64(1200) << 101 << qint64(200);
    QTest::addRow("largest") << 2147483647 << qint64(2147484000) << 2147483647 << qint64(2147483700);
}

void BlockSceneTest::scales()
{
    QFETCH(int, longest);
    QFETCH(int, most);
    QTEST(chartTimeScale(longest), "tmax");
    QTEST(chartQuestionScale(most), "qmax");
}

void BlockSceneTest::recentAnswersNewestFirstWithoutMarkers()
{
    ViewerTree tree;
    tree.dictionary(u"D"_s, 50);
    // 40 answers in two tests; words 1 … 40 in order, so the newest is 40.
    QList<std::pair<int, bool>> first, second;
    for (int k = 1; k <= 20; ++k)
        first.append({k, k % 3 != 0});
    for (int k = 21; k <= 40; ++k)
        second.append({k, true});
    tree.records({}, u"D"_s, ViewerTree::block(1000, first) + ViewerTree::block(9000, second));
    const auto [results, messages] = loadViewerResults(tree.paths().dataFolder, tree.paths().dictionaryFolder);
    QCOMPARE(results.recordFileCount, 1);

    const QList<BlockStep> steps = blockSteps(results, 0, context(BlockDevice::Screen));
    const QStringList words = textsAt(steps, 600 + 3040);
    // Of the 40 answers the newest 34 are drawn, from 40 down to 7. A start or end marker taken
    // for an answer would use up a row and change the last word.
    QCOMPARE(words.size(), 34);
    QCOMPARE(words.first(), u"w40"_s);
    QCOMPARE(words.last(), u"w7"_s);
    // Row k sits on its line: d = 600 + k lh + 40; numbers right-aligned 140 twips a character.
    const BlockStep* newest = textStep(steps, u"w40"_s);
    QCOMPARE(newest->a, QPoint(3640, 600 + kLh + 40));
    const BlockStep* number = textStep(steps, u"40"_s);
    QVERIFY(number);
    // Two characters of 140 twips must end at 600 + 2920 = 3520, so the text starts at 3240.
    QCOMPARE(number->a, QPoint(600 + 2920 - 280, 600 + kLh + 60));
    QCOMPARE(number->font, BlockFont::Small);
    QCOMPARE(textsAt(steps, 600 + 5660).first(), u"○"_s);
}

void BlockSceneTest::mostMissedAfterTheHeader()
{
    ViewerTree tree;
    tree.dictionary(u"D"_s, 9);
    // 5 wrong three times in two tests, 7 twice, 2 twice after 7: 5, 7, 2.
    tree.records({}, u"D"_s,
        ViewerTree::block(1000, {{7, false}, {5, false}, {5, false}, {2, false}})
            + ViewerTree::block(2000, {{5, false}, {7, false}, {2, false}, {3, true}}));
    const auto [results, messages] = loadViewerResults(tree.paths().dataFolder, tree.paths().dictionaryFolder);
    const QList<BlockStep> steps = blockSteps(results, 0, context(BlockDevice::Printer));
    // 5 leads with three misses; 7 and 2 tie at two, and 7, missed first, comes before 2. Word 3
    // was answered right and has no place in this column.
    QCOMPARE(textsAt(steps, 5800 + 970), (QStringList{u"w5"_s, u"w7"_s, u"w2"_s}));
    // Counts right-aligned at 340, 100 twips a character.
    QCOMPARE(textsAt(steps, 5800 + 340 - 100), (QStringList{u"3"_s, u"2"_s, u"2"_s}));
}

void BlockSceneTest::dotsOnScreenAndPaper()
{
    ViewerTree tree;
    tree.dictionary(u"D"_s, 9);
    // One test: 4 questions, 3 right, 601 seconds. Another file: all right, then none right.
    tree.records({}, u"A"_s, ViewerTree::block(1000, {{1, true}, {2, true}, {3, true}, {4, false}}, 601));
    tree.records({}, u"B"_s, ViewerTree::block(1000, {{1, true}}) + ViewerTree::block(5000, {{1, false}}));
    const auto [results, messages] = loadViewerResults(tree.paths().dataFolder, tree.paths().dictionaryFolder);
    // Counts the record files A and B, which are 0 and 1 in the blockSteps() calls below;
    // dictionary D adds none.
    QCOMPARE(results.recordFileCount, 2);

    const QList<BlockStep> screen = blockSteps(results, 0, context(BlockDevice::Screen));
    // Accuracy chart origin (12200, 6800): one test at position 100 → x + 700; 750 tenths → 3300 up.
    const QList<QPoint> blue = dots(screen, BlockPen::BlueDot);
    QCOMPARE(blue.size(), 3); // accuracy, legend, duration
    // 750 * 220 / 1000 = 165 steps of 20 twips, or 3300, so y is 3500.
    QCOMPARE(blue.at(0), QPoint(12900, 6800 - (750 * 220 / 1000) * 20));
    // Time chart origin (12200, 12800); Tmax 1200 for 601 s; Qmax 100 for 4 questions.
    QCOMPARE(blue.at(2), QPoint(12900, 12800 - (601 * 220 / 1200) * 20));
    // The grouping matters: 4 * 220 / 100 is cut to 8 and gives 160 twips, while multiplying by 20
    // before the division would give 176. The first dot is the legend's.
    QCOMPARE(dots(screen, BlockPen::GreenDot), (QList<QPoint>{{19600, 9200}, {12900, 12800 - (4 * 220 / 100) * 20}}));
    QVERIFY(textStep(screen, u"20"_s)); // Tmax / 60
    QVERIFY(textStep(screen, u"  10"_s)); // N of one test, "%4d"

    // 100 % on the top grid line, 0 % on the x axis; paper scales 260 and 160.
    const QList<BlockStep> paper = blockSteps(results, 1, context(BlockDevice::Printer));
    const QList<QPoint> paperBlue = dots(paper, BlockPen::BlueDot);
    const int ox = 9600 + 600, od = 2000 + 3600;
    // The first test has 1000 tenths: 1000 * 160 / 1000 = 160 steps of 20, or 3200 up. Its x is 26
    // steps, or 520, to the right of the origin.
    QCOMPARE(paperBlue.at(0), QPoint(ox + (100 * 260 / 1000) * 20, od - 3200));
    QCOMPARE(paperBlue.at(1), QPoint(ox + (200 * 260 / 1000) * 20, od));
}

void BlockSceneTest::dotsStayInsideTheirCharts_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QRect>("accuracyChart");
    QTest::addColumn<QRect>("timeChart");
    QTest::addRow("screen") << int(BlockDevice::Screen) << QRect(QPoint(11400, 2000), QPoint(20000, 7600))
                            << QRect(QPoint(11400, 8000), QPoint(20000, 13600));
    QTest::addRow("printer") << int(BlockDevice::Printer) << QRect(QPoint(9600, 2000), QPoint(16000, 6200))
                             << QRect(QPoint(9600, 6600), QPoint(16000, 10800));
}

void BlockSceneTest::dotsStayInsideTheirCharts()
{
    QFETCH(int, device);
    QFETCH(QRect, accuracyChart);
    QFETCH(QRect, timeChart);
    ViewerTree tree;
    tree.dictionary(u"D"_s, 9);
    // A test of 100 s, then one during which the clock was set back an hour: it ends before it
    // started; then a long one.
    const QByteArray setBack = markerBytes(50000) + recordBytes(50005, 1, 1, 2) + markerBytes(50000 - 3600);
    const QByteArray longest = markerBytes(100000) + recordBytes(100005, 2, 0, 2) + markerBytes(100000 + 5000);
    // The last two tests are built from single records because block() cannot end before it
    // starts: it uses seconds only when they are positive. The set-back test runs from 50000 to
    // 46400, a duration of -3600.
    tree.records({}, u"D"_s, ViewerTree::block(1000, {{1, true}, {2, false}}, 100) + setBack + longest);
    const auto [results, messages] = loadViewerResults(tree.paths().dataFolder, tree.paths().dictionaryFolder);
    QCOMPARE(results.testEntries.size(), 3);
    QVERIFY(results.testEntries.at(1).duration < 0);

    const QList<BlockStep> steps = blockSteps(results, 0, context(BlockDevice(device)));
    const QList<QPoint> blue = dots(steps, BlockPen::BlueDot);
    const QList<QPoint> green = dots(steps, BlockPen::GreenDot);
    // Blue holds three accuracy dots, the legend's dot and three durations, so indexes 4 to 6 are
    // the durations. Green holds the legend's dot and one question count per test.
    QCOMPARE(blue.size(), 3 + 1 + 3);
    QCOMPARE(green.size(), 1 + 3);
    // Each dot whole inside its chart: the accuracy dots, then the legend and the durations.
    const auto inside = [](const QRect& chart, const QPoint& centre) {
        constexpr int r = kBlockDotTwips / 2;
        return chart.contains(QRect(centre.x() - r, centre.y() - r, kBlockDotTwips, kBlockDotTwips));
    };
    for (int i = 0; i < blue.size(); ++i)
        QVERIFY2(inside(i < 3 ? accuracyChart : timeChart, blue.at(i)), qPrintable(QString::number(i)));
    for (const QPoint& p : green)
        QVERIFY(inside(timeChart, p));
    // The test that lasted less than nothing is drawn at 0, on the x axis.
    const int axis = timeChart.top() + (device == int(BlockDevice::Screen) ? 4800 : 3600);
    QCOMPARE(blue.at(5).y(), axis);
    // The test of 100 s still stands above the axis. The longest, 5000 s, makes the scale 5400, so
    // on the screen 100 * 220 / 5400 is cut to 4 steps, or 80 twips.
    QVERIFY(blue.at(4).y() < axis);
}

void BlockSceneTest::elementsOfEachDevice_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QPoint>("dateLine");
    QTest::addColumn<QPoint>("nameText");
    QTest::addColumn<QRect>("nameBox");
    QTest::addColumn<QPoint>("accuracyTitle");
    QTest::addColumn<QPoint>("timeTitle");
    QTest::addRow("screen") << int(BlockDevice::Screen) << QPoint(11440, 640) << QPoint(11440, 1040)
                            << QRect(QPoint(11400, 1000), QPoint(20000, 1600)) << QPoint(14400, 2080)
                            << QPoint(13600, 8080);
    QTest::addRow("printer") << int(BlockDevice::Printer) << QPoint(9640, 640) << QPoint(9640, 940)
                             << QRect(QPoint(9600, 900), QPoint(16000, 1700)) << QPoint(11800, 2080)
                             << QPoint(11300, 6680);
}

void BlockSceneTest::elementsOfEachDevice()
{
    QFETCH(int, device);
    ViewerTree tree;
    // No dictionary named update is written, so the scene has to be built without its words.
    tree.records({}, u"update"_s, ViewerTree::block(1000, {{1, true}}));
    const auto [results, messages] = loadViewerResults(tree.paths().dataFolder, tree.paths().dictionaryFolder);
    const QList<BlockStep> steps = blockSteps(results, 0, context(BlockDevice(device)));

    QCOMPARE(textStep(steps, u"update のデータ"_s)->a, QPoint(200, 200));
    QTEST(textStep(steps, u"2026年12月20日(日)　09:05:03"_s)->a, "dateLine");
    const BlockStep* name = textStep(steps, u"2学年　B組　Ann  Lee"_s);
    QTEST(name->a, "nameText");
    QCOMPARE(name->font, BlockFont::Name);
    bool boxFound = false;
    QFETCH(QRect, nameBox);
    // Looks for a rectangle with both this pen and these exact corners, wherever it stands in the
    // list.
    for (const BlockStep& s : steps)
        boxFound |= s.kind == BlockStep::Kind::Rect && s.pen == BlockPen::NameBox && QRect(s.a, s.b) == nameBox;
    QVERIFY(boxFound);
    QTEST(textStep(steps, u"１回あたりの正解率"_s)->a, "accuracyTitle");
    QTEST(textStep(steps, u"１回あたりのテスト時間と問題数"_s)->a, "timeTitle");
    // A missing dictionary: the answer still has its row, as "# No Word!".
    QVERIFY(textStep(steps, u"# No Word!"_s));
    QVERIFY(messages.isEmpty());
}

// A core application is enough, since the scene is a list of steps and no widget or painter is
// used.
QTEST_GUILESS_MAIN(BlockSceneTest)
#include "tst_blockscene.moc"
