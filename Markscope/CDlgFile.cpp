/*
 * Lists the test data files of one folder with check boxes and deletes the checked ones after a
 * confirmation. The folder is read when the dialog is first shown, not when it is built. From then
 * on row n of the tree and entry n of m_files describe the same file, and deleteChecked() removes
 * from both together to keep it so.
 */
#include "Markscope/CDlgFile.h"

#include "gui/DialogService.h"
#include "gui/GridLineDelegate.h"
#include "gui/HeaderWidths.h"
#include "gui/MessageService.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTreeWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace markscope {

namespace {

struct Column
{
    const char16_t* header;
    int percent; // of the list's client width at opening
    Qt::Alignment alignment;
};

// The order matches the column numbers fillList() writes to. The percents add up to 97, not 100.
constexpr std::array<Column, CDlgFile::kColumnCount> kColumns = {{
    {u"ファイル名", 30, Qt::AlignLeft},
    {u"更新日時", 30, Qt::AlignLeft},
    {u"サイズ(byte)", 20, Qt::AlignRight},
    {u"判断", 17, Qt::AlignHCenter},
}};

} // namespace

CDlgFile::CDlgFile(const QString& folder, QWidget* parent)
    : TemplateDialog(dialogTemplate(), parent)
    , m_folder(folder)
{
    QTreeWidget* view = list();
    Q_ASSERT(view);
    view->setItemDelegate(new GridLineDelegate(view));
    // Sorting would move rows without moving m_files, and deleteChecked() would then take the
    // wrong file name for a row.
    view->setSortingEnabled(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (auto* button = control<QAbstractButton>(kDeleteId))
        connect(button, &QAbstractButton::clicked, this, &CDlgFile::deleteChecked);
}

DialogTemplate CDlgFile::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"テストデータのファイル"_s;
    t.size = QSize(316, 257);
    t.fontFamily = u"ＭＳ ゴシック"_s;
    t.pointSize = 12;
    // The folder travels in a member, not in the hidden static 1001.
    t.controls = {
        {kUnnamedControl, ControlKind::StaticText,
            u"削除したいファイルにチェックを付け、\u3000右の削除ボタンをクリックしてください。"_s,
            QRect(7, 8, 236, 24)},
        {kOkId, ControlKind::DefaultButton, u"閉じる"_s, QRect(252, 7, 57, 16)},
        {kDeleteId, ControlKind::Button, u"削除"_s, QRect(252, 27, 57, 16)},
        {kCancelId, ControlKind::Button, u"キャンセル"_s, QRect(252, 47, 57, 16), ControlFlag::Hidden},
        {kListId, ControlKind::ListView, QString(), QRect(7, 50, 302, 200)},
    };
    return t;
}

int CDlgFile::execModal()
{
    return execDialog(*this);
}

QTreeWidget* CDlgFile::list() const
{
    return control<QTreeWidget>(kListId);
}

void CDlgFile::setVisible(bool visible)
{
    // Runs once: fillList() appends without clearing, so filling again on a later show would
    // double the rows.
    if (visible && !m_listed) {
        m_listed = true;
        m_files = listTestDataFiles(m_folder);
        fillList();
    }
    TemplateDialog::setVisible(visible);
}

void CDlgFile::fillList()
{
    QTreeWidget* view = list();
    QStringList headers;
    QList<int> percents;
    QList<Qt::Alignment> alignments;
    for (const Column& c : kColumns) {
        headers.append(QString::fromUtf16(c.header));
        percents.append(c.percent);
        alignments.append(c.alignment);
    }
    setUpReportColumns(*view, headers, percents, alignments);
    for (const TestDataFile& file : std::as_const(m_files)) {
        // Passing the view as parent appends the row at the end, which gives the rows the order of
        // m_files.
        auto* item = new QTreeWidgetItem(view);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setText(0, file.fileName);
        item->setText(1, file.timeText);
        item->setText(2, groupedSize(file.size));
        item->setText(3, file.judgement());
        for (int i = 0; i < kColumnCount; ++i)
            item->setTextAlignment(i, kColumns[static_cast<std::size_t>(i)].alignment | Qt::AlignVCenter);
    }
}

void CDlgFile::deleteChecked()
{
    QTreeWidget* view = list();
    // Counted before anything is asked, so the confirmation appears only when there is something
    // to delete.
    int checked = 0;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        if (view->topLevelItem(row)->checkState(0) == Qt::Checked)
            ++checked;
    }
    if (checked == 0) {
        showMessage(u"チェックが付いていません。"_s, MessageIcon::Information);
        return;
    }
    if (showMessage(u"削除してもよろしいですか？"_s, MessageIcon::Warning, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The index moves on only past a row that stays, because a removal shifts the next row into
    // its place. With A and B checked out of A, B, C, row 0 is removed twice, then C is passed and
    // the loop ends.
    int row = 0;
    while (row < view->topLevelItemCount()) {
        if (view->topLevelItem(row)->checkState(0) != Qt::Checked) {
            ++row;
            continue;
        }
        // A file that stays (in use, no rights) is not reported; the next opening lists it again.
        deleteTestDataFile(m_folder, m_files.at(row).fileName);
        // Done after the deletion, which still needs the file name from this entry.
        m_files.removeAt(row);
        // takeTopLevelItem() hands the item over to the caller, so it is deleted here.
        delete view->takeTopLevelItem(row);
    }
}

} // namespace markscope
