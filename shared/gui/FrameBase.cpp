/*
 * Assembles a main window from a FrameDescription and keeps its layout in the program's settings
 * store. buildFrame() applies the look, creates menus, standard toolbar and status bar, attaches
 * command handlers, and then restores the saved workspace. Toolbars pass between widgets,
 * customise dialog and settings as ToolBarLayout lists: toolBarLayouts() reads them off the bars
 * and applyToolBarLayouts() rebuilds the bars from them. Closing writes the workspace back, which
 * needs the status bar that buildFrame() creates.
 */
#include "gui/FrameBase.h"

#include "core/platform/SettingsStore.h"
#include "gui/ApplicationLook.h"
#include "gui/DialogService.h"
#include "gui/PromptStatusBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QToolBar>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Bumped when the toolbars' saved layout no longer fits QMainWindow::restoreState.
constexpr int kDockStateVersion = 1;

// Shared by makeToolBar(), which sets the name, and customizeButtonOf(), which searches for it.
const QString& customizeButtonName()
{
    static const QString name = u"customizeButton"_s;
    return name;
}

// Reads the command id back from an action's object name: cmd126 gives 126. A name without the
// prefix gives -1 and a tail that is no number gives 0, which is why buttonsOf() accepts ids above
// zero only.
int commandIdOf(const QAction* action)
{
    const QString name = action->objectName();
    return name.startsWith(u"cmd"_s) ? name.mid(3).toInt() : -1;
}

// "番号の昇順(&N)" → "番号の昇順", "印刷(&P)...\tCtrl+P" → "印刷...".
QString plainText(QString text)
{
    text = text.section(u'\t', 0, 0);
    static const QRegularExpression mnemonic(u"\\(&.\\)"_s);
    // The bracketed mnemonic has to go as a whole before the loose ampersands; the other way
    // round, (N) would stay in the text.
    text.remove(mnemonic);
    return text.remove(u'&').trimmed();
}

// Saved as "left,top,width,height,maximised": the frame's outer top-left and the window size.
struct Placement
{
    QPoint position;
    QSize size;
    bool maximized = false;
};

QString placementText(const Placement& p)
{
    return u"%1,%2,%3,%4,%5"_s.arg(p.position.x())
        .arg(p.position.y())
        .arg(p.size.width())
        .arg(p.size.height())
        .arg(p.maximized ? 1 : 0);
}

// The inverse of placementText(): 10,20,800,600,1 gives position 10,20, size 800 by 600,
// maximised. A wrong number of parts, a part that is no integer, or a width or height of zero or
// less gives nullopt, which restorePlacement() treats like no saved placement.
std::optional<Placement> parsePlacement(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 5)
        return std::nullopt;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    Placement p{QPoint(v[0], v[1]), QSize(v[2], v[3]), v[4] != 0};
    if (!p.size.isValid() || p.size.isEmpty())
        return std::nullopt;
    return p;
}

// A partial overlap with one screen's available area is enough, so a window hanging over an edge
// still counts.
bool onSomeScreen(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(
        screens.cbegin(), screens.cend(), [&](const QScreen* s) { return s->availableGeometry().intersects(rect); });
}

} // namespace

FrameBase::FrameBase(QWidget* parent)
    : QMainWindow(parent)
    , m_commands(new CommandTable(this))
{
    setObjectName(u"mainFrame"_s);
    // A placeholder until the program's view arrives, so the bars have their final layout.
    auto* placeholder = new QWidget(this);
    // view() recognises the placeholder by this name and reports no view while it is in place.
    placeholder->setObjectName(u"viewPlaceholder"_s);
    setCentralWidget(placeholder);
}

FrameBase::~FrameBase() = default;

QString FrameBase::toolBarsKey()
{
    return QString::fromUtf16(SettingsStore::kToolBars);
}

QString FrameBase::dockStateKey()
{
    return QString::fromUtf16(SettingsStore::kDockState);
}

QString FrameBase::statusBarKey()
{
    return QString::fromUtf16(SettingsStore::kStatusBar);
}

