/*
 * Lays out the results page of one record file as a flat list of drawing steps (texts, lines,
 * rectangles and dots), for the screen or the printer. blockSteps picks the device's Geometry and
 * writes through a StepList: heading and name box, the recent answers, the most missed words, then
 * the two charts. List and chart positions are offsets added to their element's left and top. The
 * scale functions round the axes' ends up, and dotX and dotD place each test's points against
 * them. Nothing is drawn here.
 */
#include "core/viewer/BlockScene.h"

#include "core/learners/LearnerName.h"
#include "core/viewer/ViewerDateFormatter.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 34; // answer rows of each list
// The room a text keeps to the line or element that ends its cell.
constexpr int kCellGap = 60;

// A place or an offset: x runs to the right and d downwards, so a higher value on a chart has a
// smaller d.
struct Pos
{
    int x, d;
};

// Positions and sizes of one device; list and chart offsets relative to their element's left
// and top.
struct Geometry
{
    QRect dateLine, nameBox; // left, top, right, bottom as QRect(QPoint, QPoint)
    int recentLeft, recentRight, missedLeft, missedRight, listTop;
    QRect accuracyChart, timeChart;

    // Column lines between date, record number, word and mark, as offsets from the list's left.
    // They are drawn as grid and also bound the texts, so moving one changes the room of the cells
    // beside it.
    std::array<int, 3> recentLines;
    int recentNumberRight, recentWordX, recentMarkX;
    int missedCountRight, missedNumberRight, missedWordX;
    std::array<int, 2> missedLines;
    int charStep; // twips per character of right-aligned numbers
    int smallDy; // the smaller font's offset below a row's line

    Pos origin; // chart origin relative to the chart's left and top
    int plotWidth, plotHeight, stepX, stepY;
    int arrowBack, arrowHalf, arrowTip; // arrowheads: length, half width, y of the y-axis strokes' ends
    // Both scales count in steps of 20 twips and have to match the grid: on the screen 350 × 20 is
    // the plot width of 7000 and 220 × 20 is ten stepY of 440; on the printer 260 × 20 is 5200 and
    // 160 × 20 is ten stepY of 320.
    int xScale, yScale; // dot x = (position × xScale / 1000) × 20, d = (value × yScale / scale) × 20

    Pos accuracyTitle, countCaption, zero, hundred, testCount, percentUnit, countUnit;
    std::array<int, 3> accuracyCaptionD;
    int leftCaptionX;
    Pos timeTitle;
    std::array<int, 5> timeCaptionD;
    int rightCaptionX;
    std::array<int, 3> rightCaptionD;
    Pos rightZero, questionScale, questionUnit, blueLegend, greenLegend;
};

