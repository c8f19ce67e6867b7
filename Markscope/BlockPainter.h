#pragma once

#include "core/viewer/BlockScene.h"
#include "Markscope/BlockTextCache.h"

#include <QFont>
#include <QList>
#include <QPainter>

#include <array>
#include <map>
#include <utility>

namespace markscope {

// Draws block steps with a painter whose coordinates are twips, y down (twipsTransform(), set
// before construction).
// The fonts are made once per painter: "ＭＳ Ｐ明朝" and "ＭＳ 明朝" resolve to their installed
// substitutes, and the line height comes from the base font actually used.
class BlockPainter
{
public:
    // cache may be null: the texts are then laid out for this painter only.
    BlockPainter(QPainter& painter, BlockDevice device, BlockTextCache* cache = nullptr);

    // The base font's height + 50, in twips.
    int lineHeight() const { return m_lineHeight; }
    // The same for a device before any painter is made on it.
    static int lineHeightOn(BlockDevice device, const QPaintDevice& paintDevice);
    BlockDevice device() const { return m_device; }

    // Draws steps with the block's top at y0 twips.
    void paint(const QList<BlockStep>& steps, int y0);
    // The blue separator between block c and c + 1 (screen), at d = 14000 (c + 1).
    void paintSeparator(int blockBelow);
    // Where a text step is drawn, in twips (y down, the block's top at y0): the box that is
    // filled white under it, once it is cut or narrowed to its cell.
    QRectF textBox(const BlockStep& step, int y0);

    // The scale from twips to the device's pixels at its logical resolution.
    static QTransform twipsTransform(const QPaintDevice& device);
    // The face of font at the pixel size whose character cell is font.height high.
    static QFont makeFont(const BlockFontSpec& font);
    static int emSizeForCellHeight(const QFont& font, int height);

private:
    // A text as drawn: laid out whole, cut or narrowed, and the font it is laid out in.
    struct FittedText
    {
        const QStaticText* text;
        const QFont* font;
    };
    FittedText fit(const BlockStep& step, qreal pixelsPerTwip);
    // The role's device font at a horizontal stretch (percent), made once per painter.
    const QFont& narrowFont(BlockFont role, int stretch);
    void setPen(BlockPen role);

    QPainter& m_painter;
    BlockDevice m_device;
    // Texts are drawn untransformed in fonts of the device's size: a transformed glyph run is
    // many times slower to rasterise than a cached one.
    std::array<QFont, 4> m_deviceFonts;
    std::map<std::pair<BlockFont, int>, QFont> m_narrowFonts;
    BlockTextCache m_ownCache;
    BlockTextCache* m_cache;
    int m_lineHeight = 0;
};

} // namespace markscope
