#include "core/study/WordSearch.h"

#include "core/dictionary/WordList.h"

#include <QStringView>

QString SearchHit::numberText() const
{
    return QString::number(number).rightJustified(4, QLatin1Char(' '));
}

bool isSearchTextTooShort(const QString& text)
{
    qsizetype characters = 0;
    for (auto it = text.cbegin(); it != text.cend() && characters < kSearchMinimumLength; ++it) {
        // A surrogate pair is one character.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate())
            ++it;
        ++characters;
    }
    return characters < kSearchMinimumLength;
}

int Search(const WordList& words, const QString& text, QList<SearchHit>& results)
{
    if (text.isEmpty())
        return 0;
    // Qt's case-insensitive search folds both sides (QChar::toCaseFolded), so "É" finds "é" and
    // "Σ" finds "σ" and "ς"; the text is folded once, not for every word.
    const QString folded = text.toCaseFolded();
    int found = 0;
    const int count = words.count();
    // The words are read where they lie: making each one's entry would cost a whole entry a word.
    for (int position = 1; position <= count; ++position) {
        if (words.wordViewAt(position).contains(folded, Qt::CaseInsensitive)) {
            results.append(SearchHit{words.numberAt(position), words.wordAt(position), words.meaningAt(position)});
            ++found;
        }
    }
    return found;
}
