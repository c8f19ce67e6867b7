/*
 * Reads a TSV or CSV table from a device, giving one word per call of next. Each call takes a
 * physical line, joins further lines while a CSV quote is open, decodes the bytes, cuts them into
 * cells with splitTsv or splitCsv, and fills the entry through toEntry. The first record that is
 * not an empty line settles the layout: the fixed thirteen columns, or a sheet whose header names
 * its columns, remembered in the members for later rows. A fault is stored and ends reading for
 * good. The end of the table also gives false, so callers must look at error() afterwards.
 */
#include "core/authoring/DictionaryTableReader.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A record as cut from the table, before its cells are interpreted.
struct RawRecord
{
    // The physical line the record starts on, 1-based, even when quoted cells carry it over
    // several lines.
    int line = 0;
    QStringList cells;
};

// The values are 0-based indexes into a record's cells and must keep the order of
// DictionaryTable::columnNames.
enum Column {
    ColNumber,
    ColWord,
    ColBaseForm,
    ColMeaning,
    ColWordForm,
    ColPartOfSpeech,
    ColSpareText,
    ColFrequency,
    ColSection,
    ColOccurrence,
    ColExample,
    ColExampleTranslation,
    ColReadingKind
};

// Takes a 0-based column below kColumnCount, since the name is looked up by index; 3 gives "column
// 4 (meaning)".
QString columnLabel(int column)
{
    return QCoreApplication::translate("lexdic", "column %1 (%2)")
        .arg(column + 1)
        .arg(DictionaryTable::columnNames().at(column));
}

TableError errorAt(int line, const QString& message)
{
    return TableError{line, message};
}

// An empty line comes out of splitCsv as one empty cell. A line of bare commas has several cells,
// so it is kept here and later noted by next as a skipped row.
bool isBlankRecord(const QStringList& cells)
{
    return cells.size() == 1 && cells.front().isEmpty();
}

// On failure returns nullopt and sets problem to the tail of a sentence, which splitTsv completes
// with the column in front.
std::optional<QString> unescapeTsvCell(QStringView cell, QString& problem)
{
    if (!cell.contains(u'\\'))
        return cell.toString();
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        if (i + 1 == cell.size()) {
            problem = QCoreApplication::translate("lexdic", "ends with a lone backslash (write \\\\ for a backslash)");
            return std::nullopt;
        }
        // Stepping over the escaped character here means that two backslashes followed by n give
        // one backslash and the letter n, not a backslash and a line feed.
        const QChar e = cell[++i];
        switch (e.unicode()) {
        case u't':
            out.append(u'\t');
            break;
        case u'n':
            out.append(u'\n');
            break;
        case u'r':
            out.append(u'\r');
            break;
        case u'\\':
            out.append(u'\\');
            break;
        default:
            problem = QCoreApplication::translate(
                "lexdic", "holds the unknown escape \\%1 (only \\t, \\n, \\r and \\\\ are known)")
                          .arg(e);
            return std::nullopt;
        }
    }
    return out;
}

std::optional<TableError> splitTsv(const QString& text, int firstLine, QList<RawRecord>& records)
{
    // One less than the first line, because the loop counts up before it looks at each line; empty
    // lines are counted too.
    int line = firstLine - 1;
    for (QStringView physical : QStringView(text).split(u'\n')) {
        ++line;
        if (physical.endsWith(u'\r'))
            physical.chop(1);
        if (physical.isEmpty())
            continue;
        RawRecord record{line, {}};
        int column = 0;
        // Cells are split before escapes are undone, so an escaped TAB stays inside its cell and
        // does not start a new one.
        for (QStringView cell : physical.split(u'\t')) {
            QString problem;
            std::optional<QString> value = unescapeTsvCell(cell, problem);
            if (!value) {
                // A row may have more cells than there are column names, and columnLabel would
                // then index past the list, so such cells are named by number alone.
                const QString where = column < DictionaryTable::kColumnCount
                                          ? columnLabel(column)
                                          : QCoreApplication::translate("lexdic", "column %1").arg(column + 1);
                return errorAt(line, u"%1 %2"_s.arg(where, problem));
            }
            record.cells.append(*value);
            ++column;
        }
        records.append(std::move(record));
    }
    return std::nullopt;
}

