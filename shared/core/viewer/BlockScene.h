#pragma once

#include "core/learners/UserProfile.h"
#include "core/viewer/ViewerResults.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// What one block of the results viewer draws (one record file: heading, date line, name box,
// recent answers, most missed words and the two charts), as plain drawing steps in twips with
// y growing downwards from the block's top. The screen and the printer differ in positions and
// sizes only; a painter in the programs turns the steps into pixels.

enum class BlockDevice { Screen, Printer };

// The block's height and the page width on screen, in twips.
inline constexpr int kBlockWidthTwips = 20600;
inline constexpr int kBlockHeightTwips = 14000;
// The chart dots' diameter in twips.
inline constexpr int kBlockDotTwips = 120;

// Font roles; sizes are font heights in twips (fontHeight()).
enum class BlockFont {
    Large, // "ＭＳ Ｐ明朝" 320 [220]
    Small, // "ＭＳ 明朝" 280 [200], fixed pitch
    Name, // "ＭＳ Ｐ明朝" 400 on both devices
    Base, // "ＭＳ Ｐ明朝" 320 [240]: its height + 50 is the line height
};
struct BlockFontSpec
{
    QString family;
    int height = 0;
};
BlockFontSpec blockFont(BlockFont font, BlockDevice device);

// Pen roles.
enum class BlockPen {
    Outline, // black, width 1 [20]: the lists' grids and the chart frames and axes
    NameBox, // black, width 1
    Grid, // red, dotted, width 1
    BlueDot, // blue pen and blue fill
    GreenDot, // green pen and green fill
};
// The pen's width in twips; 1 stands for the thinnest line the device draws.
int blockPenWidth(BlockPen pen, BlockDevice device);

struct BlockStep
{
    enum class Kind {
        Text, // text with its top-left corner at a, opaque background
        Line, // from a to b
        Rect, // outlined rectangle from a to b, filled white
        Dot, // circle of 120 × 120 centred at a
    };

    // How a text wider than its cell is made to fit.
    enum class Fit {
        Cut, // cut at the cell's end, an ellipsis in place of what is left out
        Narrow, // drawn in a narrower face, all of it (numbers and times)
    };

    Kind kind = Kind::Text;
    QPoint a;
    QPoint b;
    QString text;
    BlockFont font = BlockFont::Large;
    BlockPen pen = BlockPen::Outline;
    // Text: how far it may reach to the right of a, in twips (the cell, less a gap to the next
    // line or element); 0 for a text that always fits.
    int width = 0;
    Fit fit = Fit::Cut;

    bool operator==(const BlockStep&) const = default;
};

// Everything a block needs beyond the lists.
struct BlockContext
{
    BlockDevice device = BlockDevice::Screen;
    int lineHeight = 0; // the base font's text height + 50
    QDateTime now; // for the date line
    UserProfile learner;
};

// The steps of block fileIndex (0-based) of results, in drawing order.
QList<BlockStep> blockSteps(const ViewerResults& results, int fileIndex, const BlockContext& context);

// "レクスフォリオ ― 成績表示" + "　User：" + the name.
QString viewerFrameTitle(const UserProfile& learner);
// "%04d年%02d月%02d日(%s)　%02d:%02d:%02d" with the weekday 日 … 土.
QString blockDateLine(const QDateTime& localTime);

// The charts' scales: the longest test raised to whole 10 minutes (600 for none), the most
// questions raised to whole hundreds (100 for none).
// 64 bits: the largest counts round up past the 32-bit range.
qint64 chartTimeScale(int longestDuration);
qint64 chartQuestionScale(int mostQuestions);
// The number of tests shown at the end of the x axis: 1000 / the first point's position (10 when
// the file has no point).
int chartTestCount(const QList<ChartPoint>& points, qsizetype first, qsizetype count);
