#include "Markscope/BlockTextCache.h"

#include <QTransform>

const QStaticText& BlockTextCache::text(int role, const QFont& font, const QString& text)
{
    const auto i = static_cast<std::size_t>(role);
    if (m_fonts[i] != font) {
        m_count -= m_texts[i].size();
        m_texts[i].clear();
        m_fonts[i] = font;
    }
    if (m_count >= kMaxTexts)
        clear(), m_fonts[i] = font;
    auto found = m_texts[i].find(text);
    if (found == m_texts[i].end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        found = m_texts[i].insert(text, laidOut);
        ++m_count;
    }
    return *found;
}

void BlockTextCache::clear()
{
    for (auto& texts : m_texts)
        texts.clear();
    m_fonts = {};
    m_count = 0;
}
