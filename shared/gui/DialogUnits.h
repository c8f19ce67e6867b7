#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Converts dialog units to pixels from the dialog font's metrics, as the original platform
// does: the horizontal base is the rounded average width of the 52 letters A-Z a-z, the
// vertical base the font height; a unit is a quarter of the one and an eighth of the other.
class DialogUnits
{
public:
    DialogUnits(int horizontalBase, int verticalBase);
    static DialogUnits fromFont(const QFont& font);

    int horizontalBase() const { return m_hbase; }
    int verticalBase() const { return m_vbase; }

    int toPixelsX(int x) const;
    int toPixelsY(int y) const;
    QSize toPixels(QSize size) const;
    // Both edges are mapped, so that controls that touch in units still touch in pixels.
    QRect toPixels(const QRect& rect) const;

private:
    int m_hbase;
    int m_vbase;
};
