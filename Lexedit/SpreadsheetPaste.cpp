/*
 * Turns a copied range of cells into word entries in two stages. parseText() or parseHtml() cuts
 * the copied text into rows of cell strings without judging the contents, and toEntries() then
 * decides which record column each cell belongs to, fills the entries and numbers them. Rows may
 * differ in length, since neither parser pads them. Cells that cannot be stored become warnings,
 * so one bad cell does not lose the rest of the paste.
 */
#include "Lexedit/SpreadsheetPaste.h"

#include "core/authoring/DictionaryTable.h"
#include "Lexedit/WordTableModel.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace lexedit {

namespace {

// Spaces around the number are ignored; empty text, "1.5" and values beyond the int range give
// false.
bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

// Takes the name without & and ;. "#x3042" is read in base 16 and "#65" in base 10, giving "A". An
// unknown name or a code out of range gives an empty string, which tells the caller to keep the
// text as typed.
QString decodeEntity(QStringView name)
{
    static const QHash<QString, QString> named = {{u"amp"_s, u"&"_s}, {u"lt"_s, u"<"_s}, {u"gt"_s, u">"_s},
        {u"quot"_s, u"\""_s}, {u"apos"_s, u"'"_s}, {u"nbsp"_s, QString(QChar(0xA0))}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return named.value(name.toString().toLower());
}

} // namespace

QList<QStringList> SpreadsheetPaste::parseText(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // A quote opens a quoted cell only while this is false, so the quote in 5" stays plain text.
    // It also marks a cell as present when its quotes are empty, so a final "" without a line
    // break still makes a row.
    bool cellStarted = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto endRow = [&] {
        row.append(cell);
        rows.append(row);
        row.clear();
        cell.clear();
        cellStarted = false;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (!cellStarted && c == u'"') {
            // A quoted cell: up to the quote that is not doubled.
            ++i;
            // Tabs and line breaks in here belong to the cell. The input "x ""y""" gives x "y",
            // each doubled quote leaving one. A quote that is never closed takes in the rest of
            // the text.
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        cell += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text.at(i++);
            }
            cellStarted = true;
            continue;
        }
        if (c == u'\t') {
            row.append(cell);
            cell.clear();
            cellStarted = false;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one break; counted as two it would put a blank row after each line.
            i += (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
            endRow();
        } else {
            cell += c;
            cellStarted = true;
            ++i;
        }
    }
    // The last line of a copied range ends with a line break; text after it is a row too.
    if (cellStarted || !row.isEmpty())
        endRow();
    return rows;
}

QList<QStringList> SpreadsheetPaste::parseHtml(const QString& html)
{
    QList<QStringList> rows;
    // Points into rows, whose items may move when it grows, so it is set again after each append.
    QStringList* row = nullptr;
    QString cell;
    bool inCell = false;
    // A run of whitespace becomes one space, written only when another character follows. Spaces
    // at the start or end of a cell or before a line break therefore vanish, while a no-break
    // space is kept as a plain space.
    bool pendingSpace = false;
    // Does nothing when no cell is open, so it can be called at any tag that might end one,
    // including when the closing td tag is left out. Line breaks left by a last paragraph are cut
    // off.
    const auto closeCell = [&] {
        if (!inCell)
            return;
        while (cell.endsWith(u'\n'))
            cell.chop(1);
        if (row)
            row->append(cell.trimmed().isEmpty() ? QString() : cell);
        cell.clear();
        inCell = false;
        pendingSpace = false;
    };
    const auto addText = [&](QStringView text) {
        for (QChar c : text) {
            if (c.isSpace() && c != QChar(0xA0)) {
                pendingSpace = !cell.isEmpty() && !cell.endsWith(u'\n');
                continue;
            }
            if (pendingSpace)
                cell += u' ';
            pendingSpace = false;
            cell += c == QChar(0xA0) ? QChar(u' ') : c;
        }
    };
    // Carried from an opening cell tag to the next td or th tag: with colspan 3, the cell text is
    // appended first and then two empty cells.
    int span = 1;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--"_s) {
                const qsizetype end = html.indexOf(u"-->"_s, i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const qsizetype end = html.indexOf(u'>', i + 1);
            // A tag that is cut off ends the scan, but the cell read so far is still kept by the
            // last closeCell().
            if (end < 0)
                break;
            const QStringView tag = QStringView(html).mid(i + 1, end - i - 1).trimmed();
            i = end + 1;
            const bool closing = tag.startsWith(u'/');
            QStringView name = closing ? tag.mid(1) : tag;
            qsizetype nameEnd = 0;
            while (nameEnd < name.size() && (name[nameEnd].isLetterOrNumber()))
                ++nameEnd;
            const QString tagName = name.left(nameEnd).toString().toLower();
            if (tagName == u"style"_s || tagName == u"script"_s) {
                if (!closing) {
                    // The content is skipped whole, because it could hold characters that look
                    // like tags. The scan resumes at the closing tag, which is then passed over.
                    const qsizetype close = html.indexOf(u"</"_s + tagName, i, Qt::CaseInsensitive);
                    i = close < 0 ? n : close;
                }
                continue;
            }
            if (tagName == u"tr"_s) {
                closeCell();
                if (!closing) {
                    rows.append(QStringList());
                    row = &rows.last();
                } else {
                    row = nullptr;
                }
            } else if (tagName == u"td"_s || tagName == u"th"_s) {
                closeCell();
                if (row) {
                    for (int k = 1; k < span; ++k)
                        row->append(QString());
                }
                span = 1;
                if (!closing) {
                    if (!row) {
                        rows.append(QStringList());
                        row = &rows.last();
                    }
                    inCell = true;
                    // A merged cell stands for several columns: the ones after it stay empty.
                    const qsizetype at = tag.indexOf(u"colspan"_s, 0, Qt::CaseInsensitive);
                    if (at >= 0) {
                        qsizetype k = at + 7;
                        while (k < tag.size() && !tag[k].isDigit())
                            ++k;
                        qsizetype d = k;
                        while (d < tag.size() && tag[d].isDigit())
                            ++d;
                        // A value that is absent or too large for int reads as 0 and becomes 1;
                        // 500 becomes 100, so one tag cannot add columns without limit.
                        span = std::clamp(tag.mid(k, d - k).toInt(), 1, 100);
                    }
                }
            } else if (inCell && (tagName == u"br"_s || (closing && (tagName == u"p"_s || tagName == u"div"_s)))) {
                cell += u'\n';
                pendingSpace = false;
            } else if (tagName == u"table"_s && closing) {
                closeCell();
                row = nullptr;
            }
            continue;
        }
        if (!inCell) {
            ++i;
            continue;
        }
        if (c == u'&') {
            const qsizetype end = html.indexOf(u';', i + 1);
            // At most nine characters may stand between & and ;, which keeps an ordinary ampersand
            // from pairing with a distant semicolon. Decoded text goes straight to addText(), so a
            // decoded < is never taken for a tag.
            if (end > i && end - i <= 10) {
                const QString decoded = decodeEntity(QStringView(html).mid(i + 1, end - i - 1));
                if (!decoded.isEmpty()) {
                    addText(decoded);
                    i = end + 1;
                    continue;
                }
            }
        }
        qsizetype end = i;
        while (end < n && html.at(end) != u'<' && html.at(end) != u'&')
            ++end;
        // At an ampersand that was not decoded the run is empty, so one character is taken as
        // plain text. This also guarantees that the loop moves on.
        addText(QStringView(html).mid(i, std::max<qsizetype>(end - i, 1)));
        i = std::max(end, i + 1);
    }
    closeCell();
    // A table row without any cell (whitespace between tags) is not a row.
    rows.removeIf([](const QStringList& r) { return r.isEmpty(); });
    return rows;
}