FrameDescription FrameBase::programDescription(const QList<MenuItem>& menu, const QList<int>& toolBarButtons)
{
    FrameDescription description;
    description.menu = menu;
    description.toolBarTitle = u"標準"_s;
    description.toolBarButtons = toolBarButtons;
    return description;
}

void FrameBase::buildFrame(const FrameDescription& description)
{
    // Stored before anything else, because switchApplicationLook() and the restore steps read the
    // program and the settings keys from this member.
    m_description = description;

    // The stored look first, stored again, as a switch would.
    const QVariant stored = SettingsStore::open(m_description.program)->value(ApplicationLook::settingsKey());
    switchApplicationLook(stored.isValid() ? stored.toInt() : ApplicationLook::kDefault);

    m_commands->buildMenuBar(menuBar(), description.menu);
    if (QAction* placeholder = m_commands->action(kToolBarListCommand)) {
        // The search covers nested menus too, so the toolbar list may sit in a submenu.
        // fillToolBarList() later clears the whole menu found here, not just the placeholder
        // entry.
        for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
            if (menu->actions().contains(placeholder)) {
                m_toolBarListMenu = menu;
                break;
            }
        }
    }

    m_standardToolBar = makeToolBar(u"standardToolBar"_s, description.toolBarTitle);
    setButtons(m_standardToolBar, description.toolBarButtons);

    m_statusBar = new PromptStatusBar(this);
    setStatusBar(m_statusBar);

    if (m_commands->contains(kExitCommand))
        m_commands->setHandler(kExitCommand, [this] { close(); });
    if (m_commands->contains(kStatusBarCommand)) {
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false
        // while the frame is not yet shown, and the check mark would then be wrong.
        m_commands->setHandler(kStatusBarCommand, [this] { m_statusBar->setHidden(!m_statusBar->isHidden()); });
        m_commands->setCheckRule(kStatusBarCommand, [this] { return !m_statusBar->isHidden(); });
    }
    if (m_commands->contains(kCustomizeCommand))
        m_commands->setHandler(kCustomizeCommand, [this] { customize(); });
    // The look values double as command ids, so one number serves as table key, argument and
    // stored setting.
    for (int look = ApplicationLook::kFirst; look <= ApplicationLook::kLast; ++look) {
        if (m_commands->contains(look))
            m_commands->setHandler(look, [this, look] { switchApplicationLook(look); });
    }

    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);

    if (m_toolBarListMenu) {
        fillToolBarList(m_toolBarListMenu);
        // Refilled at each opening, since the customise dialog can add, rename or delete toolbars
        // in between.
        connect(m_toolBarListMenu, &QMenu::aboutToShow, this, [this] { fillToolBarList(m_toolBarListMenu); });
    }

    if (description.fixedSize && description.defaultSize.isValid()) {
        setFixedSize(description.defaultSize);
        m_statusBar->setSizeGripEnabled(false);
    } else if (description.defaultSize.isValid())
        resize(description.defaultSize);
    // Comes after the bars exist, because it rebuilds their buttons and sets the status bar's
    // visibility. A saved size then replaces the default size set just above, unless the frame is
    // fixed.
    restoreWorkspace();
    m_commands->updateAll();
}

// Makes an empty toolbar docked at the top, together with a customise action that belongs to the
// bar itself. The action is not on the bar yet: setButtons() puts it at the end, so a call to that
// has to follow.
QToolBar* FrameBase::makeToolBar(const QString& name, const QString& title)
{
    auto* bar = new QToolBar(title, this);
    // The object name is the bar's identity: saved layouts are matched by it, and so is the dock
    // state in QMainWindow::restoreState().
    bar->setObjectName(name);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setIconSize(QSize(16, 16));
    auto* customize = new QAction(bar);
    customize->setObjectName(customizeButtonName());
    if (const QAction* command = m_commands->action(kCustomizeCommand)) {
        customize->setText(command->text());
        customize->setToolTip(plainText(command->text()));
        customize->setStatusTip(command->statusTip());
    }
    customize->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    connect(customize, &QAction::triggered, this, [this] { m_commands->execute(kCustomizeCommand); });
    addToolBar(Qt::TopToolBarArea, bar);
    // A toolbar made while the frame shows (a new user toolbar) does not show by itself.
    if (isVisible())
        bar->show();
    return bar;
}