// Walks the text with one cursor, i: the outer loop takes a record, the inner one a cell. line
// follows the physical lines, including breaks inside quotes, while record.line stays at the
// start. For example, "a,b",c gives the two cells a,b and c.
std::optional<TableError> splitCsv(const QString& text, int firstLine, QList<RawRecord>& records)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = firstLine;
    while (i < n) {
        RawRecord record{line, {}};
        bool recordDone = false;
        while (!recordDone) {
            QString cell;
            // A quote opens a quoted cell only as the cell's first character. csvRecordComplete
            // applies the same rule, and the two must stay in step, since next relies on it to
            // find where a record ends.
            if (i < n && text[i] == u'"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return errorAt(record.line, QCoreApplication::translate("lexdic",
                                                        "a quoted cell is not closed before the end of the table"));
                    const QChar c = text[i];
                    if (c == u'"') {
                        // A doubled quote stands for one quote and the cell goes on: "a""b" gives
                        // a"b.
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
                // After the closing quote only a comma, a line end or the end of the text may
                // follow. A CR counts as a line end only directly before an LF or the end.
                if (i < n && text[i] != u',' && text[i] != u'\n'
                    && !(text[i] == u'\r' && (i + 1 == n || text[i + 1] == u'\n')))
                    return errorAt(line, QCoreApplication::translate(
                                             "lexdic", "unexpected text after the closing quote of a cell in column %1")
                                             .arg(record.cells.size() + 1));
            } else {
                // An unquoted cell runs to the next comma or line end; a quote inside it is text.
                while (i < n && text[i] != u',' && text[i] != u'\n'
                       && !(text[i] == u'\r' && (i + 1 == n || text[i + 1] == u'\n')))
                    cell.append(text[i++]);
            }
            record.cells.append(std::move(cell));
            // After a comma another cell is always read, even at the end of the text, so "a,"
            // gives two cells, the second one empty.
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

// Looks at the first cell alone; front is valid because both splitters add at least one cell to a
// record.
bool isHeader(const RawRecord& record)
{
    return DictionaryTable::columnNamed(record.cells.front()) >= 0;
}

// Needs all thirteen cells, as it indexes them directly; next checks the count or pads the row
// beforehand. The numbers are converted first, so a failure can leave the entry partly filled.
std::optional<TableError> toEntry(const RawRecord& record, WordEntry& e)
{
    const auto number = [&](int column, std::int32_t& field) -> std::optional<TableError> {
        const std::optional<std::int32_t> value = DictionaryTable::numberCell(record.cells.at(column));
        if (!value)
            return errorAt(record.line, QCoreApplication::translate("lexdic", "%1 must be a whole number, not \"%2\"")
                                            .arg(columnLabel(column), record.cells.at(column)));
        field = *value;
        return std::nullopt;
    };
    const std::pair<int, std::int32_t*> numbers[] = {{ColNumber, &e.number}, {ColWordForm, &e.wordForm},
        {ColPartOfSpeech, &e.partOfSpeech}, {ColFrequency, &e.frequency}, {ColReadingKind, &e.readingKind}};
    for (const auto& [column, field] : numbers)
        if (auto error = number(column, *field))
            return error;
    e.word = record.cells.at(ColWord);
    // The key is derived from the word, so it has to be set again wherever the word changes.
    e.wordKey = makeWordKey(e.word);
    e.baseForm = record.cells.at(ColBaseForm);
    e.meaning = record.cells.at(ColMeaning);
    e.spareText = record.cells.at(ColSpareText);
    e.section = record.cells.at(ColSection);
    e.occurrence = record.cells.at(ColOccurrence);
    e.example = DictionaryTable::normaliseLineEnds(record.cells.at(ColExample));
    e.exampleTranslation = DictionaryTable::normaliseLineEnds(record.cells.at(ColExampleTranslation));
    return std::nullopt;
}

// The column a header cell of a teacher's own sheet names, or -1.
int namedColumn(const QString& header)
{
    const QString name = header.trimmed();
    const std::pair<const char16_t*, int> aliases[] = {{u"英単語", ColWord}, {u"単語", ColWord}, {u"意味", ColMeaning},
        {u"日本語", ColMeaning}, {u"例文", ColExample}, {u"訳", ColExampleTranslation},
        {u"translation", ColExampleTranslation}};
    for (const auto& [alias, column] : aliases)
        if (name.compare(QStringView(alias), Qt::CaseInsensitive) == 0)
            return column;
    // The standard names apply as well, so a sheet may mix them with the aliases above.
    return DictionaryTable::columnNamed(name);
}

} // namespace

namespace {

// Whether a CSV record's text closes every quoted cell it opens (a line break inside quotes
// belongs to the cell, so the record goes on on the next line).
bool csvRecordComplete(QByteArrayView text)
{
    bool quoted = false;
    bool cellStart = true;
    // Scanning undecoded bytes works because in UTF-8 the bytes of a multi-byte character are all
    // 0x80 or above and cannot be mistaken for a quote, comma or LF.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            }
            continue;
        }
        if (cellStart && c == '"')
            quoted = true;
        cellStart = c == ',' || c == '\n';
    }
    return !quoted;
}

} // namespace

