#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <QtGlobal>

// Whether each channel of a lies within tolerance of b's (pictures scaled or compressed on the
// way to the screen are never exact).
inline bool isNear(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance
           && qAbs(a.blue() - b.blue()) < tolerance;
}

// How many pixels of area are dark enough to be text or a line.
inline int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    return n;
}
