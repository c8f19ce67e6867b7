/*
 * Turns spreadsheet tables into word entries, checks entries against the limits of a dictionary,
 * and writes entries back out as TSV. read and readFile both lead to readAll, which pulls rows
 * from a DictionaryTableReader and hands them over once the whole input has parsed. Parsing does
 * not apply the dictionary rules: a caller runs checkDictionaryRules on the rows afterwards, or
 * checkRow and checkWordCount when it goes word by word. toTsv writes cells through escapeCell,
 * whose escapes the reader undoes. Nothing is kept between calls apart from the fixed list of
 * column names.
 */
#include "core/authoring/DictionaryTable.h"

#include "core/authoring/DictionaryTableReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

QString TableError::toString(const QString& tableName) const
{
    if (line > 0)
        return u"%1:%2: %3"_s.arg(tableName).arg(line).arg(message);
    return u"%1: %2"_s.arg(tableName, message);
}

const QStringList& DictionaryTable::columnNames()
{
    // A position in this list is the 0-based column index used elsewhere, so the order has to
    // match the reader's Column enum and the cells that recordColumns gives toTsv. The list is
    // built once, which keeps the returned reference valid.
    static const QStringList names = {u"number"_s, u"word"_s, u"baseForm"_s, u"meaning"_s, u"wordForm"_s,
        u"partOfSpeech"_s, u"spareText"_s, u"frequency"_s, u"section"_s, u"occurrence"_s, u"example"_s,
        u"exampleTranslation"_s, u"readingKind"_s};
    return names;
}

