/*
 * Edits a working copy of the toolbar layouts in three columns: the toolbars, the available
 * commands and the buttons of the selected toolbar. m_toolBars is the model and list rows are
 * indexes into it, so an edit changes the layout first and then refills the list, naming the row
 * to select. The refills block the list's signals; fillToolBarList() therefore calls
 * fillButtonList() itself, which ends in updateButtons() to enable what now applies. OK and Cancel
 * only end the dialog here, and nothing is written back to the caller's list.
 */
#include "gui/ToolbarCustomizeDialog.h"

#include "gui/CommandTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kIdRole = Qt::UserRole;

// Auto-default is off because Enter in a QDialog could otherwise press one of these editing
// buttons.
QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QString separatorText()
{
    return u"──── 区切り ────"_s;
}

// The number at the end of an internal name: userToolBar3 gives 3. A name with another prefix
// gives 0, and so does a rest that is not a number, as toInt() returns 0 on failure.
int userNumber(const QString& name)
{
    static const QString prefix = u"userToolBar"_s;
    if (!name.startsWith(prefix))
        return 0;
    return name.mid(prefix.size()).toInt();
}

} // namespace

QString ToolbarCustomizeDialog::caption()
{
    return u"カスタマイズ"_s;
}

QString ToolbarCustomizeDialog::defaultUserTitle(int n)
{
    return u"ユーザー定義 "_s + QString::number(n);
}

