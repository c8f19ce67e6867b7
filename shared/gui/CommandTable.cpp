/*
 * Keeps a window's numbered commands in step with the QActions that show them. add stores a
 * Command in an entry and apply copies its look to the action; menus and toolbars are built from
 * these same actions, looked up by id. A triggered action goes through execute, which asks the
 * enable rule again, runs the handler and refreshes the whole table. Handlers and rules may be
 * tied to an owner object and are cleared with it. Commands have to be added before handlers,
 * menus or bars refer to them, as an unknown id is passed over.
 */
#include "gui/CommandTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

using namespace Qt::StringLiterals;

Command toolBarButton(int id, const QString& text, const QString& prompt)
{
    QIcon icon;
    const QString number = QString::number(id);
    icon.addFile(u":/art/tb_"_s + number + u".png"_s, QSize(16, 16));
    icon.addFile(u":/art/tb24_"_s + number + u".png"_s, QSize(24, 24));
    return Command(id, text, prompt).withIcon(icon);
}

CommandTable::CommandTable(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    Q_ASSERT(owner);
}

QAction* CommandTable::add(const Command& command)
{
    auto it = m_entries.find(command.id);
    if (it == m_entries.end()) {
        auto* action = new QAction(m_owner);
        action->setObjectName(u"cmd"_s + QString::number(command.id));
        m_owner->addAction(action);
        // The connection captures the id, not the entry: a later insert may move the hash's
        // entries, and execute looks the id up afresh.
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { execute(id); });
        it = m_entries.insert(command.id, Entry{command, action});
        m_ids.insert(action, command.id);
        // The hash has no order of its own; this list lets updateAll run in the order of adding.
        m_order.append(command.id);
    } else {
        // The action stays the same object, so menus and bars already built show the new command.
        it->command = command;
    }
    apply(*it);
    return it->action;
}

void CommandTable::add(const QList<Command>& commands)
{
    for (const Command& command : commands)
        add(command);
}

QAction* CommandTable::action(int id) const
{
    const auto it = m_entries.constFind(id);
    return it == m_entries.cend() ? nullptr : it->action;
}

void CommandOwner::setHandler(int id, std::function<void()> handler)
{
    m_table.setHandler(id, std::move(handler), m_owner);
}

void CommandOwner::setEnableRule(int id, std::function<bool()> rule)
{
    m_table.setEnableRule(id, std::move(rule), m_owner);
}

void CommandOwner::setCheckRule(int id, std::function<bool()> rule)
{
    m_table.setCheckRule(id, std::move(rule), m_owner);
}

void CommandTable::setHandler(int id, std::function<void()> handler, const QObject* owner)
{
    if (auto it = m_entries.find(id); it != m_entries.end()) {
        it->command.handler = std::move(handler);
        // An empty function drops the tie to its owner; watch ignores the null pointer.
        it->handlerOwner = it->command.handler ? owner : nullptr;
        watch(it->handlerOwner);
        update(id);
    }
}

void CommandTable::setEnableRule(int id, std::function<bool()> rule, const QObject* owner)
{
    if (auto it = m_entries.find(id); it != m_entries.end()) {
        it->command.enabled = std::move(rule);
        it->enabledOwner = it->command.enabled ? owner : nullptr;
        watch(it->enabledOwner);
        update(id);
    }
}

void CommandTable::setCheckRule(int id, std::function<bool()> rule, const QObject* owner)
{
    if (auto it = m_entries.find(id); it != m_entries.end()) {
        it->command.checked = std::move(rule);
        it->checkedOwner = it->command.checked ? owner : nullptr;
        watch(it->checkedOwner);
        // Calls apply, not update as the two setters above do: whether a check rule exists decides
        // if the action is checkable, and apply is what sets that.
        apply(*it);
    }
}

void CommandTable::watch(const QObject* owner)
{
    if (!owner || m_watchedOwners.contains(owner))
        return;
    m_watchedOwners.append(owner);
    // destroyed is emitted from QObject's own destructor, when the derived parts of the owner are
    // already gone, so releaseOwner may compare the pointer but not use it.
    connect(owner, &QObject::destroyed, this, [this, owner] { releaseOwner(owner); });
}

void CommandTable::releaseOwner(const QObject* owner)
{
    // A null owner field means that the function has no owner. Without this return, a null
    // argument would match those fields and clear the functions that belong to nobody.
    if (!owner)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        bool changed = false;
        if (it->handlerOwner == owner) {
            it->command.handler = {};
            it->handlerOwner = nullptr;
            changed = true;
        }
        if (it->enabledOwner == owner) {
            it->command.enabled = {};
            it->enabledOwner = nullptr;
            changed = true;
        }
        if (it->checkedOwner == owner) {
            it->command.checked = {};
            it->checkedOwner = nullptr;
            changed = true;
        }
        // Runs after all three checks, because apply calls the rules that remain and must not
        // reach one of the departing owner.
        if (changed)
            apply(*it);
    }
}

