/*
 * Builds simple word lists for tests, with numbers, words and meanings counting from 1; a count of
 * 0 gives an empty list.
 */
#include "support/TestWords.h"

QList<WordEntry> numberedWords(int count, const QString& wordPrefix, const QString& meaningPrefix)
{
    QList<WordEntry> entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i) {
        WordEntry e;
        e.number = i;
        e.word = wordPrefix + QString::number(i);
        e.meaning = meaningPrefix + QString::number(i);
        entries.append(e);
    }
    return entries;
}
