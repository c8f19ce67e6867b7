/*
 * Undoes in the reverse order of redo, so that positions are applied to the list they were counted
 * in: moving row 3 up removes 3 and inserts at 2, and undo removes 2 and inserts at 3.
 */
#include "Lexedit/RowsChange.h"

#include "Lexedit/WordTableModel.h"

#include <algorithm>

namespace lexedit {

RowsChange::RowsChange(WordTableModel& model, const QString& text, QList<int> removed, Rows inserted)
    : QUndoCommand(text)
    , m_model(model)
    , m_removedPositions(std::move(removed))
    , m_inserted(std::move(inserted))
{
    std::sort(m_removedPositions.begin(), m_removedPositions.end());
    m_removedPositions.erase(
        std::unique(m_removedPositions.begin(), m_removedPositions.end()), m_removedPositions.end());
    // Ascending order makes each position final, since later insertions fall below it.
    std::sort(m_inserted.begin(), m_inserted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

QList<int> RowsChange::insertedPositions() const
{
    QList<int> positions;
    positions.reserve(m_inserted.size());
    for (const auto& row : m_inserted)
        positions.append(row.first);
    return positions;
}

void RowsChange::redo()
{
    if (!m_removedPositions.isEmpty()) {
        const QList<WordEntry> taken = m_model.applyRemove(m_removedPositions);
        // Refilled on each redo; pairing by index needs applyRemove() to return the rows in
        // ascending position order.
        m_removed.clear();
        m_removed.reserve(taken.size());
        for (qsizetype i = 0; i < taken.size(); ++i)
            m_removed.append({m_removedPositions.at(i), taken.at(i)});
    }
    m_model.applyInsert(m_inserted);
}

void RowsChange::undo()
{
    m_model.applyRemove(insertedPositions());
    m_model.applyInsert(m_removed);
}

} // namespace lexedit
