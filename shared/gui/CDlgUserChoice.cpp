/*
 * Shows the profile files of a folder as rows with check boxes and hands back the first checked
 * one. The constructor builds the controls; the folder is read into m_learners when the dialog is
 * first shown, and fillList turns those records into rows. okPressed maps the checked row back to
 * its record by index, so the rows must stay in the order of m_learners. execUntilChosen opens the
 * dialog again after an OK that yielded no row.
 */
#include "gui/CDlgUserChoice.h"

#include "gui/DialogService.h"
#include "gui/GridLineDelegate.h"
#include "gui/HeaderWidths.h"
#include "gui/MessageService.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Column
{
    const char16_t* header;
    int percent; // of the list's client width at opening
};

// The position is both the column number and the index given to UserProfile::field in fillList, so
// swapping rows here moves a header away from its data. A row too few still compiles and leaves a
// null header with 0 percent. The percentages add up to 97, not 100.
constexpr std::array<Column, CDlgUserChoice::kColumnCount> kColumns = {{
    {u"氏名", 26},
    {u"ミドルネーム", 10},
    {u"姓名,ファミリーネーム", 27},
    {u"学校名、会社名", 20},
    {u"学年、部署", 7},
    {u"組、課", 7},
}};

} // namespace

CDlgUserChoice::CDlgUserChoice(Program program, const QString& folder, QWidget* parent)
    : TemplateDialog(dialogTemplate(program), parent)
    , m_program(program)
    , m_folder(folder)
{
    QTreeWidget* view = list();
    Q_ASSERT(view);
    // The view does not take ownership of its delegate, so the view is made its parent.
    view->setItemDelegate(new GridLineDelegate(view));
    // Sorting must stay off: okPressed uses the row number as an index into m_learners.
    view->setSortingEnabled(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Static because the constructor calls it to initialise the base class, before m_program is set.
DialogTemplate CDlgUserChoice::dialogTemplate(Program program)
{
    const bool study = program == Program::Lexfolio;
    DialogTemplate t;
    t.id = study ? kStudyTemplateId : kViewerTemplateId;
    t.caption = u"ユーザー選択"_s;
    t.size = study ? QSize(318, 169) : QSize(316, 168);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    // Leaves a margin of 10 on both sides. For the width 318 the list runs from 10 to 308, OK from
    // 186 to 242 and Cancel from 252 to 308.
    const int width = t.size.width() - 20;
    const int right = t.size.width() - 10;
    // The folder, the chosen row and the chosen fields travel in members, not in hidden statics.
    t.controls = {
        {kUnnamedControl, ControlKind::StaticText, u"● 次の中から使用するユーザーを１つだけ選択してください。"_s,
            QRect(10, 8, width, 11)},
        {kUnnamedControl, ControlKind::StaticText,
            u"\u3000\u3000複数選択した場合は、上位の１つだけが対象となります。"_s, QRect(10, 21, width, 11)},
        {listId(program), ControlKind::ListView, QString(), QRect(10, 35, width, 104)},
        {kOkId, ControlKind::DefaultButton, u"OK"_s, QRect(right - 122, 146, 56, 16)},
        {kCancelId, ControlKind::Button, u"キャンセル"_s, QRect(right - 56, 146, 56, 16)},
    };
    return t;
}

int CDlgUserChoice::listId(Program program)
{
    return program == Program::Lexfolio ? kStudyListId : kViewerListId;
}

QTreeWidget* CDlgUserChoice::list() const
{
    return control<QTreeWidget>(listId(m_program));
}

bool CDlgUserChoice::execUntilChosen()
{
    while (execDialog(*this) == QDialog::Accepted) {
        if (!m_chosenRow.isEmpty())
            return true;
    }
    return false;
}

void CDlgUserChoice::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (!m_listed) {
            // Set before the read, so a show that arrives while listLearners is still running does
            // not start a second one.
            m_listed = true;
            // QDir takes an empty path as the current directory, whose files must not be listed
            // here.
            if (!m_folder.isEmpty())
                listLearners();
        }
        fillList();
    }
    // Comes last, so the rows are in place before the dialog appears.
    TemplateDialog::setVisible(visible);
}

void CDlgUserChoice::listLearners()
{
    // Folders and hidden files match the pattern too, as in the platform's file search; a
    // folder cannot be opened as a profile and ends the listing like any other unreadable
    // file. A defined order keeps the rows stable across file systems.
    const QDir dir(m_folder);
    const QStringList names = dir.entryList(
        {u"*.ini"_s}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        bool damaged = false;
        const auto [read, messages] = readProfileFile(dir.filePath(name), &damaged);
        showMessages(messages);
        // A damaged file has been named as such; the others are still listed.
        if (damaged)
            continue;
        // Appended before the read is checked, so a file that cannot be opened still gets a row.
        // With a.ini good, b.ini unreadable and c.ini good, the list holds a's record and an empty
        // one, and c.ini is not read.
        m_learners.append(UserProfile());
        if (!read) {
            showMessage(u"ファイルを開けませんでした。"_s, MessageIcon::Error);
            return;
        }
        m_learners.last() = *read;
    }
}

void CDlgUserChoice::fillList()
{
    QTreeWidget* view = list();
    QStringList headers;
    QList<int> percents;
    for (const Column& c : kColumns) {
        headers.append(QString::fromUtf16(c.header));
        percents.append(c.percent);
    }
    setUpReportColumns(*view, headers, percents, {});
    for (const UserProfile& learner : std::as_const(m_learners)) {
        auto* item = new QTreeWidgetItem(view);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag alone draws no box; the check box appears once column 0 holds a check state.
        item->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < kColumnCount; ++i)
            item->setText(i, learner.field(i));
    }
}

void CDlgUserChoice::okPressed()
{
    // Cleared first, so an OK without a check mark does not keep the row of an earlier OK.
    m_chosenRow.clear();
    const QTreeWidget* view = list();
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        if (view->topLevelItem(row)->checkState(0) == Qt::Checked) {
            // Text rather than a number, so that row 0 (\"0\") differs from no choice (empty).
            m_chosenRow = QString::number(row);
            m_chosen = m_learners.value(row);
            break;
        }
    }
    if (m_chosenRow.isEmpty())
        showMessage(u"チェックが付いていません。"_s,
            m_program == Program::Lexfolio ? MessageIcon::Warning : MessageIcon::Information);
    // Closes the dialog even when nothing was checked; execUntilChosen sees the empty m_chosenRow
    // and opens it again.
    accept();
}