QAction* FrameBase::customizeButtonOf(const QToolBar* bar)
{
    return bar ? bar->findChild<QAction*>(customizeButtonName(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Replaces the bar's whole content. The customise action is taken off but not deleted, so that it
// can return as the last button after the new ones.
void FrameBase::setButtons(QToolBar* bar, const QList<int>& buttons)
{
    QAction* customize = customizeButtonOf(bar);
    // actions() returns a copy of the list, so removing actions inside the loop does not disturb
    // the iteration.
    for (QAction* action : bar->actions()) {
        bar->removeAction(action);
        // Separators belong to the bar; command actions to the table.
        if (action->parent() == bar && action != customize)
            delete action;
    }
    // An id for which the table has no action is passed over without leaving a gap.
    for (int id : buttons) {
        if (id == CommandTable::kSeparator)
            bar->addSeparator();
        else if (QAction* action = m_commands->action(id))
            bar->addAction(action);
    }
    if (customize && m_commands->contains(kCustomizeCommand)) {
        bar->addAction(customize);
    }
}

QList<QToolBar*> FrameBase::toolBarList() const
{
    QList<QToolBar*> list;
    if (m_standardToolBar)
        list.append(m_standardToolBar);
    list.append(m_userToolBars);
    return list;
}

// The counterpart of setButtons(). The customise button is left out because setButtons() appends
// it by itself; listing it here would store it as an ordinary button.
QList<int> FrameBase::buttonsOf(const QToolBar* bar) const
{
    QList<int> ids;
    const QAction* customize = customizeButtonOf(bar);
    for (const QAction* action : bar->actions()) {
        if (action == customize)
            continue;
        if (action->isSeparator())
            ids.append(CommandTable::kSeparator);
        else if (const int id = commandIdOf(action); id > 0)
            ids.append(id);
    }
    return ids;
}

void FrameBase::setView(QWidget* view)
{
    // A null view leaves the present one in place. Otherwise Qt deletes the central widget being
    // replaced, so pointers to the former view must not be kept.
    if (view)
        setCentralWidget(view);
}

QWidget* FrameBase::view() const
{
    QWidget* central = centralWidget();
    return central && central->objectName() == u"viewPlaceholder"_s ? nullptr : central;
}

QSize FrameBase::viewAreaSize()
{
    // Changes to the bars reach the central widget's size when the layout runs. Running it now
    // avoids returning a stale size before the event loop gets to it.
    if (layout())
        layout()->activate();
    return centralWidget() ? centralWidget()->size() : QSize();
}

void FrameBase::switchApplicationLook(int look)
{
    ApplicationLook::apply(look);
    // The store is chosen by m_description, so before buildFrame() has set it the look would go to
    // the default program's store.
    SettingsStore::open(m_description.program)->setValue(ApplicationLook::settingsKey(), look);
    m_commands->updateAll();
}

void FrameBase::fillToolBarList(QMenu* menu)
{
    // The toggle actions belong to their toolbars, so clearing detaches them from the menu without
    // deleting them.
    menu->clear();
    for (QToolBar* bar : toolBarList()) {
        QAction* toggle = bar->toggleViewAction();
        // The toolbar keeps its mark only from show and hide events; before the frame first
        // shows it would be unchecked.
        toggle->setChecked(!bar->isHidden());
        menu->addAction(toggle);
    }
    if (QAction* customize = m_commands->action(kCustomizeCommand)) {
        menu->addSeparator();
        menu->addAction(customize);
    }
}

// Qt calls this for the context menu of the bars and takes over the menu returned, so a new one is
// built for each call.
QMenu* FrameBase::createPopupMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"paneMenu"_s);
    fillToolBarList(menu);
    return menu;
}

QList<CommandChoice> FrameBase::commandChoices() const
{
    // The commands of the menus, then toolbar-only commands, as the menus list them.
    QList<int> ids;
    // A lambda cannot refer to itself by name, so it receives itself as an argument in order to
    // descend into popups. A command found in several menus keeps its first place.
    const auto collect = [&](const auto& self, const QList<MenuItem>& items) -> void {
        for (const MenuItem& item : items) {
            if (item.kind == MenuItem::Kind::Popup)
                self(self, item.items);
            else if (item.kind == MenuItem::Kind::Command && item.id != kToolBarListCommand && !ids.contains(item.id))
                ids.append(item.id);
        }
    };
    collect(collect, m_description.menu);
    for (int id : m_description.toolBarButtons) {
        if (id != CommandTable::kSeparator && !ids.contains(id))
            ids.append(id);
    }
    QList<CommandChoice> choices;
    for (int id : std::as_const(ids)) {
        if (const QAction* action = m_commands->action(id))
            choices.append(CommandChoice{id, plainText(action->text()), action->icon()});
    }
    return choices;
}

QList<ToolBarLayout> FrameBase::toolBarLayouts() const
{
    QList<ToolBarLayout> layouts;
    for (const QToolBar* bar : toolBarList()) {
        ToolBarLayout layout;
        layout.name = bar->objectName();
        layout.title = bar->windowTitle();
        layout.buttons = buttonsOf(bar);
        layout.user = bar != m_standardToolBar;
        // The description's buttons go along as defaults for the built-in bar; user bars have none
        // to offer.
        if (!layout.user)
            layout.defaultButtons = m_description.toolBarButtons;
        layouts.append(layout);
    }
    return layouts;
}

// Matches layouts to bars by object name. User bars that no layout names are deleted, while the
// standard toolbar stays even when the list omits it. The order of existing user bars does not
// change; new ones are appended.
void FrameBase::applyToolBarLayouts(const QList<ToolBarLayout>& layouts)
{
    QList<QToolBar*> keptUsers;
    for (const ToolBarLayout& layout : layouts) {
        QToolBar* bar = nullptr;
        if (m_standardToolBar && layout.name == m_standardToolBar->objectName()) {
            bar = m_standardToolBar;
        } else if (layout.user && !layout.name.isEmpty()) {
            for (QToolBar* user : std::as_const(m_userToolBars)) {
                if (user->objectName() == layout.name)
                    bar = user;
            }
            if (!bar) {
                bar = makeToolBar(layout.name, layout.title);
                m_userToolBars.append(bar);
            }
            if (!layout.title.isEmpty())
                bar->setWindowTitle(layout.title);
            keptUsers.append(bar);
        }
        // A layout that is neither the standard toolbar's nor a named user one is ignored.
        if (!bar)
            continue;
        QList<int> buttons;
        // Ids from a stored or edited layout may be absent from this program's table; those are
        // dropped and separators kept.
        for (int id : layout.buttons) {
            if (id == CommandTable::kSeparator || m_commands->contains(id))
                buttons.append(id);
        }
        setButtons(bar, buttons);
    }
    // Walks a copy, since the loop removes entries from m_userToolBars.
    for (QToolBar* user : QList<QToolBar*>(m_userToolBars)) {
        if (!keptUsers.contains(user)) {
            m_userToolBars.removeOne(user);
            removeToolBar(user);
            // The customise command can be started from this very bar's button, whose signal is
            // then still being delivered, so the deletion waits for the event loop.
            user->deleteLater();
        }
    }
}

void FrameBase::customize()
{
    ToolbarCustomizeDialog dialog(toolBarLayouts(), commandChoices(), m_description.userToolBars, this);
    // Works on layouts handed to the dialog, so cancelling leaves the bars untouched.
    if (execDialog(dialog) == QDialog::Accepted)
        applyToolBarLayouts(dialog.toolBars());
}

void FrameBase::saveWorkspace()
{
    const std::unique_ptr<QSettings> store = SettingsStore::open(m_description.program);
    QSettings& settings = *store;
    if (!m_description.placementKey.isEmpty()) {
        Placement p;
        p.maximized = isMaximized();
        // A maximised window saves the geometry it would return to, plus the flag. With a normal
        // client corner at 108,130 and frame margins of 8 and 30, the position saved is 100,100.
        if (p.maximized) {
            // The normal geometry leaves the frame out; keep the outer top-left as for a normal window.
            p.position = normalGeometry().topLeft() - (geometry().topLeft() - pos());
            p.size = normalGeometry().size();
        } else {
            p.position = pos();
            p.size = size();
        }
        settings.setValue(m_description.placementKey, placementText(p));
    }

    // Clears the old array first; going from three bars to two would otherwise leave the third
    // entry's keys in the store.
    settings.remove(toolBarsKey());
    const QList<ToolBarLayout> layouts = toolBarLayouts();
    settings.beginWriteArray(toolBarsKey(), int(layouts.size()));
    for (int i = 0; i < layouts.size(); ++i) {
        const ToolBarLayout& layout = layouts.at(i);
        settings.setArrayIndex(i);
        settings.setValue(u"Name"_s, layout.name);
        settings.setValue(u"Title"_s, layout.title);
        QStringList buttons;
        for (int id : layout.buttons)
            buttons.append(QString::number(id));
        settings.setValue(u"Buttons"_s, buttons.join(u','));
        settings.setValue(u"User"_s, layout.user);
    }
    // Leaves the array's group, so that the keys below are not written inside its last entry.
    settings.endArray();
    settings.setValue(dockStateKey(), saveState(kDockStateVersion));
    settings.setValue(statusBarKey(), !m_statusBar->isHidden());
}

void FrameBase::restoreWorkspace()
{
    const std::unique_ptr<QSettings> store = SettingsStore::open(m_description.program);
    QSettings& settings = *store;
    QList<ToolBarLayout> layouts;
    const int count = settings.beginReadArray(toolBarsKey());
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        ToolBarLayout layout;
        layout.name = settings.value(u"Name"_s).toString();
        layout.title = settings.value(u"Title"_s).toString();
        layout.user = settings.value(u"User"_s).toBool();
        const QString buttons = settings.value(u"Buttons"_s).toString();
        for (const QString& id : buttons.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int value = id.toInt(&ok);
            // A piece that is no number is skipped, and the rest of the list still counts.
            if (ok)
                layout.buttons.append(value);
        }
        layouts.append(layout);
    }
    settings.endArray();
    // With nothing saved, the standard toolbar keeps the buttons from the description.
    if (!layouts.isEmpty())
        applyToolBarLayouts(layouts);

    const QByteArray dockState = settings.value(dockStateKey()).toByteArray();
    // Has to follow the toolbar layouts, because restoreState() can place only bars that already
    // exist under their saved names. If the version differs from the one saved, it changes
    // nothing.
    if (!dockState.isEmpty())
        restoreState(dockState, kDockStateVersion);
    // The status bar shows when no setting has been stored.
    m_statusBar->setHidden(!settings.value(statusBarKey(), true).toBool());
    restorePlacement();
}

void FrameBase::restorePlacement()
{
    const QPoint defaultPosition = m_description.defaultPosition;
    std::optional<Placement> saved;
    if (!m_description.placementKey.isEmpty())
        saved = parsePlacement(
            SettingsStore::open(m_description.program)->value(m_description.placementKey).toString());
    // A placement off every screen (a monitor since removed) is not restored.
    if (saved && !onSomeScreen(QRect(saved->position, saved->size)))
        saved.reset();

    if (!saved) {
        // A negative coordinate, as in the initial -1,-1, leaves the position to the platform.
        if (defaultPosition.x() >= 0 && defaultPosition.y() >= 0)
            move(defaultPosition);
        return;
    }
    if (!m_description.fixedSize)
        resize(saved->size);
    move(saved->position);
    // Comes after the normal size and position are set, so that leaving the maximised state
    // returns to them. Setting the state does not show the window, as showMaximized() would.
    if (saved->maximized && !m_description.fixedSize)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void FrameBase::closeEvent(QCloseEvent* event)
{
    // Writes the workspace whatever the event's state, so a subclass that may refuse to close
    // should decide before calling this.
    saveWorkspace();
    QMainWindow::closeEvent(event);
}
