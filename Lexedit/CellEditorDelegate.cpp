/*
 * Picks the editor for a table cell by its column and carries the text between the model and that
 * editor. Only createEditor looks at the column; the later steps recognise a multi-line cell by
 * its QPlainTextEdit and leave the rest to QStyledItemDelegate.
 */
#include "Lexedit/CellEditorDelegate.h"

#include "Lexedit/WordTableModel.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace lexedit {

CellEditorDelegate::CellEditorDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* CellEditorDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!WordTableModel::isMultiLineColumn(index.column()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(u"multiLineEditor"_s);
    // Otherwise Tab could end up in the text as a character, which the dictionary check reports.
    editor->setTabChangesFocus(true);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return editor;
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        QString value = index.data(Qt::EditRole).toString();
        value.replace(u"\r\n"_s, u"\n"_s);
        text->setPlainText(value);
        text->moveCursor(QTextCursor::End);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        // toPlainText separates lines with \n alone, so the model gets no \r\n back from this
        // editor.
        model->setData(index, text->toPlainText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void CellEditorDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!qobject_cast<QPlainTextEdit*>(editor)) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    QRect rect = option.rect;
    // At a line spacing of 16 this gives at least 5 * 16 + 8 = 88 pixels; a taller row or a column
    // wider than 320 keeps its own size.
    rect.setHeight(std::max(rect.height(), option.fontMetrics.lineSpacing() * kMultiLineRows + 8));
    rect.setWidth(std::max(rect.width(), 320));
    // Kept inside the table, so that the last rows' editor is not cut off.
    if (const QWidget* area = editor->parentWidget(); area && rect.bottom() > area->height())
        rect.moveBottom(std::max(area->height() - 1, rect.height()));
    // In an area shorter than the editor the bottom edge was set to rect.height(), which puts the
    // top at 1, so the first lines stay in view.
    editor->setGeometry(rect);
}

} // namespace lexedit