// The device is held by reference, so it must outlive the reader.
DictionaryTableReader::DictionaryTableReader(QIODevice& input, DictionaryTable::Format format)
    : m_input(input)
    , m_format(format)
{
}

// Returns false so that next can store the error and leave in one statement.
bool DictionaryTableReader::fail(int line, const QString& message)
{
    m_error = TableError{line, message};
    return false;
}

DictionaryTableReader::Line DictionaryTableReader::readLine(QByteArray& line)
{
    // One buffer for every line: a line never costs more than it holds, however long the table.
    if (m_buffer.isEmpty())
        m_buffer.resize(kMaxRecordBytes + 1);
    // QIODevice::readLine keeps one byte for a terminating zero, so a buffer of kMaxRecordBytes +
    // 1 takes up to kMaxRecordBytes bytes, the LF included.
    const qint64 n = m_input.readLine(m_buffer.data(), m_buffer.size());
    if (n <= 0) {
        line.clear();
        if (m_input.atEnd())
            return Line::End;
        fail(0, QCoreApplication::translate("lexdic", "cannot read the table: %1").arg(m_input.errorString()));
        return Line::Failed;
    }
    line = QByteArray(m_buffer.constData(), static_cast<qsizetype>(n));
    ++m_line;
    // No LF with data still to come means that the buffer cut the line short. A last line without
    // an LF is at the end of the device and passes.
    if (!line.endsWith('\n') && !m_input.atEnd()) {
        fail(m_line,
            QCoreApplication::translate("lexdic", "the line is longer than %1 bytes, far more than a record holds")
                .arg(kMaxRecordBytes));
        return Line::Failed;
    }
    if (line.endsWith('\n'))
        line.chop(1);
    // The byte-order mark has to go before the quotes are scanned: left in, it would keep a first
    // quote from opening a cell and a first header name from matching.
    if (m_line == 1 && line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    return Line::Read;
}

bool DictionaryTableReader::next(TableRow& row)
{
    // A stored error is final; reading on after a fault would start at an arbitrary point in the
    // table.
    if (m_error)
        return false;
    for (;;) {
        QByteArray bytes;
        const Line got = readLine(bytes);
        if (got != Line::Read)
            return false;
        const int firstLine = m_line;
        if (m_format == DictionaryTable::Format::Csv) {
            // A quoted cell may hold line breaks: the record runs on until its quotes close.
            while (!csvRecordComplete(bytes)) {
                QByteArray more;
                const Line further = readLine(more);
                if (further == Line::Failed)
                    return false;
                // With the quote still open at the end of the table, the text goes on to splitCsv,
                // which reports the unclosed cell.
                if (further == Line::End)
                    break;
                // Without this limit, one missing closing quote could pull the whole rest of the
                // table into memory as a single record.
                if (bytes.size() + more.size() > kMaxRecordBytes)
                    return fail(firstLine, QCoreApplication::translate("lexdic",
                                               "the record is longer than %1 bytes, far more than a record holds "
                                               "(is a quote left open?)")
                                               .arg(kMaxRecordBytes));
                // readLine removed the LF, so it is put back: it belongs to the quoted cell, and
                // splitCsv counts lines by it.
                bytes += '\n';
                bytes += more;
            }
        }

        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            // Name the physical line that holds the malformed sequence.
            int line = firstLine;
            // An LF byte cannot occur inside a multi-byte character, so each part can be decoded
            // by itself. With firstLine 5 and the fault in the third part, line ends at 7.
            for (const QByteArray& part : bytes.split('\n')) {
                QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                const QString lineText = lineDecoder.decode(part);
                if (lineDecoder.hasError())
                    break;
                ++line;
            }
            return fail(line, QCoreApplication::translate("lexdic",
                                  "the text is not valid UTF-8 (save the table as UTF-8, e.g. \"CSV UTF-8\")"));
        }

        // Holds at most one record here, since the text is a single line or a CSV record whose
        // line breaks all lie inside quotes.
        QList<RawRecord> records;
        if (auto error = m_format == DictionaryTable::Format::Csv ? splitCsv(text, firstLine, records)
                                                                  : splitTsv(text, firstLine, records)) {
            m_error = error;
            return false;
        }
        if (records.isEmpty())
            continue; // a blank line
        const RawRecord& record = records.front();
        // True for the first record only; empty lines above it were passed over already and do not
        // use it up.
        const bool first = std::exchange(m_first, false);
        // A standard header of thirteen cells is left for the check further down. Any other first
        // record is tried as a header of named columns: 単語, 意味, 訳 map to 1, 3, 11. An ordinary
        // data row names no columns and falls through.
        if (first && !(isHeader(record) && record.cells.size() == DictionaryTable::kColumnCount)) {
            // A header row of named columns: a word and a meaning column among its cells.
            QList<int> columns;
            for (const QString& cell : record.cells)
                columns.append(namedColumn(cell));
            if (columns.contains(ColWord) && columns.contains(ColMeaning)) {
                m_named = true;
                // Indexed by the sheet's cell position and giving the record column, or -1 for a
                // heading that is ignored. m_columnHeaders goes the other way, from record column
                // to the heading as written.
                m_cellColumns = columns;
                m_columnHeaders = QStringList(DictionaryTable::kColumnCount, QString());
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    if (columns.at(i) < 0) {
                        if (!record.cells.at(i).trimmed().isEmpty())
                            m_ignoredColumns.append(record.cells.at(i).trimmed());
                        continue;
                    }
                    // An empty entry means that the column has not been named yet. Two headings
                    // for one column, such as 英単語 and word, are refused because it would be
                    // unclear which cell to take.
                    if (m_columnHeaders.at(columns.at(i)).isEmpty()) {
                        m_columnHeaders[columns.at(i)] = record.cells.at(i).trimmed();
                    } else {
                        return fail(record.line,
                            QCoreApplication::translate("lexdic", "the header names the column \"%1\" twice")
                                .arg(m_columnHeaders.at(columns.at(i))));
                    }
                }
                continue;
            }
        }
        // Comes before the cell count is checked, so a blank row of the wrong width is skipped and
        // noted, not refused.
        if (DictionaryTable::allCellsEmpty(record.cells)) {
            m_skipped.append({record.line, QCoreApplication::translate("lexdic", "the row is blank; skipped")});
            continue;
        }
        if (m_named) {
            RawRecord full{record.line, QStringList(DictionaryTable::kColumnCount, QString())};
            // Cells beyond the header are dropped, and columns that a short row does not reach
            // stay empty.
            for (qsizetype i = 0; i < record.cells.size() && i < m_cellColumns.size(); ++i)
                if (m_cellColumns.at(i) >= 0)
                    full.cells[m_cellColumns.at(i)] = record.cells.at(i);
            const bool numbered = !m_columnHeaders.at(ColNumber).isEmpty();
            // Counts the rows taken, not the lines, so skipped rows leave no gap in the numbering.
            if (!numbered)
                full.cells[ColNumber] = QString::number(m_rowsTaken + 1);
            for (const int column : {ColWord, ColMeaning}) {
                full.cells[column] = full.cells.at(column).trimmed();
                if (full.cells.at(column).isEmpty() && !m_error) {
                    m_skipped.append({record.line,
                        QCoreApplication::translate("lexdic", "the row has no %1 (column \"%2\"); skipped")
                            .arg(column == ColWord ? u"word"_s : u"meaning"_s, m_columnHeaders.at(column))});
                    // Stops at the first missing cell, so a row lacking both word and meaning is
                    // noted once.
                    break;
                }
            }
            // The break above leaves only the inner loop, so the row itself is dropped here.
            if (full.cells.at(ColWord).isEmpty() || full.cells.at(ColMeaning).isEmpty())
                continue;
            row = TableRow{record.line, {}};
            if (auto error = toEntry(full, row.entry)) {
                m_error = error;
                return false;
            }
            ++m_rowsTaken;
            return true;
        }
        if (record.cells.size() != DictionaryTable::kColumnCount) {
            QString message = QCoreApplication::translate("lexdic", "expected %1 columns, found %2")
                                  .arg(DictionaryTable::kColumnCount)
                                  .arg(record.cells.size());
            // A single cell with a comma in it suggests CSV text under a name that formatOf takes
            // for TSV, so the message says how to name the file.
            if (m_format == DictionaryTable::Format::Tsv && record.cells.size() == 1
                && record.cells.front().contains(u','))
                message += QCoreApplication::translate("lexdic", " (a comma-separated table must be named .csv)");
            else if (first)
                message += QCoreApplication::translate(
                    "lexdic", " (or a header row naming the columns, such as 英単語 and 意味)");
            return fail(record.line, message);
        }
        // Reached with exactly thirteen cells, so this passes over the standard header; its
        // columns are already in record order and nothing needs remembering.
        if (first && isHeader(record))
            continue;
        // A fresh row, so that nothing from the caller's previous word, which may have been moved
        // away, carries over.
        row = TableRow{record.line, {}};
        if (auto error = toEntry(record, row.entry)) {
            m_error = error;
            return false;
        }
        return true;
    }
}
