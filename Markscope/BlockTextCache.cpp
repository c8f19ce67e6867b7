/*
 * Stores laid-out texts per font role so that repeated paints can skip the layout. Lookups first
 * pass through useFont(), which empties a role whose font has changed, and then lay out what is
 * not found. m_count totals the whole and narrowed layouts over all roles, and reaching kMaxTexts
 * empties everything.
 */
#include "Markscope/BlockTextCache.h"

#include <QFontMetricsF>
#include <QTransform>

namespace markscope {

void BlockTextCache::useFont(std::size_t i, const QFont& font)
{
    if (m_fonts[i] != font) {
        m_count -= m_texts[i].size();
        m_texts[i].clear();
        m_cut[i].clear();
        m_count -= m_narrowed[i].size();
        m_narrowed[i].clear();
        m_fonts[i] = font;
    }
}

const QStaticText& BlockTextCache::text(int role, const QFont& font, const QString& text)
{
    const auto i = static_cast<std::size_t>(role);
    useFont(i, font);
    // clear() also forgets the fonts, so this role's font is put back; otherwise the next
    // useFont() would see a change and drop the text laid out below.
    if (m_count >= kMaxTexts)
        clear(), m_fonts[i] = font;
    auto found = m_texts[i].find(text);
    if (found == m_texts[i].end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        // Prepared for an untransformed painter, the way BlockPainter draws it.
        laidOut.prepare(QTransform(), font);
        found = m_texts[i].insert(text, laidOut);
        ++m_count;
    }
    return *found;
}

const QStaticText& BlockTextCache::cut(int role, const QFont& font, const QString& text, qreal width)
{
    const auto i = static_cast<std::size_t>(role);
    useFont(i, font);
    // The width is truncated to 1/64 pixel: 100.3 becomes 6419.
    const std::pair<QString, int> key(text, static_cast<int>(width * 64));
    auto found = m_cut[i].constFind(key);
    if (found == m_cut[i].constEnd())
        found = m_cut[i].insert(key, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    return this->text(role, font, *found);
}

const QStaticText& BlockTextCache::narrowed(
    int role, const QFont& font, const QFont& narrowFont, int stretch, const QString& text)
{
    const auto i = static_cast<std::size_t>(role);
    // Checked against the role's normal font; passing narrowFont would empty the role whenever the
    // stretch changed.
    useFont(i, font);
    if (m_count >= kMaxTexts)
        clear(), m_fonts[i] = font;
    const std::pair<QString, int> key(text, stretch);
    auto found = m_narrowed[i].find(key);
    if (found == m_narrowed[i].end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), narrowFont);
        found = m_narrowed[i].insert(key, laidOut);
        ++m_count;
    }
    return *found;
}

void BlockTextCache::clear()
{
    for (auto& texts : m_texts)
        texts.clear();
    for (auto& cut : m_cut)
        cut.clear();
    for (auto& narrowed : m_narrowed)
        narrowed.clear();
    m_fonts = {};
    m_count = 0;
}

} // namespace markscope
