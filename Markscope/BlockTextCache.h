#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

#include <array>
#include <utility>

namespace markscope {

// Laid-out texts of the blocks, per font role, kept between paints: most texts of a block (the
// words, the marks, the labels) recur, and laying a text out costs far more than drawing it.
// A role's texts are dropped when its font changes; the whole cache when it grows too large.
class BlockTextCache
{
public:
    static constexpr int kRoles = 4;
    static constexpr qsizetype kMaxTexts = 50000;

    const QStaticText& text(int role, const QFont& font, const QString& text);
    // text cut to width pixels with an ellipsis at its end, laid out.
    const QStaticText& cut(int role, const QFont& font, const QString& text, qreal width);
    // text laid out in narrowFont, the role's font at the horizontal stretch stretch (percent).
    const QStaticText& narrowed(int role, const QFont& font, const QFont& narrowFont, int stretch, const QString& text);
    void clear();

private:
    // Drops a role's texts when they were laid out in another font.
    void useFont(std::size_t role, const QFont& font);

    std::array<QHash<QString, QStaticText>, kRoles> m_texts;
    // The cut forms, per role, by text and width in 1/64 pixels.
    std::array<QHash<std::pair<QString, int>, QString>, kRoles> m_cut;
    // The narrowed forms, per role, by text and stretch.
    std::array<QHash<std::pair<QString, int>, QStaticText>, kRoles> m_narrowed;
    std::array<QFont, kRoles> m_fonts;
    qsizetype m_count = 0;
};

} // namespace markscope
