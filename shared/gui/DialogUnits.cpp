/*
 * Scales dialog units to pixels with integer arithmetic, using two base values that fromFont()
 * measures from a font. Positions, sizes and rectangles all go through mulDiv(), so they round
 * alike.
 */
#include "gui/DialogUnits.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace {

// a * b / c rounded half away from zero, the platform's MulDiv.
int mulDiv(int a, int b, int c)
{
    // Widened first so that the product cannot overflow an int.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits::DialogUnits(int horizontalBase, int verticalBase)
    : m_hbase(horizontalBase > 0 ? horizontalBase : 1)
    , m_vbase(verticalBase > 0 ? verticalBase : 1)
{
}

DialogUnits DialogUnits::fromFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    // A total advance of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7, the average of 6.5
    // rounded up.
    const int letters = metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s);
    return DialogUnits((letters / 26 + 1) / 2, metrics.height());
}

int DialogUnits::toPixelsX(int x) const
{
    return mulDiv(x, m_hbase, 4);
}

int DialogUnits::toPixelsY(int y) const
{
    return mulDiv(y, m_vbase, 8);
}

QSize DialogUnits::toPixels(QSize size) const
{
    return QSize(toPixelsX(size.width()), toPixelsY(size.height()));
}

QRect DialogUnits::toPixels(const QRect& rect) const
{
    const int left = toPixelsX(rect.x());
    const int top = toPixelsY(rect.y());
    // With a horizontal base of 7, x 2 and width 1 map to edges 4 and 5, one pixel wide, though a
    // width of 1 alone converts to 2.
    const int right = toPixelsX(rect.x() + rect.width());
    const int bottom = toPixelsY(rect.y() + rect.height());
    return QRect(left, top, right - left, bottom - top);
}
