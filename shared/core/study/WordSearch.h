#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class WordList;

// One word found by the word search: its number as the list shows it ("%4d") with the word and
// its meaning. Kept as fields, so a word or meaning holding a line break cannot split a row.
struct SearchHit
{
    std::int32_t number = 0;
    QString word;
    QString meaning;

    // The number right-aligned in four characters, wider numbers whole.
    QString numberText() const;
};

// The fewest characters (code points) a search text must have.
inline constexpr int kSearchMinimumLength = 3;

// Whether text is too short to search: fewer than kSearchMinimumLength characters.
bool isSearchTextTooShort(const QString& text);

// Walks the list from its first word in the current order and appends every word that contains
// text as a contiguous part, letter case ignored for every script (Qt's simple case folding,
// each part of the word of the text's length compared with it). Returns the number appended;
// an empty text matches nothing.
int Search(const WordList& words, const QString& text, QList<SearchHit>& results);
