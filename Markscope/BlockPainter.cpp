/*
 * Draws lists of block steps, given in twips, with any painter that already carries the twips
 * scale. Construction turns that scale into one device-pixel font per role. paint() then sends
 * lines and shapes through the transform, but maps text positions to pixels itself and draws the
 * text untransformed. fit() chooses between the whole, cut and narrowed layout from the text
 * cache, and textBox() asks the same fit(), so its boxes agree with what is drawn.
 */
#include "Markscope/BlockPainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPair>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace markscope {

BlockPainter::BlockPainter(QPainter& painter, BlockDevice device, BlockTextCache* cache)
    : m_painter(painter)
    , m_device(device)
    , m_cache(cache ? cache : &m_ownCache)
{
    // Read once here, so a scale set on the painter later leaves the fonts at the old size. At 96
    // dpi it is 96 / 1440 = 1/15, and an em of 240 twips becomes 16 pixels; the lower bound of 1
    // below keeps a tiny scale from asking for size 0.
    const qreal scale = painter.worldTransform().m22();
    for (BlockFont role : {BlockFont::Large, BlockFont::Small, BlockFont::Name, BlockFont::Base}) {
        const auto i = static_cast<std::size_t>(role);
        const BlockFontSpec font = blockFont(role, device);
        QFont& f = m_deviceFonts[i];
        f = makeFont(font);
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale))));
        // These fonts are drawn at their true pixel size, so makeFont()'s ban on hinting is lifted
        // again.
        f.setHintingPreference(QFont::PreferDefaultHinting);
    }
    m_lineHeight = lineHeightOn(device, *painter.device());
}

int BlockPainter::lineHeightOn(BlockDevice device, const QPaintDevice& paintDevice)
{
    // QFontMetricsF wants a non-const device but only reads its resolution.
    const QFontMetricsF base(makeFont(blockFont(BlockFont::Base, device)), const_cast<QPaintDevice*>(&paintDevice));
    return static_cast<int>(std::lround(base.height())) + 50;
}

QTransform BlockPainter::twipsTransform(const QPaintDevice& device)
{
    return QTransform::fromScale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
}

QFont BlockPainter::makeFont(const BlockFontSpec& font)
{
    QFont f(font.family);
    f.setWeight(QFont::Normal);
    // A full-width Ｐ in the family name marks a proportional face; other families ask for a
    // fixed-pitch substitute.
    f.setStyleHint(font.family.contains(u"Ｐ"_s) ? QFont::Serif : QFont::TypeWriter);
    if (!font.family.contains(u"Ｐ"_s))
        f.setFixedPitch(true);
    // Hinting at twip sizes would distort the glyphs once scaled down.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Comes last because the size is found by measuring the face as set up so far.
    f.setPixelSize(emSizeForCellHeight(f, font.height));
    return f;
}

int BlockPainter::emSizeForCellHeight(const QFont& font, int height)
{
    // A font height is the height of the character cell (ascent + descent), as the drawing's
    // sizes mean it; Qt's pixel size is the em. The stand-in faces have cells taller than their
    // em, so taken as an em they would make the 35 rows of a list overrun the block.
    static QHash<QPair<QString, int>, int> known;
    const QPair<QString, int> key(font.family(), height);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    QFont probe(font);
    probe.setPixelSize(height);
    const qreal cell = QFontMetricsF(probe).height();
    // Scales the em by height / cell: for height 200 and a measured cell of 250, 200 * 200 / 250
    // gives an em of 160, whose cell is about 200. A cell that already fits keeps the height as
    // its em.
    const int em = cell > height ? std::max(1, static_cast<int>(std::lround(height * height / cell))) : height;
    known.insert(key, em);
    return em;
}

void BlockPainter::setPen(BlockPen role)
{
    QColor colour = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    switch (role) {
    case BlockPen::Outline:
    case BlockPen::NameBox:
        break;
    case BlockPen::Grid:
        colour = QColor(255, 0, 0);
        style = Qt::DotLine;
        break;
    case BlockPen::BlueDot:
        colour = QColor(0, 0, 255);
        break;
    case BlockPen::GreenDot:
        colour = QColor(0, 255, 0);
        break;
    }
    const int width = blockPenWidth(role, m_device);
    QPen pen(colour);
    pen.setStyle(style);
    if (width <= 1) {
        // The thinnest line the device draws, whatever the scale.
        pen.setCosmetic(true);
        pen.setWidth(1);
    } else {
        pen.setWidth(width);
    }
    m_painter.setPen(pen);
}