int DictionaryTable::columnNamed(const QString& cell)
{
    const QString name = cell.trimmed();
    const QStringList& names = columnNames();
    for (int column = 0; column < names.size(); ++column)
        if (name.compare(names.at(column), Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

std::optional<std::int32_t> DictionaryTable::numberCell(QStringView cell)
{
    cell = cell.trimmed();
    if (cell.isEmpty())
        return 0;
    bool negative = false;
    if (cell.front() == u'+' || cell.front() == u'-') {
        negative = cell.front() == u'-';
        cell = cell.sliced(1);
    }
    // A sign with no digits after it is refused, unlike a blank cell, which counts as 0.
    if (cell.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : cell) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // The limit is 2147483648, one above the largest int32, because the sign is applied later
        // and "-2147483648" must get through. Checking after each digit also keeps value far below
        // the 64-bit limit, however long the cell is.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // An unsigned 2147483648, which the loop lets through, is refused here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QString DictionaryTable::normaliseLineEnds(QString text)
{
    // Collapsing the pairs first keeps an existing CR LF from becoming CR CR LF in the second
    // step: "a\r\nb\nc" goes to "a\nb\nc" and then to "a\r\nb\r\nc".
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

bool DictionaryTable::allCellsEmpty(const QStringList& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

DictionaryTable::Format DictionaryTable::formatOf(const QString& path)
{
    return path.endsWith(u".csv"_s, Qt::CaseInsensitive) ? Format::Csv : Format::Tsv;
}

std::optional<TableError> DictionaryTable::read(QByteArrayView utf8, Format format, QList<TableRow>& rows)
{
    rows.clear();
    // QBuffer works on the array it points to, so this copy must outlive it; declaring it first
    // ensures that.
    QByteArray bytes = utf8.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readAll(buffer, format, rows);
}

std::optional<TableError> DictionaryTable::readFile(const QString& path, QList<TableRow>& rows)
{
    rows.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TableError{
            0, QCoreApplication::translate("lexdic", "cannot open the table: %1").arg(file.errorString())};
    return readAll(file, formatOf(path), rows);
}

std::optional<TableError> DictionaryTable::readAll(QIODevice& input, Format format, QList<TableRow>& rows)
{
    rows.clear();
    DictionaryTableReader reader(input, format);
    // Rows collect here so that a fault halfway leaves the caller's list empty, not half filled.
    QList<TableRow> parsed;
    TableRow row;
    while (reader.next(row))
        parsed.append(std::move(row));
    // next returns false both at the end and on a fault; the stored error tells the two apart.
    if (reader.error())
        return reader.error();
    rows = std::move(parsed);
    return std::nullopt;
}

bool DictionaryTable::isUtf8(QIODevice& input)
{
    // The decoder keeps its state between calls, so a character whose bytes straddle two chunks
    // still decodes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = input.read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        const QString ignored = decoder.decode(QByteArrayView(chunk.constData(), static_cast<qsizetype>(n)));
        if (decoder.hasError())
            return false;
    }
    // A sequence cut off at the end is an error too.
    const QString rest = decoder.decode(QByteArrayView());
    return !decoder.hasError() && rest.isEmpty();
}

std::optional<QByteArray> DictionaryTable::cp932AsUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder("CP932", QStringDecoder::Flag::Stateless);
    // nullopt here means that this Qt has no CP932 converter, which the caller cannot tell from
    // malformed bytes.
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    // CP932 has no code for U+FFFD, so its presence means that some bytes could not be decoded.
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text.toUtf8();
}

std::optional<TableError> DictionaryTable::checkRow(const TableRow& row)
{
    const auto errorAt = [&row](const QString& message, TableError::Rule rule, int column) {
        return TableError{row.line, message, rule, column};
    };
    const WordEntry& e = row.entry;
    // The loader checks the word before the meaning; report in the same order.
    if (e.word.isEmpty())
        return errorAt(
            QCoreApplication::translate("lexdic", "the word (column 2) is empty"), TableError::Rule::EmptyWord, 1);
    if (e.meaning.isEmpty())
        return errorAt(QCoreApplication::translate("lexdic", "the meaning (column 4) is empty"),
            TableError::Rule::EmptyMeaning, 3);
    // The text columns by 0-based index. The numeric ones (0, 4, 5, 7, 12) are integers in the
    // entry and need no check for TABs or length.
    const std::pair<int, const QString*> texts[] = {{1, &e.word}, {2, &e.baseForm}, {3, &e.meaning}, {6, &e.spareText},
        {8, &e.section}, {9, &e.occurrence}, {10, &e.example}, {11, &e.exampleTranslation}};
    for (const auto& [column, text] : texts) {
        const auto label = [column = column] {
            return QCoreApplication::translate("lexdic", "column %1 (%2)")
                .arg(column + 1)
                .arg(columnNames().at(column));
        };
        if (text->contains(u'\t'))
            return errorAt(QCoreApplication::translate("lexdic", "%1 holds a TAB, which ends a column in a dictionary")
                               .arg(label()),
                TableError::Rule::TabInText, column);
        // size counts UTF-16 code units, so a character outside the BMP counts as two, as does
        // each CR LF in an example.
        if (text->size() > kMaxColumnLength)
            return errorAt(
                QCoreApplication::translate("lexdic", "%1 is %2 characters long; a dictionary column holds at most %3")
                    .arg(label())
                    .arg(text->size())
                    .arg(kMaxColumnLength),
                TableError::Rule::TooLong, column);
    }
    return std::nullopt;
}

std::optional<TableError> DictionaryTable::checkWordCount(qsizetype words)
{
    if (words < kMinimumWords)
        return TableError{0,
            QCoreApplication::translate("lexdic", "the table holds %1 words; a dictionary needs at least %2")
                .arg(words)
                .arg(kMinimumWords),
            TableError::Rule::TooFewWords};
    return std::nullopt;
}

std::optional<TableError> DictionaryTable::checkDictionaryRules(const QList<TableRow>& rows)
{
    for (const TableRow& row : rows)
        if (auto error = checkRow(row))
            return error;
    // The count comes last, so a short table with a faulty row reports the row.
    return checkWordCount(rows.size());
}

QString DictionaryTable::escapeCell(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\t':
            out += u"\\t"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        // The backslash needs its own escape, or a literal backslash followed by n would read back
        // as a line feed.
        case u'\\':
            out += u"\\\\"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray DictionaryTable::toTsv(const QList<WordEntry>& entries)
{
    QString out = columnNames().join(u'\t') + u'\n';
    for (const WordEntry& e : entries) {
        const QStringList cells = recordColumns(e);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += u'\t';
            out += escapeCell(cells.at(i));
        }
        out += u'\n';
    }
    return out.toUtf8();
}