// Keeps the far corner as given: right() of span(11400, 600, 20000, 1000) is 20000, while QRect's
// width() would say 8601. Room is therefore worked out from the edges and not from width().
QRect span(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Both tables are filled on the first call, whichever device is asked for, and live until the
// program ends, so the returned reference stays valid.
const Geometry& geometry(BlockDevice device)
{
    static const Geometry screen = [] {
        // The braces zero every field first, so a field added to Geometry but left out of one
        // table becomes offset 0 and not an undefined value.
        Geometry g{};
        g.dateLine = span(11400, 600, 20000, 1000);
        g.nameBox = span(11400, 1000, 20000, 1600);
        g.recentLeft = 600, g.recentRight = 6600, g.missedLeft = 7000, g.missedRight = 11000, g.listTop = 600;
        g.accuracyChart = span(11400, 2000, 20000, 7600);
        g.timeChart = span(11400, 8000, 20000, 13600);
        g.recentLines = {2300, 3000, 5600};
        g.recentNumberRight = 2920, g.recentWordX = 3040, g.recentMarkX = 5660;
        g.missedCountRight = 480, g.missedNumberRight = 1170, g.missedWordX = 1290;
        g.missedLines = {550, 1250};
        g.charStep = 140, g.smallDy = 60;
        // origin.d less ten stepY is 400 on both devices (4800 − 4400 here, 3600 − 3200 on the
        // printer). That 400 is written out as the plot's upper edge where the axes and grid are
        // drawn, so a change here has to be carried there.
        g.origin = {800, 4800};
        g.plotWidth = 7000, g.plotHeight = 4400, g.stepX = 700, g.stepY = 440;
        g.arrowBack = 140, g.arrowHalf = 100, g.arrowTip = 540;
        g.xScale = 350, g.yScale = 220;
        g.accuracyTitle = {3000, 80}, g.countCaption = {3800, 5100}, g.zero = {500, 4800};
        g.hundred = {200, 300}, g.testCount = {7500, 4900}, g.percentUnit = {200, 40}, g.countUnit = {7800, 5200};
        g.accuracyCaptionD = {1800, 2400, 3000};
        g.leftCaptionX = 300;
        g.timeTitle = {2200, 80};
        g.timeCaptionD = {1600, 2000, 2400, 2800, 3200};
        g.rightCaptionX = 8000;
        g.rightCaptionD = {1800, 2400, 3000};
        g.rightZero = {7900, 4600}, g.questionScale = {7900, 300}, g.questionUnit = {7800, 40};
        g.blueLegend = {400, 1200}, g.greenLegend = {8200, 1200};
        return g;
    }();
    static const Geometry printer = [] {
        Geometry g{};
        g.dateLine = span(9600, 600, 16000, 900);
        g.nameBox = span(9600, 900, 16000, 1700);
        g.recentLeft = 600, g.recentRight = 5400, g.missedLeft = 5800, g.missedRight = 9200, g.listTop = 600;
        g.accuracyChart = span(9600, 2000, 16000, 6200);
        g.timeChart = span(9600, 6600, 16000, 10800);
        g.recentLines = {1600, 2100, 4500};
        g.recentNumberRight = 2040, g.recentWordX = 2140, g.recentMarkX = 4540;
        g.missedCountRight = 340, g.missedNumberRight = 860, g.missedWordX = 970;
        g.missedLines = {420, 930};
        g.charStep = 100, g.smallDy = 40;
        g.origin = {600, 3600};
        g.plotWidth = 5200, g.plotHeight = 3200, g.stepX = 520, g.stepY = 320;
        g.arrowBack = 100, g.arrowHalf = 60, g.arrowTip = 500;
        g.xScale = 260, g.yScale = 160;
        g.accuracyTitle = {2200, 80}, g.countCaption = {2800, 3800}, g.zero = {400, 3600};
        g.hundred = {200, 300}, g.testCount = {5500, 3700}, g.percentUnit = {200, 100}, g.countUnit = {5700, 3900};
        g.accuracyCaptionD = {1400, 1800, 2200};
        g.leftCaptionX = 200;
        g.timeTitle = {1700, 80};
        g.timeCaptionD = {1000, 1400, 1800, 2200, 2600};
        g.rightCaptionX = 6000;
        g.rightCaptionD = {1400, 1800, 2200};
        g.rightZero = {5900, 3500}, g.questionScale = {5900, 300}, g.questionUnit = {5700, 100};
        g.blueLegend = {300, 800}, g.greenLegend = {6100, 800};
        return g;
    }();
    return device == BlockDevice::Screen ? screen : printer;
}

// Appends steps to a list the caller owns and must keep alive, and turns the bounds of a cell into
// the width and fit of its text.
class StepList
{
public:
    explicit StepList(QList<BlockStep>& steps)
        : m_steps(steps)
    {
    }

    void text(
        int x, int d, const QString& text, BlockFont font, int width = 0, BlockStep::Fit fit = BlockStep::Fit::Cut)
    {
        BlockStep s;
        s.kind = BlockStep::Kind::Text;
        s.a = QPoint(x, d);
        s.text = text;
        s.font = font;
        // A cell with less room than the gap gives a negative width, which is stored as 0.
        s.width = std::max(0, width);
        s.fit = fit;
        m_steps.append(std::move(s));
    }
    // A text from x up to the cell's end at limit (less the gap).
    void cutText(int x, int d, const QString& text, BlockFont font, int limit)
    {
        this->text(x, d, text, font, limit - kCellGap - x, BlockStep::Fit::Cut);
    }
    // A number right-aligned at rightEdge, step twips a character; one too long for its cell
    // (whose left end is leftLimit) starts at the cell's start and is drawn narrower.
    void number(int rightEdge, int step, int leftLimit, int d, const QString& text, BlockFont font)
    {
        // Each character is taken to be step wide. In the screen's recent list the edge is 2920
        // and the cell starts at 2300: four characters of 140 fill 2360 to 2920 exactly, and a
        // fifth would start at 2220, so it is moved to 2360 and keeps a width of 560.
        int x = rightEdge - step * static_cast<int>(text.size());
        x = std::max(x, leftLimit + kCellGap);
        this->text(x, d, text, font, rightEdge - x, BlockStep::Fit::Narrow);
    }
    void line(int x1, int d1, int x2, int d2, BlockPen pen)
    {
        // The step is filled by position: kind, both points, an empty text, a font that a line has
        // no text for, and the pen.
        m_steps.append({BlockStep::Kind::Line, QPoint(x1, d1), QPoint(x2, d2), {}, BlockFont::Large, pen});
    }
    void rect(int l, int t, int r, int b, BlockPen pen)
    {
        m_steps.append({BlockStep::Kind::Rect, QPoint(l, t), QPoint(r, b), {}, BlockFont::Large, pen});
    }
    void dot(int x, int d, BlockPen pen)
    {
        m_steps.append({BlockStep::Kind::Dot, QPoint(x, d), QPoint(), {}, BlockFont::Large, pen});
    }

private:
    QList<BlockStep>& m_steps;
};

// One list's box: the title, the outline below the title row and the red dotted grid.
void listFrame(
    StepList& out, int left, int top, int right, int lh, const QString& title, const int* lines, int lineCount)
{
    // The title takes row 0 and the entries rows 1 to 34, so the box ends 35 line heights down.
    // That is kRows + 1: a change of kRows needs this 35 and the one in the column lines changed
    // with it.
    const int bottom = top + 35 * lh;
    out.text(left + 40, top + 40, title, BlockFont::Large);
    out.rect(left, top + lh, right, bottom, BlockPen::Outline);
    // Starts at 2 because the outline already draws the upper edge of row 1; it draws the lower
    // edge of row 34 too.
    for (int k = 2; k <= kRows; ++k)
        out.line(left, top + k * lh, right, top + k * lh, BlockPen::Grid);
    for (int i = 0; i < lineCount; ++i)
        out.line(left + lines[i], top + lh, left + lines[i], top + 35 * lh, BlockPen::Grid);
}

// The chart frame both charts share: outline, x axis, left y axis with its arrowhead and the
// horizontal grid; the caller adds the x arrowhead or the right axis and the vertical grid.
void chartFrame(StepList& out, const Geometry& g, const QRect& chart, int verticalLines)
{
    const int left = chart.left(), top = chart.top();
    // From here the places are absolute: the screen's accuracy chart has its origin at 11400 + 800
    // = 12200 and 2000 + 4800 = 6800.
    const int ox = left + g.origin.x, od = top + g.origin.d;
    out.rect(left, top, chart.right(), chart.bottom(), BlockPen::Outline);
    for (int k = 1; k <= 10; ++k)
        out.line(ox, od - g.stepY * k, ox + g.plotWidth, od - g.stepY * k, BlockPen::Grid);
    // Ten steps span the plot's width. The accuracy chart asks for all ten lines, the time chart
    // for nine, because its right axis stands where the tenth would be.
    for (int k = 1; k <= verticalLines; ++k)
        out.line(ox + g.stepX * k, od, ox + g.stepX * k, top + 400, BlockPen::Grid);
    out.line(ox, od, ox + g.plotWidth, od, BlockPen::Outline);
    out.line(ox, od, ox, top + 400, BlockPen::Outline);
    out.line(ox, top + 400, ox - g.arrowHalf, top + g.arrowTip, BlockPen::Outline);
    out.line(ox, top + 400, ox + g.arrowHalf, top + g.arrowTip, BlockPen::Outline);
}

// The division comes before the × 20 and drops its remainder, so dots fall on a raster of 20
// twips: position 333 on the screen gives 333 × 350 / 1000 = 116, thus 2320 right of the origin.
int dotX(const Geometry& g, int originX, const ChartPoint& p)
{
    return originX + (p.position * g.xScale / 1000) * 20;
}

// d of a value on a scale, in 64 bits: a duration near the 32-bit limit times the plot's
// scale does not fit 32 bits. A test whose clock was set back while it ran lasts less than
// nothing: it is drawn at 0, on the axis, and never below it in the next block.
int dotD(const Geometry& g, int originD, qint64 value, qint64 scale)
{
    // chartTimeScale gives 0 for a longest duration of −600 and less than 0 further down. Without
    // this test the division would meet a zero, or the clamp an upper bound below its lower one.
    if (scale <= 0)
        return originD;
    value = std::clamp<qint64>(value, 0, scale);
    // An accuracy of 855 on a scale of 1000 gives 855 × 220 / 1000 = 188 on the screen, so the dot
    // lies 3760 above the axis. After the clamp the result cannot exceed the plot's height, which
    // makes the cast to int lossless.
    return originD - static_cast<int>((value * g.yScale / scale) * 20);
}

// Pads with blanks on the left, so 7 takes four characters; a longer number stays whole.
QString number4(int n)
{
    return QString::number(n).rightJustified(4, u' ');
}

} // namespace