void BlockPainter::paint(const QList<BlockStep>& steps, int y0)
{
    m_painter.save();
    m_painter.translate(0, y0);
    // Fonts are compared by address, which holds because fit() returns pointers to stored fonts
    // that don't move; null makes the first text set its font.
    const QFont* currentFont = nullptr;
    for (const BlockStep& s : steps) {
        switch (s.kind) {
        case BlockStep::Kind::Text: {
            if (s.text.isEmpty())
                break;
            const QTransform twips = m_painter.worldTransform();
            const FittedText fitted = fit(s, twips.m11());
            if (fitted.font != currentFont) {
                m_painter.setFont(*fitted.font);
                currentFont = fitted.font;
            }
            // Mapped before the transform is reset, since afterwards the painter counts in pixels.
            // The transform is put back after the text because the next step may be a line or
            // shape in twips.
            const QPointF at = twips.map(QPointF(s.a));
            m_painter.resetTransform();
            // Opaque text: its box white under it, as the original background mode paints.
            m_painter.fillRect(QRectF(at, fitted.text->size()), Qt::white);
            m_painter.setPen(Qt::black);
            m_painter.drawStaticText(at, *fitted.text);
            m_painter.setWorldTransform(twips);
            break;
        }
        case BlockStep::Kind::Line:
            setPen(s.pen);
            m_painter.drawLine(s.a, s.b);
            break;
        case BlockStep::Kind::Rect:
            setPen(s.pen);
            m_painter.setBrush(Qt::white);
            // QRect built from two corners includes both, so the width is b.x - a.x + 1 twips.
            m_painter.drawRect(QRect(s.a, s.b));
            break;
        case BlockStep::Kind::Dot: {
            setPen(s.pen);
            m_painter.setBrush(s.pen == BlockPen::GreenDot ? QColor(0, 255, 0) : QColor(0, 0, 255));
            // a is the dot's centre, so half the diameter is taken off to reach the corner of its
            // square.
            constexpr int kR = kBlockDotTwips / 2;
            m_painter.drawEllipse(QRect(s.a.x() - kR, s.a.y() - kR, kBlockDotTwips, kBlockDotTwips));
            break;
        }
        }
    }
    m_painter.restore();
}

const QFont& BlockPainter::narrowFont(BlockFont role, int stretch)
{
    // References into a std::map survive later insertions, so callers may keep the returned font's
    // address.
    auto found = m_narrowFonts.find({role, stretch});
    if (found == m_narrowFonts.end()) {
        QFont font = m_deviceFonts[static_cast<std::size_t>(role)];
        font.setStretch(stretch);
        found = m_narrowFonts.emplace(std::pair{role, stretch}, font).first;
    }
    return found->second;
}

BlockPainter::FittedText BlockPainter::fit(const BlockStep& step, qreal pixelsPerTwip)
{
    const auto i = static_cast<int>(step.font);
    const QFont& font = m_deviceFonts[static_cast<std::size_t>(i)];
    // The layout belongs to the cache and may go at the next cache call, so its width is read
    // before a cut or narrowed form is requested.
    FittedText fitted{&m_cache->text(i, font, step.text), &font};
    const qreal room = step.width * pixelsPerTwip;
    const qreal natural = fitted.text->size().width();
    // A width of 0 or less means the step has no limit.
    if (step.width <= 0 || natural <= room)
        return fitted;
    if (step.fit == BlockStep::Fit::Cut) {
        fitted.text = &m_cache->cut(i, font, step.text, room);
        return fitted;
    }
    // A face stretched narrower (the glyphs as they are cached, unlike a scaled painter); the
    // advances round to the device's pixels, so a step narrower where that does not yet fit.
    for (int stretch = std::max(1, static_cast<int>(room * 100 / natural)); stretch >= 1; --stretch) {
        fitted.font = &narrowFont(step.font, stretch);
        fitted.text = &m_cache->narrowed(i, font, *fitted.font, stretch, step.text);
        if (fitted.text->size().width() <= room)
            break;
    }
    return fitted;
}

QRectF BlockPainter::textBox(const BlockStep& step, int y0)
{
    if (step.kind != BlockStep::Kind::Text || step.text.isEmpty())
        return {};
    const QTransform twips = m_painter.worldTransform();
    const FittedText fitted = fit(step, twips.m11());
    // Turns the pixel size back into twips: 30 pixels at 1/15 pixel per twip are 450 twips.
    const QSizeF size(fitted.text->size().width() / twips.m11(), fitted.text->size().height() / twips.m22());
    return QRectF(QPointF(step.a.x(), step.a.y() + y0), size);
}

void BlockPainter::paintSeparator(int blockBelow)
{
    QPen pen(QColor(0, 0, 255));
    pen.setCosmetic(true);
    pen.setWidth(1);
    m_painter.setPen(pen);
    // The line lies on the top edge of block blockBelow, counted from 0, so the painter's origin
    // must be the top of block 0. The pen set here stays on the painter.
    const int d = kBlockHeightTwips * blockBelow;
    m_painter.drawLine(200, d, 20400, d);
}

} // namespace markscope
