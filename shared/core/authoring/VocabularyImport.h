#pragma once

#include "core/authoring/DictionaryTable.h"

#include <optional>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Word lists of other vocabulary trainers turned into dictionary rows: number = position among the
// entries taken (1, 2, ...), frequency 0, every other column empty unless said below. TableRow::line
// is the entry's position in the file (KVTML) or the line its note starts on (Anki), which is what a
// message names.
//
// Texts a learner types: in the word and the meaning every run of white space (space, TAB, line
// breaks) is one space and the ends are trimmed; examples and their translations keep their line
// breaks (as CR LF), each line so cleaned. An entry without a word or a meaning, or with a text
// longer than a dictionary column holds, is left out and listed in skipped; a list is refused
// whole only when it cannot be read at all (enoughEntries says when too few are left).

// What a word list is, by its content: KVTML is XML (a declaration, a DOCTYPE, a comment or
// <kvtml>, after an optional byte-order mark, in UTF-8 or UTF-16); everything else is Anki text.
enum class VocabularyFormat { Kvtml, Anki };
VocabularyFormat detectVocabularyFormat(QByteArrayView bytes);

// The typing form of a word or meaning, and the cleaned form of an example (exposed for the tests
// and the editor).
QString typeableText(const QString& text);
QString exampleText(const QString& text);

// KVTML 2 (KWordQuiz, Parley, the KDE word lists), and KVTML 1 (<e><o l="en">word</o><t
// l="de">translation</t>...</e>, each <o>/<t> with its remark "r", example "x" and paraphrase "h";
// the title an attribute of <kvtml>; its languages those of the first entry). Languages are named by
// identifier id, locale or name, any letter case; a locale's first part names it too ("en" finds
// "en_US" and "en-GB"). Empty means the first and the second identifier; only a meaning language
// given takes the first other language as the word's. A file of one language (word lists such as
// KHangMan's) takes each word's comment as its meaning. Columns: word ← the word language's text;
// meaning ← the meaning language's text; example ← the word's example, else its paraphrase;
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
    // Entries left out: line is the entry's position, message says why.
    QList<TableError> skipped;
    // The file said UTF-8 but was not; it was read as ISO-8859-1.
    bool readAsLatin1 = false;
    // What the rows were taken from, for messages.
    int entries = 0;
    QString wordLanguage;
    QString meaningLanguage; // empty when the comment is the meaning
    bool hasComments = false;
};
std::optional<TableError> importKvtml(QByteArrayView xml, const KvtmlChoice& choice, KvtmlDocument& out);
// The same with the slicing of large files (read on several threads, with exactly the result of a
// reading in one pass) from sliceFrom bytes on, in that many slices (0: one a processor): for the
// tests and the fuzzer, which compare the two readings on small files.
std::optional<TableError> importKvtmlSliced(
    QByteArrayView xml, const KvtmlChoice& choice, KvtmlDocument& out, qsizetype sliceFrom, int slices);

// Anki's "Notes in Plain Text" export, read as Anki's importer reads it: header lines "#key:value"
// ("#separator:" tab by default, or "comma", "semicolon", "pipe", "space", "colon" or one
// character; "#html:"; "#columns:" the column names; "#guid column:", "#notetype column:", "#deck
// column:", "#tags column:" columns that are not fields), then one note a record; fields in double
// quotes may hold separators, line breaks and doubled quotes; a line starting with '#' is a comment.
// The columns named by the four column headers are taken out first; the rest are the fields,
// numbered from 1. With "#html:true" (Anki's default) fields are HTML, taken as its text. Fields
// named "Example" (例文) and "Translation" (訳), as our own export names them, fill the example
// columns.
struct AnkiChoice
{
    AnkiChoice(int word = 1, int meaning = 2)
        : wordField(word)
        , meaningField(meaning)
    {
    }
    int wordField = 1;
    int meaningField = 2;
    // A field named in "#columns:"; takes the place of the number when set.
    QString wordFieldName;
    QString meaningFieldName;
};
struct AnkiDocument
{
    QList<TableRow> rows;
    QList<TableError> skipped; // line: the note's first line
    int notes = 0;
    int wordField = 1; // the field numbers used
    int meaningField = 2;
    int fields = 0; // fields of the widest note
};
std::optional<TableError> importAnki(QByteArrayView utf8, const AnkiChoice& choice, AnkiDocument& out);
// The rows only (the skipped notes left out).
std::optional<TableError> importAnkiText(QByteArrayView utf8, const AnkiChoice& choice, QList<TableRow>& rows);

// A list with fewer usable entries than a dictionary needs, said in the list's own terms.
std::optional<TableError> enoughEntries(const KvtmlDocument& document);
std::optional<TableError> enoughEntries(const AnkiDocument& document);

// Anki's HTML field text as plain text, as Anki's own text form makes it: <br>, <div>, <p> and
// line breaks are line breaks; <style>, <script> and comments go with their contents; other tags
// and [sound:...] go; character references are decoded (named ones through libxml2's HTML table);
// a no-break space is a space. Ends trimmed.
QString plainTextOfAnkiField(const QString& html);
