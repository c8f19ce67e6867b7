/*
 * Searches the cells of a word list and works out replacements without changing the list itself.
 * Both searches read cells through WordTableModel::cellText, so a number is matched by its decimal
 * digits. One gives a single position to move to, the other gives before and after texts in the
 * form CellsChange takes.
 */
#include "Lexedit/WordFind.h"

#include "Lexedit/WordTableModel.h"

namespace lexedit {

std::optional<WordFind::Cell> WordFind::next(const QList<WordEntry>& entries, const QList<int>& columns, Cell from,
    const QString& needle, Qt::CaseSensitivity cs, bool backwards)
{
    if (needle.isEmpty() || columns.isEmpty() || entries.isEmpty())
        return std::nullopt;
    const qsizetype width = columns.size();
    const qsizetype total = entries.size() * width;
    qsizetype start = columns.indexOf(from.column);
    // A column that is not shown starts just outside the row, so the first step lands on the row's
    // first cell, or on its last going backwards.
    if (start < 0)
        start = backwards ? width : -1;
    qsizetype position = std::clamp<qsizetype>(from.row, 0, entries.size() - 1) * width + start;
    // With 2 rows of 3 columns, place 5 steps forward to (5 + 1) % 6 = 0, the first cell.
    for (qsizetype step = 0; step < total; ++step) {
        position = backwards ? (position - 1 + total) % total : (position + 1) % total;
        const int row = static_cast<int>(position / width);
        const int column = columns.at(position % width);
        if (WordTableModel::cellText(entries.at(row), column).contains(needle, cs))
            return Cell{row, column};
    }
    return std::nullopt;
}

QList<CellsChange::Cell> WordFind::replaceAll(const QList<WordEntry>& entries, const QList<int>& columns,
    const QString& needle, const QString& replacement, Qt::CaseSensitivity cs)
{
    QList<CellsChange::Cell> changes;
    if (needle.isEmpty())
        return changes;
    for (qsizetype r = 0; r < entries.size(); ++r) {
        for (int column : columns) {
            // A replacement could leave text that a number column refuses.
            if (WordTableModel::isNumberColumn(column))
                continue;
            const QString before = WordTableModel::cellText(entries.at(r), column);
            if (!before.contains(needle, cs))
                continue;
            QString after = before;
            after.replace(needle, replacement, cs);
            changes.append({static_cast<int>(r), column, before, after});
        }
    }
    return changes;
}

} // namespace lexedit