// The name keeps its size on both devices while the others shrink for the printer. Large and Base
// agree on the screen but part on the printer, 220 against 240, so one cannot replace the other.
BlockFontSpec blockFont(BlockFont font, BlockDevice device)
{
    const bool screen = device == BlockDevice::Screen;
    switch (font) {
    case BlockFont::Large:
        return {u"ＭＳ Ｐ明朝"_s, screen ? 320 : 220};
    case BlockFont::Small:
        return {u"ＭＳ 明朝"_s, screen ? 280 : 200};
    case BlockFont::Name:
        return {u"ＭＳ Ｐ明朝"_s, 400};
    case BlockFont::Base:
        return {u"ＭＳ Ｐ明朝"_s, screen ? 320 : 240};
    }
    return {};
}

int blockPenWidth(BlockPen pen, BlockDevice device)
{
    return pen == BlockPen::Outline && device == BlockDevice::Printer ? 20 : 1;
}

QString viewerFrameTitle(const UserProfile& learner)
{
    return u"レクスフォリオ ― 成績表示"_s + u"\u3000User："_s + learnerDisplayName(learner);
}

QString blockDateLine(const QDateTime& localTime)
{
    // Sunday stands first because dayOfWeek() % 7 turns its 7 into 0 and leaves 1 to 6 as they
    // are. An invalid date has day 0 and so stays inside the table as well.
    static constexpr std::array<char16_t, 7> kWeekdays = {u'日', u'月', u'火', u'水', u'木', u'金', u'土'};
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    // Qt counts Monday as 1 and Sunday as 7.
    const QChar weekday(kWeekdays[static_cast<std::size_t>(date.dayOfWeek() % 7)]);
    // The values put in are digits and one weekday character, never a percent sign, so a later
    // arg() cannot mistake an earlier value for a place to fill.
    return u"%1年%2月%3日(%4)\u3000%5:%6:%7"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(weekday)
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(time.second(), 2, 10, QChar(u'0'));
}