void CommandTable::apply(Entry& entry)
{
    const Command& c = entry.command;
    QAction* action = entry.action;
    action->setText(c.text);
    // \"Open a file\nOpen\" has its newline at index 11: the 11 characters before it become the
    // status tip and \"Open\" the tooltip. Without a newline the whole prompt is the status tip
    // and no tooltip is set here.
    const qsizetype newline = c.prompt.indexOf(u'\n');
    action->setStatusTip(newline < 0 ? c.prompt : c.prompt.left(newline));
    if (newline >= 0)
        action->setToolTip(c.prompt.mid(newline + 1));
    action->setShortcut(c.shortcut);
    action->setIcon(c.icon);
    action->setCheckable(bool(c.checked));

    QActionGroup* group = nullptr;
    // The first command with a group number creates the group and later ones join it. With 0 the
    // pointer stays null, which also takes a replaced command out of its former group.
    if (c.radioGroup != 0) {
        group = m_radioGroups.value(c.radioGroup);
        if (!group) {
            group = new QActionGroup(this);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
            m_radioGroups.insert(c.radioGroup, group);
        }
    }
    action->setActionGroup(group);
    update(c.id);
}

void CommandTable::update(int id)
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend())
        return;
    const Command& c = it->command;
    // Without a handler the rule is not even called.
    it->action->setEnabled(c.handler && (!c.enabled || c.enabled()));
    // setChecked emits toggled but not triggered, so refreshing a mark does not run the command.
    if (c.checked)
        it->action->setChecked(c.checked());
}

void CommandTable::updateAll()
{
    for (int id : std::as_const(m_order))
        update(id);
}

bool CommandTable::execute(int id)
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend())
        return false;
    const Command& c = it->command;
    if (!c.handler || (c.enabled && !c.enabled())) {
        // A click on a checkable action has already flipped its mark by now; this sets mark and
        // enabled state back to what the rules say.
        update(id);
        return false;
    }
    // Copied: the handler may replace the command (or the table's owner may go away).
    const std::function<void()> handler = c.handler;
    const QPointer<CommandTable> self(this);
    handler();
    // Refreshes the whole table, since the handler may have changed state that the rules of other
    // commands read.
    if (self)
        updateAll();
    return true;
}

QMenu* CommandTable::buildMenu(const QString& title, const QList<MenuItem>& items, QWidget* parent)
{
    auto* menu = new QMenu(title, parent);
    fillMenu(menu, items);
    return menu;
}

void CommandTable::fillMenu(QMenu* menu, const QList<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            // The nested menu is a child of this one, so they are deleted together. buildMenu
            // calls fillMenu again, which allows any depth.
            menu->addMenu(buildMenu(item.text, item.items, menu));
            break;
        case MenuItem::Kind::Command:
            // The menu shows the shared action without owning it, so deleting a menu leaves the
            // command intact.
            if (QAction* action = this->action(item.id))
                menu->addAction(action);
            else
                qWarning("CommandTable: menu names command %d, which is not in the table", item.id);
            break;
        }
    }
    // Each menu refreshes just its own entries as it opens; a nested menu has its own connection.
    // Separators and pop-up titles are not in m_ids and are skipped.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions()) {
            if (const auto it = m_ids.constFind(action); it != m_ids.cend())
                update(*it);
        }
    });
}

void CommandTable::buildMenuBar(QMenuBar* bar, const QList<MenuItem>& menus)
{
    for (const MenuItem& item : menus) {
        switch (item.kind) {
        case MenuItem::Kind::Popup:
            bar->addMenu(buildMenu(item.text, item.items, bar));
            break;
        case MenuItem::Kind::Command:
            if (QAction* action = this->action(item.id))
                bar->addAction(action);
            break;
        case MenuItem::Kind::Separator:
            bar->addSeparator();
            break;
        }
    }
}

// Buttons have no moment of opening as menus do: their state changes through update, updateAll or
// an executed command. As id 0 marks a separator, a command numbered 0 cannot be placed here.
QToolBar* CommandTable::buildToolBar(const QString& title, const QList<int>& buttons, QWidget* parent)
{
    auto* bar = new QToolBar(title, parent);
    for (int id : buttons) {
        if (id == kSeparator) {
            bar->addSeparator();
        } else if (QAction* action = this->action(id)) {
            bar->addAction(action);
        } else {
            qWarning("CommandTable: toolbar names command %d, which is not in the table", id);
        }
    }
    return bar;
}
