#pragma once

#include "core/dictionary/WordEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

class QIODevice;

// One word read from a table, with the table line its record starts on (1-based).
struct TableRow
{
    int line = 0;
    WordEntry entry;
};

// Why a table was refused. line is 0 when the fault belongs to the table as a whole.
struct TableError
{
    // What the dictionary rules found, so that a program can say it in its own words.
    enum class Rule {
        None, // a fault of the table's form, not a dictionary rule
        EmptyWord, // the loader refuses the word (result 2)
        EmptyMeaning, // the loader refuses the word (result 3)
        TabInText, // a TAB would end the column early
        TooLong, // a text longer than a column holds
        TooFewWords, // fewer words than the loader takes (result 3)
    };

    int line = 0;
    QString message;
    Rule rule = Rule::None;
    // The record column (0-based) the rule names; -1 for none.
    int column = -1;

    // "name:line: message", or "name: message" without a line.
    QString toString(const QString& tableName) const;
};

// The spreadsheet form of a dictionary: UTF-8, one word a line, the thirteen columns in record
// order (number, word, baseForm, meaning, wordForm, partOfSpeech, spareText, frequency, section,
// occurrence, example, exampleTranslation, readingKind).
//
// Reading rules:
// - An optional UTF-8 byte-order mark is dropped. Lines end with LF or CR LF.
// - TSV: cells split at TAB; inside a cell \t, \n, \r and \\ stand for TAB, LF, CR and a
//   backslash; any other backslash sequence is refused, so that a stray backslash is never
//   silently changed.
// - CSV (RFC 4180, as spreadsheets save it): cells split at commas; a cell in double quotes may
//   hold commas, line breaks and doubled quotes (""). No backslash escapes.
// - Only the first record may be a header: it is one when its first cell, ignoring case and
//   surrounding blanks, is one of the column names. A real first record always starts with a
//   number, so the two cannot be mistaken.
// - A teacher's own sheet: a header row that names a word column (英単語, 単語 or word) and a
//   meaning column (意味, 日本語 or meaning), in any order, beside any of example (例文),
//   exampleTranslation (訳, translation) and the other columns by their names. Its rows may have
//   any number of cells; columns not named are empty; without a number column words are numbered
//   in row order; rows without a word or a meaning are skipped. Other header cells are ignored.
// - Rows whose cells are all empty are skipped.
// - Lines with nothing on them are skipped. Every other record must have exactly 13 cells.
// - Numeric cells (1, 5, 6, 8, 13): empty gives 0, as the loader reads an empty column;
//   otherwise a decimal integer with optional sign and surrounding blanks, within 32 bits.
//   Anything else is refused rather than cut down to its leading digits as the loader would,
//   because in a table it is a typing mistake.
// - example and exampleTranslation get the loader's line-end normalisation (every line break
//   becomes CR LF, a lone CR stays), so the dictionary stores what a load would produce and a
//   dump prints \r\n for each.
class DictionaryTable final
{
public:
    enum class Format { Tsv, Csv };

    static constexpr int kColumnCount = 13;
    // The longest column text a dictionary record holds, in UTF-16 code units.
    static constexpr int kMaxColumnLength = 999;
    // A dictionary holds at least this many words.
    static constexpr int kMinimumWords = 8;

    // The column names, in column order, as the header line spells them.
    static const QStringList& columnNames();
    // The column a header cell names, ignoring case and surrounding blanks; -1 for none.
    static int columnNamed(const QString& cell);
    // A numeric cell: empty gives 0, otherwise a decimal integer with optional sign and
    // surrounding blanks within 32 bits; nullopt for anything else.
    static std::optional<std::int32_t> numberCell(QStringView cell);
    // The loader's line ends for example texts: CR LF pairs to LF, then every LF to CR LF; a lone
    // CR stays.
    static QString normaliseLineEnds(QString text);
    // Whether every cell is empty or blank, as the rows spreadsheets leave between groups are.
    static bool allCellsEmpty(const QStringList& cells);
    // .csv (any letter case) is CSV; everything else is read as TSV.
    static Format formatOf(const QString& path);

    // Parses a whole table. On failure rows is left empty and the first fault is returned.
    static std::optional<TableError> read(QByteArrayView utf8, Format format, QList<TableRow>& rows);
    // Reads the file and parses it in the format its name says.
    static std::optional<TableError> readFile(const QString& path, QList<TableRow>& rows);
    // Parses a whole table from a device (DictionaryTableReader reads one word at a time).
    static std::optional<TableError> readAll(QIODevice& input, Format format, QList<TableRow>& rows);

    // Whether the whole device is valid UTF-8 (read from where it stands, in pieces).
    static bool isUtf8(QIODevice& input);
    // A table in code page 932 (Excel's "CSV (コンマ区切り)" on a Japanese machine) as UTF-8; nullopt
    // when the bytes are not valid CP932.
    static std::optional<QByteArray> cp932AsUtf8(QByteArrayView bytes);

    // What the study program's loader would refuse, or a record cannot hold: an empty word or
    // meaning, a TAB inside a text cell (it would end the column), a cell longer than
    // MaxColumnLength, fewer than MinimumWords words.
    static std::optional<TableError> checkDictionaryRules(const QList<TableRow>& rows);
    // The same for one word, and for the number of words, for a reader that goes word by word.
    static std::optional<TableError> checkRow(const TableRow& row);
    static std::optional<TableError> checkWordCount(qsizetype words);

    // The entries as TSV: the header line, then one line per entry, each ended by LF.
    static QByteArray toTsv(const QList<WordEntry>& entries);
    // A cell with TAB, LF, CR and backslash written as escapes.
    static QString escapeCell(const QString& text);
};
