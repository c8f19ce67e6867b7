#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CommandTable;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// One numbered command: what its menu item, toolbar button and status-bar prompt show, and
// what it does. Written as a table row:
//   Command(32777, u"番号の昇順(&N)"_s, u"番号の昇順に並べ替えます。\n番号昇順"_s)
//       .handledBy([this] { order(1); }).enabledWhen(wordsLoaded).checkedWhen(isOrder(1))
struct Command
{
    Command() = default;
    explicit Command(int commandId, QString menuText = {}, QString promptText = {})
        : id(commandId)
        , text(std::move(menuText))
        , prompt(std::move(promptText))
    {
    }

    Command& handledBy(std::function<void()> f)
    {
        handler = std::move(f);
        return *this;
    }
    Command& enabledWhen(std::function<bool()> rule)
    {
        enabled = std::move(rule);
        return *this;
    }
    Command& checkedWhen(std::function<bool()> rule)
    {
        checked = std::move(rule);
        return *this;
    }
    Command& withShortcut(const QKeySequence& keys)
    {
        shortcut = keys;
        return *this;
    }
    Command& withIcon(const QIcon& i)
    {
        icon = i;
        return *this;
    }
    Command& inRadioGroup(int group)
    {
        radioGroup = group;
        return *this;
    }

    int id = 0;
    // Menu text with & mnemonics; a tab and a key text after it are shown as the shortcut text.
    QString text;
    // As the string table holds it: the status-bar prompt, then "\n" and the tooltip.
    QString prompt;
    QKeySequence shortcut;
    // Without a handler the command is always disabled, like a command no window handles.
    std::function<void()> handler;
    // Without a rule a command with a handler is always enabled.
    std::function<bool()> enabled;
    // With a rule the item carries a check mark while the rule holds.
    std::function<bool()> checked;
    // Non-zero: a radio mark instead of a check mark, exclusive among the same number.
    int radioGroup = 0;
    QIcon icon;
};

// A command with a toolbar button whose pictures the program's art holds as ":/art/tb_<id>.png"
// (16 pixels) and ":/art/tb24_<id>.png" (24 pixels).
Command toolBarButton(int id, const QString& text, const QString& prompt);

// One entry of a menu description: a command, a separator or a nested pop-up.
struct MenuItem
{
    enum class Kind { Command, Separator, Popup };

    Kind kind = Kind::Separator;
    int id = 0;
    QString text;
    QList<MenuItem> items;

    static MenuItem command(int id) { return {Kind::Command, id, {}, {}}; }
    static MenuItem separator() { return {}; }
    static MenuItem popup(const QString& text, const QList<MenuItem>& items) { return {Kind::Popup, 0, text, items}; }
};

// Sets handlers and rules on behalf of an owner object: what is set through it is cleared when
// the owner is destroyed (or released earlier), as a connection with a context object is.
class CommandOwner
{
public:
    CommandOwner(CommandTable& table, const QObject* owner)
        : m_table(table)
        , m_owner(owner)
    {
    }

    void setHandler(int id, std::function<void()> handler);
    void setEnableRule(int id, std::function<bool()> rule);
    void setCheckRule(int id, std::function<bool()> rule);

private:
    CommandTable& m_table;
    const QObject* m_owner;
};

// The commands of one frame window. Each becomes a QAction named "cmd<id>", a child of the
// owner window and added to it, so its shortcut works even without a menu item. The enable and
// check rules run when a menu built here is about to show, on update()/updateAll(), and after
// every command; a command that is disabled when it is triggered (its rule says so now) is
// not run, whatever the action showed.
class CommandTable final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandTable)

public:
    // Toolbar button lists use this id for a separator.
    static constexpr int kSeparator = 0;

    explicit CommandTable(QWidget* owner);

    // Adds a command, or replaces the one with the same id (keeping its action).
    QAction* add(const Command& command);
    void add(const QList<Command>& commands);
    bool contains(int id) const { return m_entries.contains(id); }
    QAction* action(int id) const;

    // For commands whose handler and update rule live in different objects. owner: the object
    // the function reaches; when it is destroyed the function is cleared (nullptr: no owner).
    void setHandler(int id, std::function<void()> handler, const QObject* owner = nullptr);
    void setEnableRule(int id, std::function<bool()> rule, const QObject* owner = nullptr);
    void setCheckRule(int id, std::function<bool()> rule, const QObject* owner = nullptr);
    CommandOwner ownedBy(const QObject* owner) { return CommandOwner(*this, owner); }
    // Clears every handler and rule set on behalf of owner. Runs by itself when owner is destroyed;
    // an owner whose destructor tears down what its functions reach calls it first.
    void releaseOwner(const QObject* owner);

    // Runs the command if its rule allows it now; returns whether it ran.
    bool execute(int id);

    // Menus from a description; ids not in the table are left out with a warning.
    QMenu* buildMenu(const QString& title, const QList<MenuItem>& items, QWidget* parent);
    // One pop-up of the bar per top-level item.
    void buildMenuBar(QMenuBar* bar, const QList<MenuItem>& menus);
    // Buttons in order, Separator for a bar between them.
    QToolBar* buildToolBar(const QString& title, const QList<int>& buttons, QWidget* parent);

    void update(int id);
    void updateAll();

private:
    struct Entry
    {
        Command command;
        QAction* action = nullptr;
        const QObject* handlerOwner = nullptr;
        const QObject* enabledOwner = nullptr;
        const QObject* checkedOwner = nullptr;
    };

    void apply(Entry& entry);
    void watch(const QObject* owner);
    void fillMenu(QMenu* menu, const QList<MenuItem>& items);

    QWidget* m_owner;
    QHash<int, Entry> m_entries;
    QList<int> m_order;
    QHash<const QAction*, int> m_ids;
    QHash<int, QActionGroup*> m_radioGroups;
    QList<const QObject*> m_watchedOwners;
};
