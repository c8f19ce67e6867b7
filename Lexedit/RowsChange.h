#pragma once

#include "core/dictionary/WordEntry.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

namespace lexedit {

class WordTableModel;

// Rows taken out and rows put in, and back: adding, deleting, moving and pasting rows. Redo
// removes `removed` (positions in the list before the change) and then inserts `inserted`
// (positions in the list after it); undo does the opposite.
class RowsChange final : public QUndoCommand
{
public:
    using Rows = QList<std::pair<int, WordEntry>>;

    RowsChange(WordTableModel& model, const QString& text, QList<int> removed, Rows inserted);

    // The rows that redo leaves selected: the inserted ones.
    QList<int> insertedPositions() const;

    void redo() override;
    void undo() override;

private:
    WordTableModel& m_model;
    QList<int> m_removedPositions;
    Rows m_removed; // filled on the first redo
    Rows m_inserted;
};

} // namespace lexedit
