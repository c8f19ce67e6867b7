#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

#include <array>

// Laid-out texts of the blocks, per font role, kept between paints: most texts of a block (the
// words, the marks, the labels) recur, and laying a text out costs far more than drawing it.
// A role's texts are dropped when its font changes; the whole cache when it grows too large.
class BlockTextCache
{
public:
    static constexpr int kRoles = 4;
    static constexpr qsizetype kMaxTexts = 50000;

    const QStaticText& text(int role, const QFont& font, const QString& text);
    void clear();

private:
    std::array<QHash<QString, QStaticText>, kRoles> m_texts;
    std::array<QFont, kRoles> m_fonts;
    qsizetype m_count = 0;
};