ToolbarCustomizeDialog::ToolbarCustomizeDialog(const QList<ToolBarLayout>& toolBars,
    const QList<CommandChoice>& commands, bool userToolBarsAllowed, QWidget* parent)
    : QDialog(parent)
    , m_toolBars(toolBars)
    , m_commands(commands)
    , m_userToolBarsAllowed(userToolBarsAllowed)
{
    setObjectName(u"toolbarCustomizeDialog"_s);
    setWindowTitle(caption());

    auto* barsBox = new QGroupBox(u"ツール バー"_s, this);
    m_toolBarList = new QListWidget(barsBox);
    m_toolBarList->setObjectName(u"toolBarList"_s);
    m_toolBarName = new QLineEdit(barsBox);
    m_toolBarName->setObjectName(u"toolBarName"_s);
    m_toolBarName->setPlaceholderText(u"ツール バー名"_s);
    m_new = makeButton(u"新規(&N)"_s, u"newToolBar"_s, barsBox);
    m_rename = makeButton(u"名前の変更(&E)"_s, u"renameToolBar"_s, barsBox);
    m_delete = makeButton(u"削除(&D)"_s, u"deleteToolBar"_s, barsBox);
    m_reset = makeButton(u"リセット(&R)"_s, u"resetToolBar"_s, barsBox);
    auto* barsLayout = new QGridLayout(barsBox);
    barsLayout->addWidget(m_toolBarList, 0, 0, 1, 2);
    barsLayout->addWidget(m_toolBarName, 1, 0, 1, 2);
    barsLayout->addWidget(m_new, 2, 0);
    barsLayout->addWidget(m_rename, 2, 1);
    barsLayout->addWidget(m_delete, 3, 0);
    barsLayout->addWidget(m_reset, 3, 1);
    // The controls for user toolbars are hidden rather than left out, so the other methods can use
    // their pointers without a check. Reset stays visible, since it serves the toolbars that are
    // not the user's.
    m_new->setVisible(m_userToolBarsAllowed);
    m_rename->setVisible(m_userToolBarsAllowed);
    m_delete->setVisible(m_userToolBarsAllowed);
    m_toolBarName->setVisible(m_userToolBarsAllowed);

    auto* commandsBox = new QGroupBox(u"コマンド"_s, this);
    // Every row shows its picture at the size of the largest command picture.
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // Must be final before the first rowIcon() call, which sizes its blank picture by it. Width
    // and height grow separately: a start of 16x16 and a picture of 24x12 give 24x16.
    m_rowIconSize = QSize(small, small);
    for (const CommandChoice& c : std::as_const(m_commands))
        for (const QSize size : c.icon.availableSizes())
            m_rowIconSize = m_rowIconSize.expandedTo(size);
    m_commandList = new QListWidget(commandsBox);
    m_commandList->setObjectName(u"commandList"_s);
    m_commandList->setIconSize(m_rowIconSize);
    for (const CommandChoice& c : std::as_const(m_commands)) {
        auto* item = new QListWidgetItem(rowIcon(c.icon), c.text, m_commandList);
        item->setData(kIdRole, c.id);
    }
    (new QVBoxLayout(commandsBox))->addWidget(m_commandList);

    auto* buttonsBox = new QGroupBox(u"ボタン"_s, this);
    m_buttonList = new QListWidget(buttonsBox);
    m_buttonList->setObjectName(u"buttonList"_s);
    m_buttonList->setIconSize(m_rowIconSize);
    m_add = makeButton(u"追加(&A) →"_s, u"addButton"_s, buttonsBox);
    m_addSeparator = makeButton(u"区切りの追加(&S)"_s, u"addSeparator"_s, buttonsBox);
    m_remove = makeButton(u"削除(&M)"_s, u"removeButton"_s, buttonsBox);
    m_up = makeButton(u"上へ(&U)"_s, u"moveUp"_s, buttonsBox);
    m_down = makeButton(u"下へ(&W)"_s, u"moveDown"_s, buttonsBox);
    auto* buttonsLayout = new QGridLayout(buttonsBox);
    buttonsLayout->addWidget(m_buttonList, 0, 0, 1, 2);
    buttonsLayout->addWidget(m_add, 1, 0);
    buttonsLayout->addWidget(m_addSeparator, 1, 1);
    buttonsLayout->addWidget(m_remove, 2, 0);
    buttonsLayout->addWidget(m_up, 3, 0);
    buttonsLayout->addWidget(m_down, 3, 1);

    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"okButton"_s);
    QPushButton* cancel = box->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"cancelButton"_s);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(barsBox);
    columns->addWidget(commandsBox, 1);
    columns->addWidget(buttonsBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(box);

    // Handles a row chosen by the user. fillToolBarList() blocks this signal and does the same two
    // steps itself.
    connect(m_toolBarList, &QListWidget::currentRowChanged, this, [this] {
        fillButtonList(0);
        if (const ToolBarLayout* bar = selectedToolBar())
            m_toolBarName->setText(bar->title);
    });
    connect(m_buttonList, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);
    connect(m_commandList, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);
    connect(m_commandList, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::addButton);
    connect(m_new, &QPushButton::clicked, this, &ToolbarCustomizeDialog::newToolBar);
    connect(m_rename, &QPushButton::clicked, this, &ToolbarCustomizeDialog::renameToolBar);
    connect(m_delete, &QPushButton::clicked, this, &ToolbarCustomizeDialog::deleteToolBar);
    connect(m_reset, &QPushButton::clicked, this, &ToolbarCustomizeDialog::resetToolBar);
    connect(m_add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addButton);
    connect(m_addSeparator, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addSeparator);
    connect(m_remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeButton);
    connect(m_up, &QPushButton::clicked, this, [this] { moveButton(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveButton(1); });

    // Needs all the controls in place, because the fill ends in updateButtons(), which touches all
    // three columns.
    fillToolBarList(0);
    // Signals of the command list are not blocked, so choosing its first row runs updateButtons()
    // again, which can now enable Add.
    if (m_commandList->count() > 0)
        m_commandList->setCurrentRow(0);
}

// The pointer leads into m_toolBars and holds only until a toolbar is added or removed. It is null
// when no row is current, so callers check it.
ToolBarLayout* ToolbarCustomizeDialog::selectedToolBar()
{
    const int row = m_toolBarList->currentRow();
    return row >= 0 && row < m_toolBars.size() ? &m_toolBars[row] : nullptr;
}

// The row is also the index into the selected toolbar's buttons; it is -1 when no button is
// selected.
int ToolbarCustomizeDialog::selectedButtonRow() const
{
    return m_buttonList->currentRow();
}

// An id that is not among the commands is shown as its number, so it still gets a row and the rows
// keep matching the layout's indexes.
QString ToolbarCustomizeDialog::commandText(int id) const
{
    for (const CommandChoice& c : m_commands) {
        if (c.id == id)
            return c.text;
    }
    return QString::number(id);
}

QIcon ToolbarCustomizeDialog::rowIcon(const QIcon& icon) const
{
    if (!icon.isNull())
        return icon;
    // A row without a picture keeps the height and the text column of the rows with one.
    QPixmap blank(m_rowIconSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QIcon ToolbarCustomizeDialog::commandIcon(int id) const
{
    for (const CommandChoice& c : m_commands) {
        if (c.id == id)
            return c.icon;
    }
    return {};
}

void ToolbarCustomizeDialog::fillToolBarList(int selectRow)
{
    // Without the blocker setCurrentRow() would also run the row handler, which fills the same
    // controls a second time.
    const QSignalBlocker blocker(m_toolBarList);
    m_toolBarList->clear();
    for (const ToolBarLayout& bar : std::as_const(m_toolBars))
        m_toolBarList->addItem(bar.title);
    // The wanted row is brought into range: deleting the first toolbar asks for row -1 and gets
    // row 0.
    m_toolBarList->setCurrentRow(qBound(0, selectRow, int(m_toolBars.size()) - 1));
    if (const ToolBarLayout* bar = selectedToolBar())
        m_toolBarName->setText(bar->title);
    fillButtonList(0);
}

// Makes one row for each id, in layout order and with separators included, so that a row number
// can index bar->buttons directly. Without a selected toolbar the list stays empty.
void ToolbarCustomizeDialog::fillButtonList(int selectRow)
{
    const QSignalBlocker blocker(m_buttonList);
    m_buttonList->clear();
    if (const ToolBarLayout* bar = selectedToolBar()) {
        for (int id : bar->buttons) {
            auto* item = id == CommandTable::kSeparator
                             ? new QListWidgetItem(rowIcon({}), separatorText(), m_buttonList)
                             : new QListWidgetItem(rowIcon(commandIcon(id)), commandText(id), m_buttonList);
            item->setData(kIdRole, id);
        }
    }
    // Removing the last of five buttons asks for row 4, and the clamp selects row 3, the new last
    // one.
    if (m_buttonList->count() > 0)
        m_buttonList->setCurrentRow(qBound(0, selectRow, m_buttonList->count() - 1));
    // Called directly because the blocked list has not reported its new row.
    updateButtons();
}

void ToolbarCustomizeDialog::updateButtons()
{
    const ToolBarLayout* bar = selectedToolBar();
    const int row = selectedButtonRow();
    const int count = m_buttonList->count();
    m_rename->setEnabled(bar && bar->user);
    m_delete->setEnabled(bar && bar->user);
    // Reset is offered only where it would change something: the toolbar is not a user's own and
    // its buttons differ from the defaults, in choice or in order.
    m_reset->setEnabled(bar && !bar->user && bar->buttons != bar->defaultButtons);
    m_add->setEnabled(bar && m_commandList->currentRow() >= 0);
    m_addSeparator->setEnabled(bar != nullptr);
    m_remove->setEnabled(bar && row >= 0);
    m_up->setEnabled(bar && row > 0);
    // With three buttons, Down is enabled for rows 0 and 1 only.
    m_down->setEnabled(bar && row >= 0 && row < count - 1);
}

void ToolbarCustomizeDialog::newToolBar()
{
    if (!m_userToolBarsAllowed)
        return;
    // The internal name takes the highest number in use plus one, while the default title counts
    // the user toolbars. With userToolBar1 and userToolBar3 present, the new one is named
    // userToolBar4 and its default title ends in 3.
    int number = 0;
    int users = 0;
    for (const ToolBarLayout& bar : std::as_const(m_toolBars)) {
        number = std::max(number, userNumber(bar.name));
        users += bar.user ? 1 : 0;
    }
    ToolBarLayout bar;
    bar.name = u"userToolBar"_s + QString::number(number + 1);
    // The name field usually still holds the selected toolbar's title, so its text counts as a new
    // name only if no toolbar has that title.
    const QString typed = m_toolBarName->text().trimmed();
    const bool typedNewName = !typed.isEmpty()
                              && std::none_of(m_toolBars.cbegin(), m_toolBars.cend(),
                                  [&](const ToolBarLayout& b) { return b.title == typed; });
    bar.title = typedNewName ? typed : defaultUserTitle(users + 1);
    bar.user = true;
    m_toolBars.append(bar);
    fillToolBarList(int(m_toolBars.size()) - 1);
}

void ToolbarCustomizeDialog::renameToolBar()
{
    ToolBarLayout* bar = selectedToolBar();
    const QString title = m_toolBarName->text().trimmed();
    if (!bar || !bar->user || title.isEmpty())
        return;
    bar->title = title;
    // The refill brings the new title into the list and keeps the toolbar selected, but the button
    // selection goes back to the first row.
    fillToolBarList(m_toolBarList->currentRow());
}

void ToolbarCustomizeDialog::deleteToolBar()
{
    const ToolBarLayout* bar = selectedToolBar();
    if (!bar || !bar->user)
        return;
    const int row = m_toolBarList->currentRow();
    // This removes the element that bar points to, so bar must not be used from here on.
    m_toolBars.removeAt(row);
    fillToolBarList(row - 1);
}

void ToolbarCustomizeDialog::resetToolBar()
{
    ToolBarLayout* bar = selectedToolBar();
    if (!bar || bar->user)
        return;
    bar->buttons = bar->defaultButtons;
    fillButtonList(0);
}

// Inserts at the row after the selected one and selects the new button, so that several added in a
// row keep their order. With row 1 selected the id goes to index 2, and the next one to index 3.
// With no row selected, -1 + 1 puts it at the front.
void ToolbarCustomizeDialog::insertButton(int id)
{
    ToolBarLayout* bar = selectedToolBar();
    if (!bar)
        return;
    // After the selected button, as a toolbar grows to the right.
    const int at = m_buttonList->count() == 0 ? 0 : selectedButtonRow() + 1;
    bar->buttons.insert(at, id);
    fillButtonList(at);
}

// A double click on a command also comes here, even while Add is disabled, so the missing toolbar
// has to be handled: insertButton() then returns without a change.
void ToolbarCustomizeDialog::addButton()
{
    const QListWidgetItem* item = m_commandList->currentItem();
    if (!item)
        return;
    const int id = item->data(kIdRole).toInt();
    // A command appears once per toolbar; adding it again selects it.
    if (const ToolBarLayout* bar = selectedToolBar(); bar && bar->buttons.contains(id)) {
        // This list's signals are live here, so the change of row updates the buttons by itself.
        m_buttonList->setCurrentRow(int(bar->buttons.indexOf(id)));
        return;
    }
    insertButton(id);
}

void ToolbarCustomizeDialog::addSeparator()
{
    // Goes past the duplicate check in addButton(), so a toolbar can hold several separators.
    insertButton(CommandTable::kSeparator);
}

void ToolbarCustomizeDialog::removeButton()
{
    ToolBarLayout* bar = selectedToolBar();
    const int row = selectedButtonRow();
    if (!bar || row < 0 || row >= bar->buttons.size())
        return;
    bar->buttons.removeAt(row);
    // The same row now holds the button that followed, so repeated clicks remove one after the
    // other.
    fillButtonList(row);
}

// Swaps the selected button with its neighbour, above for -1 and below for 1, and keeps it
// selected so that it can be moved on. A target outside the list changes nothing: with three
// buttons, row 2 and 1 give 3, which is refused.
void ToolbarCustomizeDialog::moveButton(int by)
{
    ToolBarLayout* bar = selectedToolBar();
    const int row = selectedButtonRow();
    const int to = row + by;
    if (!bar || row < 0 || to < 0 || to >= bar->buttons.size())
        return;
    bar->buttons.move(row, to);
    fillButtonList(to);
}
