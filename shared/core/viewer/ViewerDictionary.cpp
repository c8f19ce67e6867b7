#include "core/viewer/ViewerDictionary.h"

#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"

using namespace Qt::StringLiterals;

ViewerDictionary::ViewerDictionary(const WordList& words)
{
    m_words.reserve(words.count());
    for (int position = 1; position <= words.count(); ++position) {
        const WordEntry& entry = words.at(position);
        add(entry.number, entry.word);
    }
}

ViewerDictionary ViewerDictionary::load(const QString& dictionaryFolder, const QString& name)
{
    QString folder = dictionaryFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    WordList words;
    QString title; // read and not used by the viewer
    if (loadDictionary(folder + name + u".dic"_s, words, title, DictionaryReading::Viewer) != 0)
        return {};
    return ViewerDictionary(words);
}

void ViewerDictionary::add(std::int32_t number, const QString& word)
{
    if (!m_words.contains(number))
        m_words.insert(number, word);
}

std::optional<QString> ViewerDictionary::wordOf(std::int32_t number) const
{
    const auto it = m_words.constFind(number);
    if (it == m_words.constEnd())
        return std::nullopt;
    return *it;
}
