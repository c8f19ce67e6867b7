#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

namespace lexedit {

class WordTableModel;

// Cells set to new texts, and back: an edit in place, a replace, a renumbering.
class CellsChange final : public QUndoCommand
{
public:
    struct Cell
    {
        int row = 0;
        int column = 0;
        QString before;
        QString after;
    };

    CellsChange(WordTableModel& model, const QString& text, QList<Cell> cells);

    void redo() override;
    void undo() override;

private:
    WordTableModel& m_model;
    QList<Cell> m_cells;
};

} // namespace lexedit