// Rounds up to a multiple of 600, which the axis label shows as ten minutes: 600 stays 600 and 601
// gives 1200. A duration of 0 also gives 600, because −1 / 600 truncates to 0, so a file without
// test time still has a usable axis.
qint64 chartTimeScale(int longestDuration)
{
    return ((qint64(longestDuration) - 1) / 600 + 1) * 600;
}

// Rounds up to a multiple of 100: 100 stays, 101 gives 200 and 0 gives 100. The result is 64 bits
// wide because rounding the largest int up gives 2147483700, which no longer fits one.
qint64 chartQuestionScale(int mostQuestions)
{
    return ((qint64(mostQuestions) - 1) / 100 + 1) * 100;
}

int chartTestCount(const QList<ChartPoint>& points, qsizetype first, qsizetype count)
{
    // A file without points, a start outside the list or a position of 0 or less gives 10. The
    // range is tested before at() is called, and the last test keeps the division below from a
    // zero.
    if (count <= 0 || first < 0 || first >= points.size() || points.at(first).position <= 0)
        return 10;
    // Takes the first point's position as the distance between tests on an axis of 1000: a first
    // point at 50 means 20 tests.
    return 1000 / points.at(first).position;
}

// Frames are appended before their contents, so texts and dots lie over the grid when the steps
// are drawn in list order. The file's ranges of records, missed words and points have to lie
// inside their lists, because the loops call at() on them without a further test.
QList<BlockStep> blockSteps(const ViewerResults& results, int fileIndex, const BlockContext& context)
{
    QList<BlockStep> steps;
    if (fileIndex < 0 || fileIndex >= results.files.size())
        return steps;
    const ViewerFileRange& file = results.files.at(fileIndex);
    const Geometry& g = geometry(context.device);
    // The lists' height follows the line height, 35 of them from listTop, while the charts keep
    // the fixed sizes in Geometry.
    const int lh = context.lineHeight;
    StepList out(steps);

    // Heading, date line and name box.
    out.cutText(200, 200, file.dictionaryName + u" のデータ"_s, BlockFont::Large, g.dateLine.right());
    out.cutText(g.dateLine.left() + 40, g.dateLine.top() + 40, blockDateLine(context.now), BlockFont::Large,
        g.dateLine.right());
    out.rect(g.nameBox.left(), g.nameBox.top(), g.nameBox.right(), g.nameBox.bottom(), BlockPen::NameBox);
    out.cutText(g.nameBox.left() + 40, g.nameBox.top() + 40,
        context.learner.grade + u"学年\u3000"_s + context.learner.className + u"組\u3000"_s
            + learnerDisplayName(context.learner),
        BlockFont::Name, g.nameBox.right());

    // Recent answers, newest first, from the record before the file's last (its end marker).
    listFrame(out, g.recentLeft, g.listTop, g.recentRight, lh, u"最近の成績"_s, g.recentLines.data(), 3);
    {
        const qsizetype first = file.firstRecord;
        ViewerDateFormatter dates; // one for all rows: the time zone is taken up once
        int row = 0;
        // With five records from index 10 the walk starts at 13, as 14 is the end marker, and goes
        // down to 10. With one record or none it starts below first and draws nothing. The index
        // is signed, so it can pass below 0 when first is 0.
        for (qsizetype i = first + file.recordCount - 2; i >= first && row < kRows; --i) {
            const ParsedRecord& r = results.recordEntries.at(i);
            // A marker met on the way uses up no row, so the list still fills with up to 34
            // answers.
            if (r.isMarker())
                continue;
            ++row;
            const int dk = g.listTop + row * lh;
            const int left = g.recentLeft;
            // The room is the first column less the gap and the left margin, 2300 − 60 − 40 = 2200
            // on the screen. The date is narrowed and not cut, so that its end stays readable.
            out.text(left + 40, dk + 40, dates.text(r.time), BlockFont::Large, g.recentLines[0] - kCellGap - 40,
                BlockStep::Fit::Narrow);
            out.number(left + g.recentNumberRight, g.charStep, left + g.recentLines[0], dk + g.smallDy,
                results.recordNumberText(i), BlockFont::Small);
            out.cutText(left + g.recentWordX, dk + 40, results.wordText(fileIndex, r.wordNumber), BlockFont::Large,
                left + g.recentLines[2]);
            out.cutText(
                left + g.recentMarkX, dk + g.smallDy, results.recordResultMark(i), BlockFont::Small, g.recentRight);
        }
    }

    // Most missed words, after the file's header entry.
    listFrame(out, g.missedLeft, g.listTop, g.missedRight, lh, u"間違いの多い単語"_s, g.missedLines.data(), 2);
    {
        // firstMissed points at the header entry: from 7 with a count of 3, entries 8 and 9 are
        // shown, and a count of 0 or 1 shows none. The entries keep the order they have in the
        // results, as nothing is sorted here.
        const qsizetype begin = file.firstMissed + 1;
        const qsizetype end = file.firstMissed + file.missedCount;
        int row = 0;
        for (qsizetype i = begin; i < end && row < kRows; ++i) {
            const MissedWordEntry& m = results.missedWords.at(i);
            ++row;
            const int dk = g.listTop + row * lh;
            const int left = g.missedLeft;
            // This cell starts at the list's own edge, which leaves 480 − 60 = 420 on the screen:
            // three characters fit at full width and a count of 1000 is narrowed.
            out.number(left + g.missedCountRight, g.charStep, left, dk + g.smallDy, QString::number(m.count),
                BlockFont::Small);
            out.number(left + g.missedNumberRight, g.charStep, left + g.missedLines[0], dk + g.smallDy,
                QString::number(m.wordNumber), BlockFont::Small);
            out.cutText(left + g.missedWordX, dk + 40, results.wordText(fileIndex, m.wordNumber), BlockFont::Large,
                g.missedRight);
        }
    }

    // Worked out once, because both charts print it at the end of their x axis.
    const int tests = chartTestCount(results.chartPoints, file.firstPoint, file.pointCount);
    // A file with no summary gets a default one, so its charts are still framed and labelled.
    const RecordFileSummary summary = fileIndex < results.summaries.size() ? results.summaries.at(fileIndex)
                                                                           : RecordFileSummary();

    // Accuracy chart.
    {
        const QRect& c = g.accuracyChart;
        const int left = c.left(), top = c.top();
        const int ox = left + g.origin.x, od = top + g.origin.d;
        chartFrame(out, g, c, 10);
        const int xEnd = ox + g.plotWidth;
        // This arrowhead is drawn here and not in chartFrame because the other chart's x axis ends
        // at a second y axis.
        out.line(xEnd, od, xEnd - g.arrowBack, od - g.arrowHalf, BlockPen::Outline);
        out.line(xEnd, od, xEnd - g.arrowBack, od + g.arrowHalf, BlockPen::Outline);
        out.text(left + g.accuracyTitle.x, top + g.accuracyTitle.d, u"１回あたりの正解率"_s, BlockFont::Large);
        out.text(left + g.countCaption.x, top + g.countCaption.d, u"テスト回数"_s, BlockFont::Large);
        // The upright caption is one text step per character, each with its own d. The caption and
        // its array of places in Geometry have to keep the same length, as the loop indexes both.
        const std::array<QString, 3> caption = {u"正"_s, u"解"_s, u"率"_s};
        for (std::size_t i = 0; i < caption.size(); ++i)
            out.text(left + g.leftCaptionX, top + g.accuracyCaptionD[i], caption[i], BlockFont::Large);
        out.text(left + g.zero.x, top + g.zero.d, u"0"_s, BlockFont::Large);
        out.text(left + g.hundred.x, top + g.hundred.d, u"100"_s, BlockFont::Large);
        out.text(left + g.testCount.x, top + g.testCount.d, number4(tests), BlockFont::Large);
        out.text(left + g.percentUnit.x, top + g.percentUnit.d, u"[％]"_s, BlockFont::Small);
        out.text(left + g.countUnit.x, top + g.countUnit.d, u"[回]"_s, BlockFont::Small);
        for (qsizetype i = file.firstPoint; i < file.firstPoint + file.pointCount; ++i) {
            const ChartPoint& p = results.chartPoints.at(i);
            // The scale is fixed at 1000, not taken from the best test: a full score lies 4400
            // above the axis on the screen, at the plot's upper edge beside the label 100.
            out.dot(dotX(g, ox, p), dotD(g, od, p.accuracyTenths, 1000), BlockPen::BlueDot);
        }
    }

    // Time and questions chart.
    {
        const QRect& c = g.timeChart;
        const int left = c.left(), top = c.top();
        const int ox = left + g.origin.x, od = top + g.origin.d;
        // Time and questions have separate scales, the left axis for one and the right for the
        // other. A longest test of 1500 gives a tmax of 1800, which the left axis labels as 30
        // minutes.
        const qint64 tmax = chartTimeScale(summary.longestDuration);
        const qint64 qmax = chartQuestionScale(summary.mostQuestions);
        chartFrame(out, g, c, 9);
        const int rx = ox + g.plotWidth;
        out.line(rx, od, rx, top + 400, BlockPen::Outline);
        out.line(rx, top + 400, rx - g.arrowHalf, top + g.arrowTip, BlockPen::Outline);
        out.line(rx, top + 400, rx + g.arrowHalf, top + g.arrowTip, BlockPen::Outline);
        out.text(left + g.timeTitle.x, top + g.timeTitle.d, u"１回あたりのテスト時間と問題数"_s, BlockFont::Large);
        out.text(left + g.countCaption.x, top + g.countCaption.d, u"テスト回数"_s, BlockFont::Large);
        const std::array<QString, 5> leftCaption = {u"テ"_s, u"ス"_s, u"ト"_s, u"時"_s, u"間"_s};
        for (std::size_t i = 0; i < leftCaption.size(); ++i)
            out.text(left + g.leftCaptionX, top + g.timeCaptionD[i], leftCaption[i], BlockFont::Large);
        out.text(left + g.zero.x, top + g.zero.d, u"0"_s, BlockFont::Large);
        // The scales' labels of the longest tests and the most questions are long numbers: they
        // stay left of the y axis and inside the chart.
        out.text(left + g.hundred.x, top + g.hundred.d, QString::number(tmax / 60), BlockFont::Large,
            g.origin.x - g.hundred.x - kCellGap, BlockStep::Fit::Narrow);
        const std::array<QString, 3> rightCaption = {u"問"_s, u"題"_s, u"数"_s};
        for (std::size_t i = 0; i < rightCaption.size(); ++i)
            out.text(left + g.rightCaptionX, top + g.rightCaptionD[i], rightCaption[i], BlockFont::Large);
        out.text(left + g.rightZero.x, top + g.rightZero.d, u"0"_s, BlockFont::Large);
        // The room reaches from the label to the chart's right edge: 20000 − 11400 − 7900 − 60 =
        // 640 on the screen.
        out.text(left + g.questionScale.x, top + g.questionScale.d, QString::number(qmax), BlockFont::Large,
            c.right() - c.left() - g.questionScale.x - kCellGap, BlockStep::Fit::Narrow);
        out.text(left + g.testCount.x, top + g.testCount.d, number4(tests), BlockFont::Large);
        // The place of the percent sign is used again for the minutes. Moving percentUnit,
        // countUnit, zero, hundred, testCount or countCaption therefore shifts both charts.
        out.text(left + g.percentUnit.x, top + g.percentUnit.d, u"[分]"_s, BlockFont::Small);
        out.text(left + g.countUnit.x, top + g.countUnit.d, u"[回]"_s, BlockFont::Small);
        out.text(left + g.questionUnit.x, top + g.questionUnit.d, u"[問]"_s, BlockFont::Small);
        // These two dots are the legend: blue above the left caption for the time, green above the
        // right one for the questions.
        out.dot(left + g.blueLegend.x, top + g.blueLegend.d, BlockPen::BlueDot);
        out.dot(left + g.greenLegend.x, top + g.greenLegend.d, BlockPen::GreenDot);
        for (qsizetype i = file.firstPoint; i < file.firstPoint + file.pointCount; ++i) {
            const ChartPoint& p = results.chartPoints.at(i);
            // A test's two dots share their x, so they stand on one vertical. A duration of 900
            // with a tmax of 1800 lies at half the plot's height; where both come out equal, the
            // green step follows the blue one in the list.
            const int x = dotX(g, ox, p);
            out.dot(x, dotD(g, od, p.duration, tmax), BlockPen::BlueDot);
            out.dot(x, dotD(g, od, p.questions, qmax), BlockPen::GreenDot);
        }
    }
    return steps;
}
