// Paints every picture of the suite and writes them into the folder given as the only argument.
// The outputs are committed, so the build never runs this; run it (target art_regenerate) after a change.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The output folder, set once by main before the first save; save puts the slash between it and
// the picture's name.
QString g_out;

// Writes one picture below g_out. The null format lets Qt choose the file type from the name's
// extension, and quality -1 means Qt's default for that type. A failure is printed and returned
// rather than ending the program, so main can go on with the other pictures.
bool save(const QImage& image, const QString& name, int quality = -1)
{
    const QString path = g_out + u'/' + name;
    // The name may contain a folder, as in "images/ring.png", and QImage::save does not create
    // folders. The result of mkpath is not checked, because a folder that could not be made shows
    // up as a failed save just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, nullptr, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// 96 dpi on every image, so that the font sizes below, given in pixels, mean pixels.
QImage canvas(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    // 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre, rounded to 3780.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // A new QImage holds uninitialised memory, so it has to be filled before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    return image;
}

// For pictures whose background must stay see-through. Opaque pictures call canvas with
// Format_RGB32 instead and paint over their whole area.
QImage transparent(int w, int h)
{
    return canvas(w, h, QImage::Format_ARGB32_Premultiplied);
}

// Fixed seed and raw engine output only: the distributions of <random> differ between libraries,
// and the same source should paint the same pixels everywhere.
class Dice
{
public:
    // The standard fixes the output sequence of mt19937 for a given seed, so equal seeds give
    // equal pictures as long as the draws are made in the same order.
    explicit Dice(unsigned seed)
        : m_engine(seed)
    {
    }
    // The engine gives 32-bit numbers and the divisor is 2^32, so the result runs from 0 up to but
    // not including 1; the largest is 4294967295 / 4294967296.
    double unit() { return double(m_engine()) / 4294967296.0; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::mt19937 m_engine;
};

// Takes the size in pixels and converts it to points: 12 pixels become 12 * 72 / 96 = 9 points,
// which on a 96 dpi canvas are 12 pixels again. On a scaled painter the size counts in the units
// of that painter's grid.
QFont pixelFont(const QString& family, double pixels, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pixels * 72.0 / 96.0); // pixel sizes here may be fractional
    font.setBold(bold);
    // Hinting would snap the glyphs to whole pixels, which distorts text this small and makes it
    // differ between the scaled sizes of one icon.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// ---------------------------------------------------------------- wallpaper

void paintCloud(QPainter& p, double cx, double cy, double s)
{
    // Offsets from the cloud's centre and a radius, in units that paintCloud multiplies by s.
    struct Puff
    {
        double x, y, r;
    };
    static constexpr Puff puffs[] = {
        {-60, 8, 26},
        {-30, -6, 34},
        {5, -18, 40},
        {42, -4, 32},
        {70, 8, 22},
        {-5, 10, 30},
        {30, 12, 26},
    };
    QPainterPath path;
    // The puffs overlap. Under the default odd-even rule the overlaps would become holes; the
    // winding rule keeps them filled.
    path.setFillRule(Qt::WindingFill);
    for (const Puff& puff : puffs)
        path.addEllipse(QPointF(cx + puff.x * s, cy + puff.y * s), puff.r * s * 1.25, puff.r * s);
    // Merges the puffs into one outline. The fill is translucent, so puffs drawn one by one would
    // show their overlaps as denser patches.
    path = path.simplified();
    // The gradient spans the cloud's height: at s = 1 the top puff reaches 18 + 40 = 58 above the
    // centre and the lowest one 10 + 30 = 40 below it. New puffs outside that range would just get
    // the end colours.
    QLinearGradient fill(0, cy - 60 * s, 0, cy + 40 * s);
    fill.setColorAt(0.0, QColor(255, 255, 255, 235));
    fill.setColorAt(0.7, QColor(246, 249, 253, 225));
    fill.setColorAt(1.0, QColor(214, 226, 240, 215));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Paints from back to front: sky, sun, clouds, gulls, island, sea, beach, then the small things on
// the sand. The order matters, because several shapes reach further than they should be seen and
// rely on a later one to cover the excess.
QImage wallpaper()
{
    constexpr int w = 1160;
    constexpr int h = 680;
    constexpr double horizon = 250;
    QImage image = canvas(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One generator serves the waves, the glitter and the sand in turn, so adding or removing a
    // draw in one of them changes everything random that is painted after it.
    Dice dice(20240718);

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(104, 166, 226));
    sky.setColorAt(0.55, QColor(160, 204, 240));
    sky.setColorAt(1.0, QColor(226, 240, 250));
    // One row more than the horizon needs, so that no unpainted line can show where the sky meets
    // the sea; the sea is painted over it later.
    p.fillRect(QRectF(0, 0, w, horizon + 1), sky);

    // The sun stands at x = 1160 * 0.80 = 928. The glitter on the water uses the same x, so the
    // two move together.
    const QPointF sun(w * 0.80, 92);
    QRadialGradient glow(sun, 190);
    glow.setColorAt(0.0, QColor(255, 252, 228, 200));
    glow.setColorAt(0.25, QColor(255, 248, 220, 110));
    // Same colour with zero alpha at the radius of the ellipse, so the glow fades out without a
    // visible rim.
    glow.setColorAt(1.0, QColor(255, 248, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 190, 190);
    QRadialGradient disk(sun, 34);
    disk.setColorAt(0.0, QColor(255, 254, 240));
    disk.setColorAt(0.8, QColor(255, 246, 205));
    disk.setColorAt(1.0, QColor(255, 236, 170));
    p.setBrush(disk);
    p.drawEllipse(sun, 34, 34);

    // Drawn after the sun so that a cloud can lie over its light: the glow begins at x = 928 - 190
    // = 738, and the last cloud is centred at 760.
    paintCloud(p, 190, 70, 1.0);
    paintCloud(p, 520, 130, 0.65);
    paintCloud(p, 1080, 175, 0.5);
    paintCloud(p, 760, 40, 0.45);

    // A few gulls far off, drawn as two shallow arcs each.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 85, 105, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& g : {QPointF(360, 60), QPointF(392, 78), QPointF(338, 92)}) {
        QPainterPath gull;
        // g is the point where the wings meet. The span is 16 pixels, and since a quadratic curve
        // rises only half as high as its control point, the wings arch 2.5 pixels.
        gull.moveTo(g + QPointF(-8, 0));
        gull.quadTo(g + QPointF(-4, -5), g);
        gull.quadTo(g + QPointF(4, -5), g + QPointF(8, 0));
        p.drawPath(gull);
    }

    // Hazy island on the left of the horizon.
    QPainterPath island;
    // Starts outside the left edge, so no end of the outline shows, and goes one pixel below the
    // horizon, where the sea covers its base.
    island.moveTo(-10, horizon + 1);
    island.cubicTo(40, horizon - 30, 110, horizon - 44, 170, horizon - 26);
    island.cubicTo(210, horizon - 16, 240, horizon - 20, 280, horizon - 8);
    island.lineTo(300, horizon + 1);
    island.closeSubpath();
    QLinearGradient hill(0, horizon - 44, 0, horizon);
    hill.setColorAt(0.0, QColor(128, 166, 178));
    hill.setColorAt(1.0, QColor(150, 186, 196));
    p.setPen(Qt::NoPen);
    p.setBrush(hill);
    p.drawPath(island);

    // The shoreline curves gently; everything below it is beach.
    auto shore = [](double x) { return 500 + 16 * std::sin(x / 190.0 + 0.4) + 7 * std::sin(x / 71.0); };

    // The shoreline stays between 500 - 23 = 477 and 500 + 23 = 523. The sea is filled down to
    // 540, below its lowest point, and the beach painted later cuts the water to shape. A
    // shoreline with larger swings would need a deeper fill.
    QLinearGradient sea(0, horizon, 0, 520);
    sea.setColorAt(0.0, QColor(52, 118, 176));
    sea.setColorAt(0.45, QColor(44, 140, 186));
    sea.setColorAt(0.85, QColor(76, 182, 198));
    sea.setColorAt(1.0, QColor(120, 206, 204));
    p.fillRect(QRectF(0, horizon, w, 540 - horizon), sea);

    // The band is 13 pixels high, from 3 above the horizon to 10 below, just like its gradient.
    // Both ends have zero alpha, so it softens the line between sky and sea without edges of its
    // own.
    QLinearGradient haze(0, horizon - 3, 0, horizon + 10);
    haze.setColorAt(0.0, QColor(235, 245, 250, 0));
    haze.setColorAt(0.35, QColor(235, 245, 250, 150));
    haze.setColorAt(1.0, QColor(235, 245, 250, 0));
    p.fillRect(QRectF(0, horizon - 3, w, 13), haze);

    // Waves: short crests, denser and thinner towards the horizon.
    constexpr int rows = 34;
    for (int r = 0; r < rows; ++r) {
        // Depth of the row: 1/34 for the farthest one and 1 for the nearest. Length, height, pen
        // width and opacity of the crests all grow with it.
        const double t = double(r + 1) / rows;
        // The power crowds the rows towards the horizon: t = 0.5 gives 0.31 of the way, about y =
        // 328, and t = 1 gives 256 + 235 = 491.
        const double y0 = horizon + 6 + (505 - horizon - 20) * std::pow(t, 1.7);
        const double len = 10 + 60 * t;
        // Shorter crests come in larger numbers: 42 in the farthest row, where len is about 11.8,
        // and 7 in the nearest, where it is 70.
        const int crests = int(w / (len * 2.3));
        for (int c = 0; c < crests; ++c) {
            // Starting as far left as -len lets a crest be cut by the left edge, so the waves do
            // not seem to begin there.
            const double x = dice.between(-len, w);
            const double y = y0 + dice.between(-3, 3) * t;
            // y grows downwards, so this drops crests less than 14 pixels above the shore or below
            // it. Both random draws are already made, so a change to the shoreline does not shift
            // the random sequence of the waves.
            if (y > shore(x) - 14)
                continue;
            const double amp = 1.2 + 3.0 * t;
            QPainterPath crest;
            crest.moveTo(x, y);
            crest.cubicTo(x + len * 0.3, y - amp, x + len * 0.6, y - amp, x + len, y);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(18, 70, 118, int(25 + 25 * t)), 0.8 + 1.4 * t, Qt::SolidLine, Qt::RoundCap));
            // The dark copy goes first and a little lower; the white crest on top of it leaves the
            // dark showing as the shaded side of the wave.
            p.drawPath(crest.translated(0, 1.2 + 1.5 * t));
            p.setPen(QPen(QColor(255, 255, 255, int(70 + 80 * t)), 0.7 + 1.3 * t, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(crest);
        }
    }

    // The sun's glitter on the water below it.
    for (int i = 0; i < 240; ++i) {
        const double t = dice.unit();
        // Squaring t gathers the glints near the horizon: t = 0.5 lands at 254 + 220 * 0.25 = 309,
        // not halfway down. The spread uses the same square, so the path of light widens towards
        // the viewer.
        const double y = horizon + 4 + (470 - horizon) * t * t;
        const double spread = 14 + 110 * t * t;
        // The second factor, between 0.4 and 1, pulls the glints towards the middle, so the path
        // is densest below the sun and thins out at its sides.
        const double x = sun.x() + dice.between(-spread, spread) * (0.4 + 0.6 * dice.unit());
        const double len = 3 + 18 * t * dice.unit();
        p.setPen(QPen(QColor(255, 250, 226, int(120 + 110 * (1 - t))), 1.0 + 1.2 * t, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - len / 2, y), QPointF(x + len / 2, y));
    }

    // A polygon whose top edge follows the shore in steps of 8 pixels. The width 1160 is a
    // multiple of 8, so the last step falls exactly on the right edge; with another width the edge
    // would need a point of its own.
    QPainterPath beach;
    beach.moveTo(0, shore(0));
    for (int x = 8; x <= w; x += 8)
        beach.lineTo(x, shore(x));
    beach.lineTo(w, h);
    beach.lineTo(0, h);
    beach.closeSubpath();

    QPainterPath wetEdge;
    wetEdge.moveTo(0, shore(0) - 10);
    // Runs 10 pixels above the shore with a ripple of 3, so it stays 7 to 13 pixels away and
    // cannot cross it.
    for (int x = 8; x <= w; x += 8)
        wetEdge.lineTo(x, shore(x) - 10 + 3 * std::sin(x / 37.0));
    wetEdge.lineTo(w, h);
    wetEdge.lineTo(0, h);
    wetEdge.closeSubpath();

    // Shallow water over the sand, then the wet strip, then dry sand.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 214, 206, 150));
    // This shape also covers all the sand; the beach drawn next hides that part and leaves only
    // the strip between the two edges.
    p.drawPath(wetEdge);
    QLinearGradient sand(0, 480, 0, h);
    // The darker tone changes to dry sand within the first 8 percent of the gradient, that is 16
    // pixels, from y = 480 to 496.
    sand.setColorAt(0.0, QColor(214, 196, 152));
    sand.setColorAt(0.08, QColor(236, 220, 178));
    sand.setColorAt(1.0, QColor(228, 206, 160));
    p.setBrush(sand);
    p.drawPath(beach);

    // Foam along the edge of the water.
    QPainterPath foam;
    foam.moveTo(0, shore(0) - 1);
    for (int x = 6; x <= w; x += 6)
        foam.lineTo(x, shore(x) - 1 + 1.5 * std::sin(x / 13.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 210), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(foam);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The same line again, 9 pixels higher, thinner and fainter: a second small wave on the
    // shallow water.
    p.drawPath(foam.translated(0, -9));

    // Grain of the sand.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5000; ++i) {
        const double x = dice.between(0, w);
        // The range begins above the shoreline's highest point, 477, so that grains can fall
        // anywhere on the beach; the test below drops those on the water or within 4 pixels of its
        // edge. The 5000 is therefore the number of tries, not of grains.
        const double y = dice.between(470, h);
        if (y < shore(x) + 4)
            continue;
        // Drawn only for grains that are kept, so changing the shoreline also changes the places
        // and colours of the grains that follow.
        const bool dark = dice.unit() < 0.6;
        p.setBrush(dark ? QColor(170, 140, 96, 45) : QColor(255, 250, 235, 70));
        p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }

    // A small starfish and two shells, low on the beach and away from the controls in the middle.
    auto star = [&p](QPointF c, double r, double turn) {
        // Ten corners 36 degrees apart, alternately at the full radius and at 0.42 of it, make
        // five arms. With x from the sine and y from the negative cosine, a turn of 0 points the
        // first arm straight up, and larger turns go clockwise.
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            const double a = turn + i * std::numbers::pi / 5;
            const double rr = (i % 2) ? r * 0.42 : r;
            const QPointF pt = c + QPointF(std::sin(a) * rr, -std::cos(a) * rr);
            // The first corner has to open the path; a lineTo there would draw a line from the
            // origin.
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        path.closeSubpath();
        p.setPen(QPen(QColor(196, 108, 70), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(236, 146, 96));
        p.drawPath(path);
    };
    star(QPointF(1090, 640), 15, 0.3);
    auto shell = [&p](QPointF c, double r, double turn) {
        // Saved and restored, because the shift and the rotation would otherwise add up from one
        // shell to the next.
        p.save();
        p.translate(c);
        p.rotate(turn);
        QPainterPath fan;
        fan.moveTo(0, r * 0.5);
        // arcTo takes degrees, counted anticlockwise from three o'clock, so this goes clockwise
        // over the top from 200 to -20. It also joins the hinge point to the start of the arc, and
        // closeSubpath draws the other side.
        fan.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 200, -220);
        fan.closeSubpath();
        p.setPen(QPen(QColor(190, 160, 140), 1.0));
        p.setBrush(QColor(250, 232, 222));
        p.drawPath(fan);
        // Five ribs fan out from the hinge at -1, -0.5, 0, 0.5 and 1 radian from the vertical and
        // stop at 0.9 of the radius, short of the rim.
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(0, r * 0.5), QPointF(std::sin(i * 0.5) * r * 0.9, -std::cos(i * 0.5) * r * 0.9));
        p.restore();
    };
    shell(QPointF(60, 650), 10, -15);
    shell(QPointF(1030, 662), 7, 20);

    return image;
}

// ---------------------------------------------------------------- "話す" button

enum class ButtonState { Normal, Pressed, Focused, Disabled };

// Paints one state of the button. The four states share frame, speaker and label; the switch
// changes only colours, and the focus ring and the pressed offset are added around it.
QImage speakButton(ButtonState state)
{
    QImage image = canvas(48, 24, QImage::Format_RGB32);
    // The image has no alpha, so this grey is what shows outside the rounded corners.
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The half-pixel inset puts the middle of a one-pixel pen on the middle of the outermost
    // pixels, so the border is sharp and is not cut off at the edge.
    const QRectF frame(0.5, 0.5, 47, 23);
    QLinearGradient face(0, 0, 0, 24);
    // The colours set here are those of the normal button; a state changes only the ones in which
    // it differs.
    QColor border(122, 138, 166);
    QColor ink(34, 78, 150);
    QColor text(28, 36, 56);
    switch (state) {
    case ButtonState::Normal:
    case ButtonState::Focused:
        face.setColorAt(0.0, QColor(255, 255, 255));
        face.setColorAt(0.5, QColor(240, 245, 251));
        face.setColorAt(1.0, QColor(214, 225, 240));
        break;
    case ButtonState::Pressed:
        // The shading is turned round, dark above and light below, which makes the face look sunk.
        face.setColorAt(0.0, QColor(190, 204, 226));
        face.setColorAt(1.0, QColor(222, 230, 243));
        border = QColor(86, 104, 138);
        break;
    case ButtonState::Disabled:
        face.setColorAt(0.0, QColor(244, 244, 244));
        face.setColorAt(1.0, QColor(232, 232, 232));
        border = QColor(184, 184, 184);
        ink = QColor(168, 168, 168);
        text = QColor(160, 160, 160);
        break;
    }
    if (state == ButtonState::Focused)
        border = QColor(46, 112, 214);
    p.setPen(QPen(border, state == ButtonState::Focused ? 1.6 : 1.0));
    p.setBrush(face);
    p.drawRoundedRect(frame, 3.5, 3.5);
    if (state == ButtonState::Focused) {
        p.setPen(QPen(QColor(150, 190, 245), 1.0));
        p.setBrush(Qt::NoBrush);
        // The inner ring is 1.6 units inside the frame, with smaller corners so that it runs
        // parallel to the border.
        p.drawRoundedRect(frame.adjusted(1.6, 1.6, -1.6, -1.6), 2.5, 2.5);
    }

    // The pressed face moves its content down and right by one pixel, as a pushed button does.
    if (state == ButtonState::Pressed)
        p.translate(1, 1);

    QPainterPath speaker;
    speaker.moveTo(5, 9.5);
    speaker.lineTo(8, 9.5);
    speaker.lineTo(12, 5.5);
    speaker.lineTo(12, 18.5);
    speaker.lineTo(8, 14.5);
    speaker.lineTo(5, 14.5);
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree. Starting at -50 and sweeping 100 gives an arc
    // centred on three o'clock, so both sound waves open to the right.
    p.drawArc(QRectF(9.5, 8.5, 7, 7), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8, 5.5, 13, 13), -50 * 16, 100 * 16);

    // If this font is not installed, Qt silently takes another one and the label comes out
    // different, so the machine that makes the pictures needs it.
    p.setFont(pixelFont(u"IPAPGothic"_s, 12, true));
    p.setPen(text);
    p.drawText(QRectF(21, 0, 25, 23), Qt::AlignCenter, u"話す"_s);
    return image;
}

// ---------------------------------------------------------------- answer marks

QImage ring()
{
    QImage image = transparent(128, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A pen 15 wide on a radius of 50 covers the radii 42.5 to 57.5, which leaves 6.5 pixels free
    // to the edge of the picture.
    p.setPen(QPen(QColor(222, 40, 48), 15));
    p.drawEllipse(QPointF(64, 64), 50, 50);
    // A lighter inner stroke gives the ring a little body without looking glossy.
    p.setPen(QPen(QColor(240, 90, 90, 120), 3));
    // Covers the radii 45.5 to 48.5, entirely within the red band, so the outline of the ring does
    // not change.
    p.drawEllipse(QPointF(64, 64), 47, 47);
    return image;
}

// Paints one strip of plaster, turned by angle about the middle of the 128-pixel picture.
// Everything is given relative to that middle, and the painter is restored at the end so that the
// next strip starts from an unturned grid.
void paintPlaster(QPainter& p, double angle)
{
    p.save();
    // The shift must come before the rotation; the other way round, the middle itself would swing
    // about the top left corner.
    p.translate(64, 64);
    p.rotate(angle);
    // 116 by 30, so the corner radius of 15 used below is half the height and makes the ends fully
    // round.
    const QRectF strip(-58, -15, 116, 30);

    p.setPen(Qt::NoPen);
    // A faint copy, slightly offset, serves as the shadow. It has to be drawn before the strip,
    // which covers all but its edge.
    p.setBrush(QColor(90, 60, 30, 40));
    p.drawRoundedRect(strip.translated(1.5, 2), 15, 15);

    p.setPen(QPen(QColor(188, 136, 92), 1.4));
    p.setBrush(QColor(238, 194, 148));
    p.drawRoundedRect(strip, 15, 15);

    p.setPen(QPen(QColor(214, 176, 136), 1.0));
    p.setBrush(QColor(251, 236, 214));
    p.drawRoundedRect(QRectF(-17, -11, 34, 22), 3, 3);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(204, 150, 104));
    for (double side : {-1.0, 1.0}) {
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 3; ++row) {
                const double x = side * (24 + col * 7.5);
                // Every second column is moved down by half a row. Its holes would lie at -3.5,
                // 3.5 and 10.5, and the test below drops the last as too near the edge. The
                // columns thus hold 3, 2, 3 and 2 holes, ten on either side of the pad.
                const double y = -7 + row * 7 + ((col % 2) ? 3.5 : 0);
                if (std::abs(y) < 10 && std::abs(x) < 52)
                    p.drawEllipse(QPointF(x, y), 1.2, 1.2);
            }
        }
    }
    p.restore();
}