SpreadsheetPaste::Result SpreadsheetPaste::toEntries(
    const QList<QStringList>& rows, const QList<int>& columns, std::int32_t firstNumber)
{
    Result result;
    QList<int> headerColumns;
    qsizetype first = 0;
    if (!rows.isEmpty()) {
        const QStringList& head = rows.front();
        bool named = false;
        bool allNames = true;
        for (const QString& cell : head) {
            const int column = cell.trimmed().isEmpty() ? -1 : DictionaryTable::columnNamed(cell);
            if (!cell.trimmed().isEmpty() && column < 0)
                allNames = false;
            named = named || column >= 0;
            headerColumns.append(column);
        }
        // One non-empty cell that names no column makes the whole first row data. An empty heading
        // keeps -1, and the cells under it are skipped.
        if (named && allNames) {
            result.header = true;
            first = 1;
        } else {
            headerColumns.clear();
        }
    }
    result.entries.reserve(rows.size() - first);
    std::int32_t next = firstNumber;
    for (qsizetype r = first; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        if (DictionaryTable::allCellsEmpty(cells))
            continue;
        QList<int> targets = headerColumns;
        if (targets.isEmpty()) {
            // Without a header the choice is made row by row: a full record starting with a number
            // fills all columns in order, and other rows fill the given columns from the left.
            // Cells beyond the targets are dropped.
            if (cells.size() == WordTableModel::kColumnCount && isWholeNumber(cells.front())) {
                for (int k = 0; k < WordTableModel::kColumnCount; ++k)
                    targets.append(k);
            } else {
                targets = columns;
            }
        }
        WordEntry entry;
        bool numbered = false;
        for (qsizetype k = 0; k < cells.size() && k < targets.size(); ++k) {
            const int column = targets.at(k);
            if (column < 0)
                continue;
            const QString& text = cells.at(k);
            // An empty number cell is no error: it gives no warning, and the word takes the
            // running number.
            if (column == WordTableModel::kNumber && text.trimmed().isEmpty())
                continue;
            if (!WordTableModel::setCellText(entry, column, text)) {
                // The title and the pasted text go into one arg() call, so a %2 or %3 inside them
                // is not replaced in turn. The row number counts from 1 and includes the header
                // and blank rows.
                result.warnings.append(u"%1 行目の「%2」の「%3」は数ではないため、0 にしました。"_s.arg(r + 1).arg(
                    WordTableModel::columnTitle(column), text));
                continue;
            }
            numbered = numbered || column == WordTableModel::kNumber;
        }
        if (!numbered)
            entry.number = next;
        // Numbering continues after the highest number so far: starting at 10, rows with no
        // number, 20 and no number get 10, 20 and 21.
        next = std::max(next, entry.number) + 1;
        result.entries.append(std::move(entry));
    }
    return result;
}

} // namespace lexedit
