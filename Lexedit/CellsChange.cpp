/*
 * Undoable change of a set of cells; QUndoStack calls redo() on push, so the constructor only
 * stores them.
 */
#include "Lexedit/CellsChange.h"

#include "Lexedit/WordTableModel.h"

namespace lexedit {

CellsChange::CellsChange(WordTableModel& model, const QString& text, QList<Cell> cells)
    : QUndoCommand(text)
    , m_model(model)
    , m_cells(std::move(cells))
{
}

void CellsChange::redo()
{
    for (const Cell& c : m_cells)
        m_model.applyCell(c.row, c.column, c.after);
}

void CellsChange::undo()
{
    // Runs backwards so that a cell listed twice ends with its earliest text.
    for (auto it = m_cells.crbegin(); it != m_cells.crend(); ++it)
        m_model.applyCell(it->row, it->column, it->before);
}

} // namespace lexedit
