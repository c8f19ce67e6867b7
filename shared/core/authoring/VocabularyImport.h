#pragma once

#include "core/authoring/DictionaryTable.h"

#include <optional>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Word lists of other vocabulary trainers turned into dictionary rows: number = position in the
// file (1, 2, ...), frequency 0, every other column empty unless said below. TableRow::line is the
// entry's position in the file, which is what a refusal names. The rows then go through the same
// checks as a table (DictionaryTable::checkDictionaryRules).

// KVTML 2 (KWordQuiz, Parley, the KDE word lists), and the older KVTML 1 (<e><o>word</o><t>meaning</t>
// </e>: languages "o" and "t"). Languages are named by identifier id, locale or
// name; empty means the first and the second identifier. A file of one language (word lists such
// as KHangMan's) takes each word's comment as its meaning. Columns: word ← the word language's
// text; meaning ← the meaning language's text; example ← the word's example, else its paraphrase;
// exampleTranslation ← the meaning's example, else its paraphrase, else the word's comment (when
// the comment is not already the meaning).
struct KvtmlChoice
{
    QString wordLanguage;
    QString meaningLanguage;
};
struct KvtmlDocument
{
    QString title;
    QList<TableRow> rows;
    // The file said UTF-8 but was not; it was read as ISO-8859-1.
    bool readAsLatin1 = false;
};
std::optional<TableError> importKvtml(QByteArrayView xml, const KvtmlChoice& choice, KvtmlDocument& out);

// Anki's "Notes in Plain Text" export: one note a line, fields split at the separator that a
// "#separator:" header line names (tab by default; "comma", "semicolon", "pipe", "space" or a single
// character), fields in double quotes may hold separators, line breaks and doubled quotes; header
// lines start with '#'. With "#html:true" (Anki's default) tags are removed, <br> and <div> become
// line breaks and character references are decoded. Fields are numbered from 1.
struct AnkiChoice
{
    int wordField = 1;
    int meaningField = 2;
};
std::optional<TableError> importAnkiText(QByteArrayView utf8, const AnkiChoice& choice, QList<TableRow>& rows);

// Anki's HTML field text as plain text (exposed for the tests).
QString plainTextOfAnkiField(const QString& html);