QImage plaster()
{
    QImage image = transparent(128, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintPlaster(p, 45);
    // The second strip covers the first where they cross, so the only pad seen whole is its own.
    paintPlaster(p, -45);
    return image;
}

// ---------------------------------------------------------------- registration background

QImage registrationBackground()
{
    constexpr int w = 650;
    constexpr int h = 520;
    QImage image = canvas(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Ends at x = 195 at the bottom, so the tint runs slightly aslant instead of straight down.
    QLinearGradient base(0, 0, w * 0.3, h);
    base.setColorAt(0.0, QColor(255, 247, 250));
    base.setColorAt(0.6, QColor(253, 241, 246));
    base.setColorAt(1.0, QColor(248, 236, 246));
    p.fillRect(image.rect(), base);

    // Soft bubbles only near the edges; the middle, where the fields are, stays plain.
    struct Bubble
    {
        double x, y, r;
        QColor c;
    };
    // Position, radius and colour. Several circles reach beyond the 650 by 520 picture and are cut
    // by its edges on purpose; a new one should keep clear of the middle.
    const Bubble bubbles[] = {
        {610, 40, 90, QColor(250, 200, 220, 95)},
        {540, 10, 46, QColor(255, 224, 190, 95)},
        {640, 150, 40, QColor(220, 205, 245, 95)},
        {30, 500, 110, QColor(250, 200, 220, 95)},
        {140, 520, 50, QColor(220, 205, 245, 95)},
        {10, 400, 36, QColor(255, 224, 190, 95)},
        {590, 500, 30, QColor(210, 230, 250, 95)},
        {40, 30, 24, QColor(210, 230, 250, 95)},
    };
    p.setPen(Qt::NoPen);
    for (const Bubble& b : bubbles) {
        QRadialGradient g(QPointF(b.x, b.y), b.r);
        QColor inner = b.c;
        // The centre has half the opacity, 95 / 2 = 47, and the full value comes at 85 percent of
        // the radius. A bubble is thus strongest near its rim, from where it fades to nothing.
        inner.setAlpha(b.c.alpha() / 2);
        g.setColorAt(0.0, inner);
        g.setColorAt(0.85, b.c);
        g.setColorAt(1.0, QColor(b.c.red(), b.c.green(), b.c.blue(), 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(b.x, b.y), b.r, b.r);
    }

    // Two thin ribbons along the bottom.
    for (int i = 0; i < 2; ++i) {
        QPainterPath ribbon;
        const double y = 470 + i * 16;
        // Begins and ends 10 pixels outside the picture, which is 650 wide, so that the round ends
        // of the ribbons are not seen.
        ribbon.moveTo(-10, y);
        ribbon.cubicTo(180, y - 40, 420, y + 34, 660, y - 18);
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(i ? QColor(226, 196, 236, 140) : QColor(244, 180, 206, 140), 6 - 2 * i, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(ribbon);
    }

    // Faint dots all over, so the surface reads as paper rather than a flat fill.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 170, 200, 28));
    // The integer division y / 24 numbers the rows: y = 12 is row 0 and starts at x = 12, y = 36
    // is row 1 and starts at 24. Neighbouring rows are thus offset by half a step.
    for (int y = 12; y < h; y += 24)
        for (int x = (y / 24 % 2) ? 24 : 12; x < w; x += 24)
            p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    return image;
}

// ---------------------------------------------------------------- toolbar icons

using Painter16 = std::function<void(QPainter&)>;

// Icons are drawn on a 16-unit grid and scaled, so the 24-pixel set is the same drawing.
QImage icon(int size, const Painter16& paint)
{
    // The painter given to paint is new, so no pen, brush or font carries over from another icon
    // and the drawing has to set its own. Pen widths scale along with the shapes: at 24 pixels the
    // factor is 1.5, and a line of width 1 becomes 1.5 pixels.
    QImage image = transparent(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    return image;
}

// Shared by the toolbar icons and the pictures of the search list, so a change here recolours
// both.
const QColor kOutline(52, 62, 82);
const QColor kBlue(38, 108, 200);

// Text with a light rim, so that it reads on the dark toolbars of the black look as well as on
// the light ones.
void rimmedText(QPainter& p, const QRectF& rect, const QString& text, const QColor& color)
{
    // The text is drawn four times in the rim colour, moved 0.8 units left, right, up and down,
    // and then once in its own colour on top. It uses the painter's current font, so the caller
    // has to set that first.
    p.setPen(QColor(255, 255, 255, 230));
    for (const QPointF d : {QPointF(-0.8, 0), QPointF(0.8, 0), QPointF(0, -0.8), QPointF(0, 0.8)})
        p.drawText(rect.translated(d), Qt::AlignCenter, text);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, text);
}

void sortIcon(QPainter& p, const QString& top, const QString& bottom)
{
    QPainterPath head;
    head.moveTo(0.3, 9.5);
    head.lineTo(6.7, 9.5);
    head.lineTo(3.5, 14.8);
    head.closeSubpath();
    // The arrow's light rim first, then the arrow.
    const QColor rim(255, 255, 255, 230);
    // The rim is the same arrow with a pen 3.2 wide. The blue shaft of 1.6 on top leaves 0.8 of it
    // showing on both sides, and the pen also widens the outline of the head.
    p.setPen(QPen(rim, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 10.5));
    p.setBrush(rim);
    p.drawPath(head);
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 10.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
    // Set once for both characters, since rimmedText leaves the font alone. They stand one above
    // the other to the right of the arrow, so swapping them is all that reverses the order shown.
    p.setFont(pixelFont(u"DejaVu Sans"_s, 7.6, true));
    rimmedText(p, QRectF(7, -0.5, 9, 8), top, kOutline);
    rimmedText(p, QRectF(7, 7.5, 9, 8), bottom, QColor(196, 60, 50));
}

// The two random orders are told apart by the face of the die: one red pip, or two.
void dieIcon(QPainter& p, int face)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.6, 2.6);
    p.setPen(Qt::NoPen);
    // Any face other than 1 is drawn with two pips.
    if (face == 1) {
        p.setBrush(QColor(214, 40, 40));
        p.drawEllipse(QPointF(8, 8), 2.4, 2.4);
    } else {
        p.setBrush(kOutline);
        p.drawEllipse(QPointF(5, 5), 1.6, 1.6);
        p.drawEllipse(QPointF(11, 11), 1.6, 1.6);
    }
}

void barsIcon(QPainter& p, bool highFirst)
{
    const double heights[] = {13, 10, 7, 4};
    const QColor warm(222, 88, 52);
    const QColor cool(46, 140, 190);
    for (int i = 0; i < 4; ++i) {
        // Both directions use the one table, read forwards or backwards, so the two icons stay
        // mirror images.
        const double hgt = highFirst ? heights[i] : heights[3 - i];
        QColor c = highFirst ? warm : cool;
        // The tallest bar keeps the plain colour and lower ones get lighter in steps of 12
        // percent, up to 136 for the lowest. The index turns round together with the heights, so a
        // bar has the same shade factor in both icons.
        c = c.lighter(100 + (highFirst ? i : 3 - i) * 12);
        p.setPen(QPen(c.darker(130), 0.8));
        p.setBrush(c);
        // y grows downwards, so a bar standing on the line y = 15 has its top at 15 - hgt.
        p.drawRect(QRectF(0.9 + i * 3.7, 15 - hgt, 3.0, hgt));
    }
}

// head is the centre of the head, and everything else is measured from it. At scale 1 the
// shoulders are 10 units wide and end 3.6 + 7 = 10.6 units below that point, which a caller must
// fit into the 16-unit grid.
void personShape(QPainter& p, QPointF head, double scale, const QColor& color)
{
    p.setPen(QPen(color.darker(140), 0.8));
    p.setBrush(color);
    p.drawEllipse(head, 2.8 * scale, 2.8 * scale);
    QPainterPath body;
    const QPointF b = head + QPointF(0, 3.6 * scale);
    body.moveTo(b.x() - 5 * scale, b.y() + 7 * scale);
    body.cubicTo(b.x() - 5 * scale, b.y(), b.x() + 5 * scale, b.y(), b.x() + 5 * scale, b.y() + 7 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// Leaves its own pen and brush set on the painter, so whatever is drawn after a sheet has to
// choose its colours again.
void sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(110, 120, 140), 0.9));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(r);
}

// A drawing and the number that main puts into the names of its two files. The number must be
// unique in the list, or the later icon overwrites the files of the earlier one.
struct ToolbarIcon
{
    int command;
    Painter16 paint;
};

// Builds the list of drawings; nothing is painted until icon calls them. The drawings capture
// nothing, so one can be run repeatedly, once for each size. The order of the entries does not
// affect the files.
std::vector<ToolbarIcon> toolbarIcons()
{
    std::vector<ToolbarIcon> icons;
    icons.push_back({32777, [](QPainter& p) { sortIcon(p, u"1"_s, u"9"_s); }});
    icons.push_back({32778, [](QPainter& p) { sortIcon(p, u"9"_s, u"1"_s); }});
    icons.push_back({32779, [](QPainter& p) { sortIcon(p, u"A"_s, u"Z"_s); }});
    icons.push_back({32780, [](QPainter& p) { sortIcon(p, u"Z"_s, u"A"_s); }});
    icons.push_back({32789, [](QPainter& p) { dieIcon(p, 1); }});
    icons.push_back({32790, [](QPainter& p) { dieIcon(p, 2); }});
    icons.push_back({32834, [](QPainter& p) { // review: the words about to be forgotten come round again
                         // A falling forgetting curve on a card, and the arrow that brings the word back.
                         sheet(p, QRectF(0.5, 2.5, 11, 11));
                         p.setPen(QPen(QColor(214, 60, 44), 1.3, Qt::SolidLine, Qt::RoundCap));
                         p.setBrush(Qt::NoBrush);
                         QPainterPath curve;
                         curve.moveTo(2, 4.5);
                         curve.cubicTo(3.5, 9.5, 6.5, 11, 10.5, 11.5);
                         p.drawPath(curve);
                         const QColor rim(255, 255, 255, 230);
                         p.setPen(QPen(rim, 3.0, Qt::SolidLine, Qt::RoundCap));
                         // The arc starts at 200 degrees, about (7.4, 6.2), and runs clockwise
                         // over the top to the lower right. The arrowhead drawn afterwards sits on
                         // that starting point, so moving the circle means moving the head as
                         // well.
                         p.drawArc(QRectF(7.2, 0.8, 8, 8), 200 * 16, -250 * 16);
                         p.setPen(QPen(kBlue, 1.5, Qt::SolidLine, Qt::RoundCap));
                         p.drawArc(QRectF(7.2, 0.8, 8, 8), 200 * 16, -250 * 16);
                         QPainterPath head;
                         head.moveTo(5.6, 4.4);
                         head.lineTo(9.4, 4.4);
                         head.lineTo(7.5, 7.6);
                         head.closeSubpath();
                         p.setPen(Qt::NoPen);
                         p.setBrush(kBlue);
                         p.drawPath(head);
                     }});
    icons.push_back({32830, [](QPainter& p) { barsIcon(p, true); }});
    icons.push_back({32832, [](QPainter& p) { barsIcon(p, false); }});
    icons.push_back({32781, [](QPainter& p) { // word search
                         // The handle comes first, so that the lens and its outline cover the end
                         // where they meet.
                         p.setPen(QPen(QColor(120, 78, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
                         p.drawLine(QPointF(10.2, 10.2), QPointF(14.6, 14.6));
                         p.setPen(QPen(kOutline, 1.5));
                         p.setBrush(QColor(200, 228, 250, 220));
                         p.drawEllipse(QPointF(6.3, 6.3), 4.7, 4.7);
                         p.setPen(QPen(QColor(255, 255, 255, 230), 1.1, Qt::SolidLine, Qt::RoundCap));
                         p.setBrush(Qt::NoBrush);
                         // A short arc from 100 to 170 degrees, in the upper left of the lens, as
                         // a reflection.
                         p.drawArc(QRectF(3.4, 3.4, 5.8, 5.8), 100 * 16, 70 * 16);
                     }});
    icons.push_back({32791, [](QPainter& p) { // results
                         // A marked answer sheet: a few lines and the red ring of a right answer.
                         sheet(p, QRectF(2.5, 0.5, 11, 15));
                         p.setPen(QPen(QColor(150, 160, 176), 1.0));
                         for (double y : {3.5, 5.5, 7.5})
                             p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
                         p.setPen(QPen(QColor(214, 40, 40), 1.3));
                         p.setBrush(Qt::NoBrush);
                         p.drawEllipse(QPointF(8, 11.5), 2.7, 2.7);
                     }});
    icons.push_back({32793, [](QPainter& p) { // results with charts
                         p.setPen(QPen(kOutline, 1.0));
                         p.drawLine(QPointF(1.5, 0.5), QPointF(1.5, 14.5));
                         p.drawLine(QPointF(1.5, 14.5), QPointF(15.5, 14.5));
                         const double bars[] = {5, 8, 6, 11};
                         for (int i = 0; i < 4; ++i) {
                             p.setPen(QPen(QColor(40, 130, 80), 0.8));
                             p.setBrush(QColor(90, 186, 120));
                             // All the bars stand on y = 14, just above the axis at 14.5, whatever
                             // their height.
                             p.drawRect(QRectF(3 + i * 3.2, 14 - bars[i], 2.3, bars[i]));
                         }
                         p.setPen(QPen(QColor(214, 52, 44), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                         p.setBrush(Qt::NoBrush);
                         // Placed by hand and not computed from the bars, so the line has to be
                         // adjusted separately when they change. The count passed to drawPolyline
                         // must match the number of points.
                         const QPointF line[] = {{3.5, 8}, {7, 5.5}, {10, 6.5}, {14.5, 1.5}};
                         p.drawPolyline(line, 4);
                     }});
    icons.push_back({32798, [](QPainter& p) { // register or update a learner
                         personShape(p, QPointF(6, 4), 1.0, QColor(74, 128, 196));
                         // The light outline separates the badge from the figure it partly covers.
                         p.setPen(QPen(QColor(255, 255, 255), 0.8));
                         p.setBrush(QColor(52, 168, 84));
                         p.drawEllipse(QPointF(12.2, 12.2), 3.6, 3.6);
                         p.setPen(QPen(QColor(255, 255, 255), 1.4, Qt::SolidLine, Qt::RoundCap));
                         p.drawLine(QPointF(12.2, 10.2), QPointF(12.2, 14.2));
                         p.drawLine(QPointF(10.2, 12.2), QPointF(14.2, 12.2));
                     }});
    // One drawing for two commands: both numbers get files of their own with the same picture. The
    // paler figure is drawn first and so stands behind the other.
    const Painter16 chooseLearner = [](QPainter& p) {
        personShape(p, QPointF(10.5, 4), 0.9, QColor(150, 170, 196));
        personShape(p, QPointF(6, 5.2), 1.0, QColor(74, 128, 196));
    };
    icons.push_back({32796, chooseLearner});
    icons.push_back({32774, chooseLearner});
    icons.push_back({32801, [](QPainter& p) { // options
                         QPainterPath gear;
                         constexpr int teeth = 8;
                         for (int i = 0; i < teeth * 4; ++i) {
                             // Four points to a tooth, 32 in all and 11.25 degrees apart. The half
                             // step puts points 0 and 1 at -5.6 and 5.6 degrees, so the first
                             // tooth is centred on three o'clock.
                             const double a = (i - 0.5) * std::numbers::pi * 2 / (teeth * 4);
                             // The first two points of a tooth lie on the outer radius and the
                             // other two on the inner one, which gives the flat tips and gaps.
                             const double r = (i % 4 < 2) ? 7.3 : 5.2;
                             const QPointF pt(8 + std::cos(a) * r, 8 + std::sin(a) * r);
                             i ? gear.lineTo(pt) : gear.moveTo(pt);
                         }
                         gear.closeSubpath();
                         gear.addEllipse(QPointF(8, 8), 2.2, 2.2);
                         // With the odd-even rule the small circle inside the outline becomes a
                         // hole, through which the toolbar shows.
                         gear.setFillRule(Qt::OddEvenFill);
                         p.setPen(QPen(QColor(70, 78, 92), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
                         p.setBrush(QColor(150, 160, 176));
                         p.drawPath(gear);
                     }});
    icons.push_back({32784, [](QPainter& p) { // test mode: a stopwatch
                         p.setPen(Qt::NoPen);
                         p.setBrush(kOutline);
                         p.drawRect(QRectF(6.5, 0.3, 3, 2));
                         p.drawRect(QRectF(7.4, 1.8, 1.2, 1.6));
                         p.setPen(QPen(kOutline, 1.4));
                         p.setBrush(QColor(255, 255, 255));
                         p.drawEllipse(QPointF(8, 9.4), 6, 6);
                         p.setPen(QPen(QColor(150, 160, 176), 0.8));
                         // Steps of three hours give only four marks, at 12, 3, 6 and 9 o'clock;
                         // all twelve would run together at this size.
                         for (int i = 0; i < 12; i += 3) {
                             const double a = i * std::numbers::pi / 6;
                             p.drawLine(QPointF(8 + std::sin(a) * 4.2, 9.4 - std::cos(a) * 4.2),
                                 QPointF(8 + std::sin(a) * 5.0, 9.4 - std::cos(a) * 5.0));
                         }
                         p.setPen(QPen(QColor(214, 48, 48), 1.3, Qt::SolidLine, Qt::RoundCap));
                         p.drawLine(QPointF(8, 9.4), QPointF(10.6, 6.2));
                         p.setPen(Qt::NoPen);
                         p.setBrush(kOutline);
                         // Painted last, to cover the end of the hand at the centre of the dial.
                         p.drawEllipse(QPointF(8, 9.4), 0.9, 0.9);
                     }});
    icons.push_back({32786, [](QPainter& p) { // buzzer: a bell
                         QPainterPath bell;
                         bell.moveTo(2, 12.5);
                         bell.cubicTo(4, 11, 3.5, 8, 4, 6.5);
                         bell.cubicTo(4.6, 3, 11.4, 3, 12, 6.5);
                         bell.cubicTo(12.5, 8, 12, 11, 14, 12.5);
                         bell.closeSubpath();
                         p.setPen(QPen(QColor(150, 106, 20), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                         QLinearGradient gold(3, 0, 13, 0);
                         gold.setColorAt(0.0, QColor(255, 222, 110));
                         gold.setColorAt(1.0, QColor(228, 168, 36));
                         p.setBrush(gold);
                         p.drawPath(bell);
                         // The knob still uses the gold brush of the bell; only the clapper below
                         // changes to the dark one.
                         p.drawEllipse(QPointF(8, 2.4), 1.1, 1.1);
                         p.setBrush(QColor(150, 106, 20));
                         p.drawEllipse(QPointF(8, 13.8), 1.7, 1.7);
                     }});
    icons.push_back({57607, [](QPainter& p) { // print
                         // The upper paper is drawn before the printer's body and the lower one
                         // after it, so one seems to go in behind and the other to come out in
                         // front.
                         sheet(p, QRectF(4.5, 0.5, 7, 6));
                         p.setPen(QPen(kOutline, 0.9));
                         QLinearGradient body(0, 6, 0, 12);
                         body.setColorAt(0.0, QColor(200, 206, 216));
                         body.setColorAt(1.0, QColor(150, 158, 172));
                         p.setBrush(body);
                         p.drawRoundedRect(QRectF(0.8, 5.5, 14.4, 6.5), 1.5, 1.5);
                         sheet(p, QRectF(4.5, 9.5, 7, 6));
                         p.setPen(QPen(QColor(150, 160, 176), 0.8));
                         p.drawLine(QPointF(6, 11.8), QPointF(10, 11.8));
                         p.drawLine(QPointF(6, 13.6), QPointF(10, 13.6));
                         p.setPen(Qt::NoPen);
                         p.setBrush(QColor(60, 200, 90));
                         p.drawEllipse(QPointF(13, 7.6), 0.9, 0.9);
                     }});
    icons.push_back({57664, [](QPainter& p) { // about
                         // The light centre of the gradient is up and to the left of the disc's
                         // own centre, which makes the disc look like a ball.
                         QRadialGradient ball(QPointF(6, 5), 9);
                         ball.setColorAt(0.0, QColor(110, 170, 240));
                         ball.setColorAt(1.0, QColor(30, 92, 184));
                         p.setPen(QPen(QColor(24, 70, 140), 0.8));
                         p.setBrush(ball);
                         p.drawEllipse(QPointF(8, 8), 7.3, 7.3);
                         p.setFont(pixelFont(u"DejaVu Sans"_s, 11, true));
                         p.setPen(QColor(255, 255, 255));
                         p.drawText(QRectF(0, 0.3, 16, 16), Qt::AlignCenter, u"?"_s);
                     }});
    icons.push_back({32772, [](QPainter& p) { // the viewer's list of record files, where broken ones are removed
                         // The rear sheet goes first. The badge has the place and size of the one
                         // on the learner icon, and its colour and the cross tell them apart.
                         sheet(p, QRectF(4.5, 0.5, 10, 12));
                         sheet(p, QRectF(1.5, 2.5, 10, 12));
                         p.setPen(QPen(QColor(150, 160, 176), 0.8));
                         for (double y : {5.5, 8.0, 10.5})
                             p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
                         p.setPen(QPen(QColor(255, 255, 255), 0.8));
                         p.setBrush(QColor(214, 48, 48));
                         p.drawEllipse(QPointF(12.2, 12.2), 3.6, 3.6);
                         p.setPen(QPen(QColor(255, 255, 255), 1.3, Qt::SolidLine, Qt::RoundCap));
                         p.drawLine(QPointF(10.8, 10.8), QPointF(13.6, 13.6));
                         p.drawLine(QPointF(13.6, 10.8), QPointF(10.8, 13.6));
                     }});
    return icons;
}

// ---------------------------------------------------------------- application icons

QImage appIcon(int size, const std::function<void(QPainter&)>& paint48)
{
    // The same method as icon, on a grid of 48 units: the 48-pixel picture is drawn one to one and
    // the 32-pixel one at two thirds, so thin lines come out fainter there.
    QImage image = transparent(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 48.0, size / 48.0);
    paint48(p);
    return image;
}

void lexfolioIcon(QPainter& p)
{
    // An open book: the foreign word on the left page, its Japanese on the right.
    p.setPen(QPen(QColor(24, 62, 124), 1.2));
    p.setBrush(QColor(44, 98, 180));
    p.drawRoundedRect(QRectF(2, 9, 44, 32), 3, 3);
    // side mirrors the x offsets about the spine at 24, so a single outline gives both pages, from
    // 4 to 24 and from 24 to 44. Both stay inside the cover, which reaches from 2 to 46.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(24, 13);
        page.cubicTo(24 + side * 6, 9.5, 24 + side * 14, 9.5, 24 + side * 20, 11);
        page.lineTo(24 + side * 20, 38);
        page.cubicTo(24 + side * 14, 36.5, 24 + side * 6, 36.5, 24, 40);
        page.closeSubpath();
        p.setPen(QPen(QColor(170, 160, 140), 0.9));
        p.setBrush(QColor(255, 252, 242));
        p.drawPath(page);
    }
    p.setPen(QPen(QColor(190, 176, 150), 1.0));
    // Drawn after both pages, so that neither covers the fold.
    p.drawLine(QPointF(24, 13), QPointF(24, 40));
    p.setFont(pixelFont(u"DejaVu Serif"_s, 17, true));
    p.setPen(QColor(30, 70, 150));
    p.drawText(QRectF(5, 12, 18, 24), Qt::AlignCenter, u"A"_s);
    p.setFont(pixelFont(u"IPAPGothic"_s, 16, true));
    p.setPen(QColor(206, 52, 52));
    p.drawText(QRectF(25, 12, 18, 24), Qt::AlignCenter, u"あ"_s);
}

void markscopeIcon(QPainter& p)
{
    // A results sheet with bars and a rising line, and a lens over its corner.
    p.setPen(QPen(QColor(110, 120, 140), 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(4, 3, 32, 40), 2, 2);
    // Heights of the bars, which stand on y = 38. The points of the line further down are separate
    // values and do not follow them.
    const double bars[] = {10, 16, 13, 22};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(40, 130, 80), 1.0));
        p.setBrush(QColor(96, 190, 124));
        p.drawRect(QRectF(8 + i * 6.5, 38 - bars[i], 4.5, bars[i]));
    }
    p.setPen(QPen(QColor(214, 52, 44), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF line[] = {{9, 22}, {16, 16}, {23, 18}, {32, 8}};
    p.drawPolyline(line, 4);
    p.setPen(QPen(QColor(120, 78, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(39, 39), QPointF(45.5, 45.5));
    p.setPen(QPen(QColor(52, 62, 82), 2.6));
    // The lens is translucent, so the sheet and its last bars remain visible through it; it is
    // painted after the handle to cover the joint.
    p.setBrush(QColor(200, 228, 250, 150));
    p.drawEllipse(QPointF(33, 33), 8, 8);
}

void lexeditIcon(QPainter& p)
{
    // A word list as a sheet of two columns, with a pencil writing in it.
    p.setPen(QPen(QColor(96, 110, 130), 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(4, 3, 32, 42), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 98, 180));
    // Slightly smaller than the sheet, so the coloured head row leaves the sheet's outline
    // visible.
    p.drawRect(QRectF(4.6, 3.6, 30.8, 7));
    p.setPen(QPen(QColor(170, 184, 204), 0.9));
    p.drawLine(QPointF(17, 11), QPointF(17, 44));
    for (double y : {17.0, 23.0, 29.0, 35.0, 41.0})
        p.drawLine(QPointF(5, y), QPointF(35, y));
    p.setPen(QPen(QColor(30, 70, 150), 2.0, Qt::SolidLine, Qt::RoundCap));
    // The rules lie 6 units apart, at 17, 23 and so on, and the strokes for the words run midway
    // between them, at 14, 20 and so on. The right column has one stroke fewer, so the last entry
    // looks unfinished.
    for (double y : {14.0, 20.0, 26.0, 32.0})
        p.drawLine(QPointF(7.5, y), QPointF(14.5, y));
    p.setPen(QPen(QColor(206, 52, 52), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (double y : {14.0, 20.0, 26.0})
        p.drawLine(QPointF(19.5, y), QPointF(31, y));
    // The pencil, from the lower right towards the row being written.
    p.save();
    // From here the pencil lies along the x axis: the body from 0 to 20, the pink end up to 24 and
    // the point at -7. The restore at the end removes the shift and the rotation again.
    p.translate(38, 36);
    p.rotate(-135);
    p.setPen(QPen(QColor(120, 80, 20), 1.0));
    p.setBrush(QColor(246, 190, 40));
    p.drawRect(QRectF(0, -3.2, 20, 6.4));
    p.setBrush(QColor(236, 140, 150));
    p.drawRect(QRectF(20, -3.2, 4, 6.4));
    QPainterPath tip;
    tip.moveTo(0, -3.2);
    tip.lineTo(-7, 0);
    tip.lineTo(0, 3.2);
    tip.closeSubpath();
    p.setBrush(QColor(240, 214, 170));
    p.drawPath(tip);
    p.setBrush(QColor(50, 50, 50));
    p.setPen(Qt::NoPen);
    QPainterPath lead;
    // The lead ends on the slopes of the wooden tip: 2.4 units from the point the tip is 3.2 * 2.4
    // / 7 = 1.1 units high on either side of the axis. If the tip changes, these numbers must
    // follow.
    lead.moveTo(-4.6, -1.1);
    lead.lineTo(-7, 0);
    lead.lineTo(-4.6, 1.1);
    lead.closeSubpath();
    p.drawPath(lead);
    p.restore();
}

// ---------------------------------------------------------------- numbered balls of the search list

QImage ball(int number)
{
    // One colour for every number from 1 to 10. The last two repeat the first two, and only the
    // stripe distinguishes those balls.
    static const QColor colours[] = {
        QColor(246, 200, 30),
        QColor(30, 80, 200),
        QColor(214, 40, 40),
        QColor(110, 50, 160),
        QColor(240, 120, 20),
        QColor(30, 140, 70),
        QColor(140, 30, 40),
        QColor(30, 30, 30),
        QColor(246, 200, 30),
        QColor(30, 80, 200),
    };
    // number must lie between 1 and 10; it is not checked, and anything else would read outside
    // the table.
    const QColor colour = colours[number - 1];
    const bool striped = number >= 9;
    QImage image = transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QPointF centre(8, 8);
    QPainterPath whole;
    whole.addEllipse(centre, 7.4, 7.4);
    p.setPen(Qt::NoPen);
    p.setBrush(striped ? QColor(250, 250, 250) : colour);
    p.drawPath(whole);
    if (striped) {
        // The stripe is a plain rectangle as wide as the picture, and the clip cuts it to the
        // round ball. Clipping is switched off again so that it does not affect what follows.
        p.setClipPath(whole);
        p.setBrush(colour);
        p.drawRect(QRectF(0, 3.4, 16, 9.2));
        p.setClipping(false);
    }
    QRadialGradient shine(QPointF(5.5, 4.8), 7);
    // White fading out from the upper left to half the radius, then black growing towards the far
    // edge, gives the ball both its highlight and its shadow.
    shine.setColorAt(0.0, QColor(255, 255, 255, 120));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    shine.setColorAt(1.0, QColor(0, 0, 0, 60));
    p.setBrush(shine);
    p.drawPath(whole);
    // The disc is painted after the shine, so it stays evenly white behind the digits.
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(centre, 3.9, 3.9);
    // The two digits of 10 need a smaller font to fit on the disc.
    p.setFont(pixelFont(u"DejaVu Sans Condensed"_s, number == 10 ? 5.4 : 6.4, true));
    p.setPen(QColor(20, 20, 20));
    p.drawText(QRectF(3.5, 3.6, 9, 9), Qt::AlignCenter, QString::number(number));
    return image;
}

// The search list's image lists, as strips on white: white is their transparent colour, as in
// the original bitmaps, so the list cuts the strip and masks the white away.

// Bitmap 312: the ten balls side by side, 16 x 16 each.
QImage ballStrip()
{
    QImage strip = canvas(160, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 255, 255));
    QPainter p(&strip);
    for (int n = 1; n <= 10; ++n)
        p.drawImage(QPoint((n - 1) * 16, 0), ball(n));
    // The painter is finished before the loop below changes pixels of the same image directly.
    p.end();
    // The balls' white number discs would vanish with the mask colour: one step off white keeps them.
    for (int n = 1; n <= 10; ++n) {
        // The ball is painted again on its own, because its alpha tells which pixels belong to it;
        // in the strip a white pixel of the disc looks just like the background. Only white pixels
        // with some alpha change, from 255 to 254, so the background keeps the exact mask colour.
        const QImage one = ball(n);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(one.pixel(x, y)) > 0 && strip.pixel((n - 1) * 16 + x, y) == qRgb(255, 255, 255))
                    strip.setPixel((n - 1) * 16 + x, y, qRgb(254, 254, 254));
    }
    return strip;
}

// Bitmap 311: four 32 x 32 pictures of the word search: a magnifier, an open book, a word card and a
// check mark. Nothing may be pure white but the background.
QImage searchPictures()
{
    QImage strip = canvas(128, 32, QImage::Format_RGB32);
    strip.fill(QColor(255, 255, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // An off-white for the pages of the book, since pure white areas would be masked away together
    // with the background.
    const QColor paper(250, 248, 240);

    // Magnifier.
    p.setPen(QPen(kOutline, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(200, 228, 250));
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    p.setPen(QPen(QColor(140, 90, 40), 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));

    // Open book.
    p.translate(32, 0);
    // Each picture after the first is preceded by a shift of 32 units. The shifts add up, so all
    // of them use coordinates from 0 to 32, and a shift left out would move every later picture
    // too.
    p.setPen(QPen(kOutline, 1.4));
    p.setBrush(paper);
    QPainterPath left;
    left.moveTo(16, 8);
    left.cubicTo(11, 5, 6, 5, 2, 7);
    left.lineTo(2, 26);
    left.cubicTo(6, 24, 11, 24, 16, 27);
    left.closeSubpath();
    p.drawPath(left);
    // The transform maps x to 32 - x, a mirror image about the spine at 16: the outer edge at 2
    // becomes 30.
    p.drawPath(QTransform(-1, 0, 0, 1, 32, 0).map(left));
    p.setPen(QPen(kBlue, 1.2));
    for (int i = 0; i < 4; ++i) {
        const double y = 11.5 + i * 3.5;
        // The lines drop by 0.8 towards the spine to follow the slope of the pages; the second
        // call is the mirror image of the first, with 5 becoming 27 and 13 becoming 19.
        p.drawLine(QPointF(5, y), QPointF(13, y + 0.8));
        p.drawLine(QPointF(19, y + 0.8), QPointF(27, y));
    }

    // Word card with "Ab".
    p.translate(32, 0);
    p.setPen(QPen(kOutline, 1.4));
    p.setBrush(QColor(255, 236, 150));
    p.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
    p.setFont(pixelFont(u"DejaVu Sans"_s, 13, true));
    p.setPen(QColor(196, 60, 50));
    p.drawText(QRectF(3, 6, 26, 20), Qt::AlignCenter, u"Ab"_s);

    // Check mark in a green disc.
    p.translate(32, 0);
    p.setPen(QPen(QColor(30, 110, 60), 1.4));
    p.setBrush(QColor(60, 170, 90));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    // 250 and not 255, so that the tick is not taken for the transparent colour.
    p.setPen(QPen(QColor(250, 250, 250), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(9, 16.5);
    tick.lineTo(14, 21.5);
    tick.lineTo(23, 10.5);
    p.drawPath(tick);
    return strip;
}

} // namespace

// Paints and saves the pictures one after another. The exit code is 0 when all were written, 1
// when at least one was not, and 2 when the argument count is wrong.
int main(int argc, char** argv)
{
    // Has to be set before the application object is made, since that is when Qt loads its
    // platform plugin. The offscreen one needs no display, so the program also runs on a machine
    // without a desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window is opened: Qt cannot draw text with QPainter before a
    // QGuiApplication exists.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeart OUTPUT_FOLDER\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);

    // The .jpg ending makes this a JPEG, for which the quality of 90 counts; the remaining
    // pictures are PNG files in the images folder.
    bool ok = save(wallpaper(), u"SummerSea01.jpg"_s, 90);
    // The &= evaluates its right side even when ok is already false, so one failed file does not
    // keep the others from being written. Rewriting this with && would stop at the first failure.
    ok &= save(speakButton(ButtonState::Normal), u"images/speak_normal.png"_s);
    ok &= save(speakButton(ButtonState::Pressed), u"images/speak_pressed.png"_s);
    ok &= save(speakButton(ButtonState::Focused), u"images/speak_focused.png"_s);
    ok &= save(speakButton(ButtonState::Disabled), u"images/speak_disabled.png"_s);
    ok &= save(ring(), u"images/ring.png"_s);
    ok &= save(plaster(), u"images/plaster.png"_s);
    ok &= save(registrationBackground(), u"images/userrec_bg.png"_s);
    for (const ToolbarIcon& t : toolbarIcons()) {
        // The drawing is run anew for each size rather than enlarging the small picture, so the
        // 24-pixel icon is just as sharp.
        ok &= save(icon(16, t.paint), u"images/tb_%1.png"_s.arg(t.command));
        ok &= save(icon(24, t.paint), u"images/tb24_%1.png"_s.arg(t.command));
    }
    for (int size : {32, 48}) {
        ok &= save(appIcon(size, lexfolioIcon), u"images/lexfolio_%1.png"_s.arg(size));
        ok &= save(appIcon(size, markscopeIcon), u"images/markscope_%1.png"_s.arg(size));
        ok &= save(appIcon(size, lexeditIcon), u"images/lexedit_%1.png"_s.arg(size));
    }
    for (int n = 1; n <= 10; ++n)
        ok &= save(ball(n), u"images/ball_%1.png"_s.arg(n));
    // The strip paints its balls itself and does not read the files written above, so the order of
    // these calls is free.
    ok &= save(ballStrip(), u"images/bitmap_312.png"_s);
    ok &= save(searchPictures(), u"images/bitmap_311.png"_s);
    return ok ? 0 : 1;
}
