#pragma once

#include <QStyledItemDelegate>

namespace lexedit {

// Cell editors of the word table: a line editor for one-line texts and numbers, a multi-line
// editor (Enter starts a new line, Tab or a click elsewhere ends the edit) for the example and its
// translation, taller than the row so that several lines are seen.
class CellEditorDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CellEditorDelegate)

public:
    static constexpr int kMultiLineRows = 5;

    explicit CellEditorDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace lexedit
