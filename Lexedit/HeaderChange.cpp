/*
 * Writes a whole header text through a setter, the new one on redo and the old one on undo.
 */
#include "Lexedit/HeaderChange.h"

namespace lexedit {

HeaderChange::HeaderChange(int field, const QString& text, QString before, QString after, Setter setter)
    : QUndoCommand(text)
    , m_field(field)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_setter(std::move(setter))
{
}

bool HeaderChange::mergeWith(const QUndoCommand* other)
{
    // QUndoStack offers only commands with equal ids, so the cast holds while no other class uses
    // this range from 1000.
    const auto* next = static_cast<const HeaderChange*>(other);
    if (next->m_field != m_field)
        return false;
    m_after = next->m_after;
    // Typed back to where it started: nothing left to undo.
    if (m_after == m_before)
        setObsolete(true);
    return true;
}

void HeaderChange::redo()
{
    m_setter(m_after);
}

void HeaderChange::undo()
{
    m_setter(m_before);
}

} // namespace lexedit
