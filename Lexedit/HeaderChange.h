#pragma once

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace lexedit {

// A text of the list's own form (title, languages) set, and back. Consecutive typing in the same
// field merges into one step.
class HeaderChange final : public QUndoCommand
{
public:
    using Setter = std::function<void(const QString&)>;

    HeaderChange(int field, const QString& text, QString before, QString after, Setter setter);

    int id() const override { return 1000 + m_field; }
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;

private:
    int m_field;
    QString m_before;
    QString m_after;
    Setter m_setter;
};

} // namespace lexedit
