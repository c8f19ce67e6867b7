#include "core/authoring/DictionaryTable.h"

#include <QFile>
#include <QStringDecoder>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A record as cut from the table, before its cells are interpreted.
struct RawRecord
{
    int line = 0;
    QStringList cells;
};

enum Column {
    ColNumber, ColWord, ColBaseForm, ColMeaning, ColWordForm, ColPartOfSpeech, ColSpareText,
    ColFrequency, ColSection, ColOccurrence, ColExample, ColExampleTranslation, ColReadingKind
};

QString columnLabel(int column)
{
    return u"column %1 (%2)"_s.arg(column + 1).arg(DictionaryTable::columnNames().at(column));
}

TableError errorAt(int line, const QString& message)
{
    return TableError{line, message};
}

// Decodes the table; on a malformed sequence names the first line that holds one.
std::optional<TableError> decodeUtf8(QByteArrayView bytes, QString& text)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    if (!decoder.hasError())
        return std::nullopt;
    int line = 1;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() is lazy: the conversion to QString is what runs it.
        const QString lineText = lineDecoder.decode(bytes.sliced(start, end - start));
        if (lineDecoder.hasError())
            break;
        start = end + 1;
        ++line;
    }
    text.clear();
    return errorAt(line, u"the text is not valid UTF-8 (save the table as UTF-8, e.g. \"CSV UTF-8\")"_s);
}

bool isBlankRecord(const QStringList& cells)
{
    return cells.size() == 1 && cells.front().isEmpty();
}

std::optional<QString> unescapeTsvCell(QStringView cell, QString& problem)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        if (i + 1 == cell.size()) {
            problem = u"ends with a lone backslash (write \\\\ for a backslash)"_s;
            return std::nullopt;
        }
        const QChar e = cell[++i];
        switch (e.unicode()) {
        case u't': out.append(u'\t'); break;
        case u'n': out.append(u'\n'); break;
        case u'r': out.append(u'\r'); break;
        case u'\\': out.append(u'\\'); break;
        default:
            problem = u"holds the unknown escape \\%1 (only \\t, \\n, \\r and \\\\ are known)"_s.arg(e);
            return std::nullopt;
        }
    }
    return out;
}

std::optional<TableError> splitTsv(const QString& text, QList<RawRecord>& records)
{
    int line = 0;
    for (QStringView physical : QStringView(text).split(u'\n')) {
        ++line;
        if (physical.endsWith(u'\r'))
            physical.chop(1);
        if (physical.isEmpty())
            continue;
        RawRecord record{line, {}};
        int column = 0;
        for (QStringView cell : physical.split(u'\t')) {
            QString problem;
            std::optional<QString> value = unescapeTsvCell(cell, problem);
            if (!value) {
                const QString where = column < DictionaryTable::ColumnCount
                                          ? columnLabel(column) : u"column %1"_s.arg(column + 1);
                return errorAt(line, u"%1 %2"_s.arg(where, problem));
            }
            record.cells.append(*value);
            ++column;
        }
        records.append(std::move(record));
    }
    return std::nullopt;
}

std::optional<TableError> splitCsv(const QString& text, QList<RawRecord>& records)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        RawRecord record{line, {}};
        bool recordDone = false;
        while (!recordDone) {
            QString cell;
            if (i < n && text[i] == u'"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return errorAt(record.line, u"a quoted cell is not closed before the end of the table"_s);
                    const QChar c = text[i];
                    if (c == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            cell.append(u'"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == u'\n')
                        ++line;
                    cell.append(c);
                    ++i;
                }
                if (i < n && text[i] != u',' && text[i] != u'\n'
                    && !(text[i] == u'\r' && (i + 1 == n || text[i + 1] == u'\n')))
                    return errorAt(line, u"unexpected text after the closing quote of a cell in column %1"_s
                                             .arg(record.cells.size() + 1));
            } else {
                // An unquoted cell runs to the next comma or line end; a quote inside it is text.
                while (i < n && text[i] != u',' && text[i] != u'\n'
                       && !(text[i] == u'\r' && (i + 1 == n || text[i + 1] == u'\n')))
                    cell.append(text[i++]);
            }
            record.cells.append(std::move(cell));
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            if (i < n && text[i] == u'\r')
                ++i;
            if (i < n && text[i] == u'\n') {
                ++i;
                ++line;
            }
            recordDone = true;
        }
        if (!isBlankRecord(record.cells))
            records.append(std::move(record));
    }
    return std::nullopt;
}

