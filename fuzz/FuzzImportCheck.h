#pragma once

#include "FuzzSupport.h"

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"

// What every imported word list must hold: each row a word and a meaning as a learner types them
// (no line break, no TAB, no blank at either end, no run of blanks), every row what a dictionary
// takes, and the dictionary made of them loads back as the same words.
inline void fuzzCheckImportedRows(const QList<TableRow>& rows)
{
    QList<WordEntry> entries;
    for (const TableRow& row : rows) {
        const WordEntry& e = row.entry;
        FUZZ_REQUIRE(!e.word.isEmpty() && !e.meaning.isEmpty());
        for (const QString* text : {&e.word, &e.meaning})
            FUZZ_REQUIRE(*text == text->simplified());
        FUZZ_REQUIRE(!DictionaryTable::checkRow(row));
        FUZZ_REQUIRE(e.number == entries.size() + 1);
        entries.append(e);
    }
    if (entries.size() < DictionaryTable::kMinimumWords)
        return;
    QByteArray body;
    QByteArray image;
    const QString title = QStringLiteral("fuzz");
    FUZZ_REQUIRE(formatDictionaryBody(entries, body) == DictionaryWriteError::None);
    FUZZ_REQUIRE(makeDictionaryImage(title, body, DictionaryStorage::Plain, image) == DictionaryWriteError::None);
    WordList words;
    QString readTitle;
    FUZZ_REQUIRE(readDictionary(image, words, readTitle).value == 0);
    FUZZ_REQUIRE(words.count() == entries.size());
    for (int i = 0; i < words.count(); ++i) {
        WordEntry expected = entries.at(i);
        if (expected.baseForm.isEmpty())
            expected.baseForm = expected.word;
        FUZZ_REQUIRE(recordColumns(words.at(i + 1)) == recordColumns(expected));
    }
}