std::optional<std::int32_t> parseNumber(QStringView cell)
{
    cell = cell.trimmed();
    if (cell.isEmpty())
        return 0;
    bool negative = false;
    if (cell.front() == u'+' || cell.front() == u'-') {
        negative = cell.front() == u'-';
        cell = cell.sliced(1);
    }
    if (cell.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : cell) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The loader's normalisation: CR LF pairs to LF, then every LF to CR LF; a lone CR stays.
QString normaliseLineEnds(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

bool isHeader(const RawRecord& record)
{
    const QString first = record.cells.front().trimmed();
    for (const QString& name : DictionaryTable::columnNames())
        if (first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<TableError> toEntry(const RawRecord& record, WordEntry& e)
{
    const auto number = [&](int column, std::int32_t& field) -> std::optional<TableError> {
        const std::optional<std::int32_t> value = parseNumber(record.cells.at(column));
        if (!value)
            return errorAt(record.line, u"%1 must be a whole number, not \"%2\""_s
                                            .arg(columnLabel(column), record.cells.at(column)));
        field = *value;
        return std::nullopt;
    };
    const std::pair<int, std::int32_t*> numbers[] = {
        {ColNumber, &e.number}, {ColWordForm, &e.wordForm}, {ColPartOfSpeech, &e.partOfSpeech},
        {ColFrequency, &e.frequency}, {ColReadingKind, &e.readingKind}};
    for (const auto& [column, field] : numbers)
        if (auto error = number(column, *field))
            return error;
    e.word = record.cells.at(ColWord);
    e.wordKey = makeWordKey(e.word);
    e.baseForm = record.cells.at(ColBaseForm);
    e.meaning = record.cells.at(ColMeaning);
    e.spareText = record.cells.at(ColSpareText);
    e.section = record.cells.at(ColSection);
    e.occurrence = record.cells.at(ColOccurrence);
    e.example = normaliseLineEnds(record.cells.at(ColExample));
    e.exampleTranslation = normaliseLineEnds(record.cells.at(ColExampleTranslation));
    return std::nullopt;
}

} // namespace

QString TableError::toString(const QString& tableName) const
{
    if (line > 0)
        return u"%1:%2: %3"_s.arg(tableName).arg(line).arg(message);
    return u"%1: %2"_s.arg(tableName, message);
}

const QStringList& DictionaryTable::columnNames()
{
    static const QStringList names = {
        u"number"_s, u"word"_s, u"baseForm"_s, u"meaning"_s, u"wordForm"_s, u"partOfSpeech"_s,
        u"spareText"_s, u"frequency"_s, u"section"_s, u"occurrence"_s, u"example"_s,
        u"exampleTranslation"_s, u"readingKind"_s};
    return names;
}

DictionaryTable::Format DictionaryTable::formatOf(const QString& path)
{
    return path.endsWith(u".csv"_s, Qt::CaseInsensitive) ? Format::Csv : Format::Tsv;
}

std::optional<TableError> DictionaryTable::read(QByteArrayView utf8, Format format, QList<TableRow>& rows)
{
    rows.clear();
    QString text;
    if (auto error = decodeUtf8(utf8, text))
        return error;
    QList<RawRecord> records;
    if (auto error = format == Format::Csv ? splitCsv(text, records) : splitTsv(text, records))
        return error;

    QList<TableRow> parsed;
    parsed.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const RawRecord& record = records.at(i);
        if (record.cells.size() != ColumnCount) {
            QString message = u"expected %1 columns, found %2"_s.arg(ColumnCount).arg(record.cells.size());
            if (format == Format::Tsv && record.cells.size() == 1 && record.cells.front().contains(u','))
                message += u" (a comma-separated table must be named .csv)"_s;
            return errorAt(record.line, message);
        }
        if (i == 0 && isHeader(record))
            continue;
        TableRow row{record.line, {}};
        if (auto error = toEntry(record, row.entry))
            return error;
        parsed.append(std::move(row));
    }
    rows = std::move(parsed);
    return std::nullopt;
}

std::optional<TableError> DictionaryTable::readFile(const QString& path, QList<TableRow>& rows)
{
    rows.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return errorAt(0, u"cannot open the table: %1"_s.arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return errorAt(0, u"cannot read the table: %1"_s.arg(file.errorString()));
    return read(bytes, formatOf(path), rows);
}

std::optional<TableError> DictionaryTable::checkDictionaryRules(const QList<TableRow>& rows)
{
    for (const TableRow& row : rows) {
        const WordEntry& e = row.entry;
        // The loader checks the word before the meaning; report in the same order.
        if (e.word.isEmpty())
            return errorAt(row.line, u"the word (column 2) is empty"_s);
        if (e.meaning.isEmpty())
            return errorAt(row.line, u"the meaning (column 4) is empty"_s);
        const std::pair<int, const QString*> texts[] = {
            {ColWord, &e.word}, {ColBaseForm, &e.baseForm}, {ColMeaning, &e.meaning},
            {ColSpareText, &e.spareText}, {ColSection, &e.section}, {ColOccurrence, &e.occurrence},
            {ColExample, &e.example}, {ColExampleTranslation, &e.exampleTranslation}};
        for (const auto& [column, text] : texts) {
            if (text->contains(u'\t'))
                return errorAt(row.line, u"%1 holds a TAB, which ends a column in a dictionary"_s
                                             .arg(columnLabel(column)));
            if (text->size() > MaxColumnLength)
                return errorAt(row.line, u"%1 is %2 characters long; a dictionary column holds at most %3"_s
                                             .arg(columnLabel(column)).arg(text->size()).arg(MaxColumnLength));
        }
    }
    if (rows.size() < MinimumWords)
        return errorAt(0, u"the table holds %1 words; a dictionary needs at least %2"_s
                              .arg(rows.size()).arg(MinimumWords));
    return std::nullopt;
}

QString DictionaryTable::escapeCell(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\t': out += u"\\t"_s; break;
        case u'\n': out += u"\\n"_s; break;
        case u'\r': out += u"\\r"_s; break;
        case u'\\': out += u"\\\\"_s; break;
        default: out += c;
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
