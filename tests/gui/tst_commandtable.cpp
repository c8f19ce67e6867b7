/*
 * Exercises a command table that ties numbered commands to the QActions shared by menus, toolbars
 * and shortcuts. The tests that use the table mostly change plain variables behind its back and
 * then check when the actions catch up: on an explicit update, when a menu opens, or when a
 * command is triggered or executed. Handlers and rules are lambdas holding references to those
 * variables, so the variables are declared before the table and outlive it. Separate tests cover
 * the toolbar customising dialog's row heights and the status bar prompt.
 */
#include "gui/CommandTable.h"
#include "gui/PromptStatusBar.h"
#include "gui/ToolbarCustomizeDialog.h"
#include "support/MenuLookup.h"

#include <memory>
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

// The bits of study state the rules of the ordering and mode commands look at.
struct StudyState
{
    // Zero means that no words are loaded, which disables both ordering commands.
    int count = 0;
    // Holds the number passed to order() in studyCommands(), so the starting value 1 puts the mark
    // on command 32777.
    int sortOrder = 1;
    bool testMode = false;
    bool buzzer = true;
    // Counts handler runs, which makes a repeated choice visible even when sortOrder keeps its
    // value.
    int ordered = 0;
};

// The returned commands keep references to s, so the caller's state has to outlive every table
// they are added to.
QList<Command> studyCommands(StudyState& s)
{
    auto wordsLoaded = [&s] { return s.count > 0; };
    // Builds one handler per ordering. k is copied because the parameter is gone by the time the
    // handler runs, while s stays a reference so that the write reaches the test's state.
    auto order = [&s](int k) {
        return [&s, k] {
            s.sortOrder = k;
            ++s.ordered;
        };
    };
    // The check rule compares against the current sortOrder, so with sortOrder 2 it is false for
    // isOrder(1) and true for isOrder(2).
    auto isOrder = [&s](int k) { return [&s, k] { return s.sortOrder == k; }; };
    return {
        Command(32777, u"番号の昇順(&N)"_s, u"番号の昇順に並べ替えます。\n番号昇順"_s)
            .handledBy(order(1))
            .enabledWhen(wordsLoaded)
            .checkedWhen(isOrder(1)),
        Command(32778, u"番号の降順(&M)"_s, u"番号の降順に並べ替えます。\n番号降順"_s)
            .handledBy(order(2))
            .enabledWhen(wordsLoaded)
            .checkedWhen(isOrder(2)),
        Command(32784, u"テスト(&T)"_s, u"テストモードのON/OFFを切り替えます。\nテストモード"_s)
            .handledBy([&s] { s.testMode = !s.testMode; })
            .checkedWhen([&s] { return s.testMode; }),
        Command(32786, u"ブザー音 (&M)"_s, u"ブザー音のON/OFFを切り替えます。\nブザー音"_s)
            .handledBy([&s] { s.buzzer = !s.buzzer; })
            .checkedWhen([&s] { return s.buzzer; }),
        Command(32796, u"ユーザー選択(&C)"_s, u"ユーザーの選択を行います。\nユーザー選択"_s)
            .handledBy([] {})
            .enabledWhen([&s] { return !s.testMode; }),
        Command(32828).withShortcut(QKeySequence(u"Ctrl+G"_s)).handledBy([&s] { ++s.ordered; }).enabledWhen([&s] {
            // Looks at the mode alone and not at count, so Ctrl+G runs even with no words loaded,
            // which shortcutWorksWithoutMenuItem relies on.
            return !s.testMode;
        }),
        Command(57607, u"印刷(&P)...\tCtrl+P"_s), // handled by no window
        Command(57664, u"バージョン情報(&A)"_s).handledBy([] {}),
    };
}

// The nested pop-up comes first in its menu because a test fetches it with actions().first().
// Commands 32828 and 57607 appear in no menu here.
QList<MenuItem> studyMenus()
{
    return {
        MenuItem::popup(
            u"表示(&V)"_s, {MenuItem::popup(u"ツールバーとドッキングウィンドウ(&T)"_s, {MenuItem::command(57664)}),
                               MenuItem::separator(), MenuItem::command(32796)}),
        MenuItem::popup(u"並び替え(&S)"_s, {MenuItem::command(32777), MenuItem::separator(), MenuItem::command(32778)}),
        MenuItem::popup(u"モード(&M)"_s, {MenuItem::command(32784), MenuItem::command(32786)}),
    };
}

// Actions of a menu as ids ("-" for a separator, the title for a pop-up).
QStringList describe(const QMenu* menu)
{
    // Goes one level deep: a pop-up contributes its title, and its contents need a second call on
    // the nested menu.
    QStringList result;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            result.append(u"-"_s);
        else if (a->menu())
            result.append(a->text());
        else
            result.append(a->objectName());
    }
    return result;
}

} // namespace

// The slots build their windows, tables and state as locals, so nothing carries over from one test
// to the next.
class TestCommandTable final : public QObject
{
    Q_OBJECT

private slots:
    // Rows with and without a picture are equally high and their texts start in one column.
    void customiseRowsWithoutIconKeepTheirHeight()
    {
        // Only the first command gets a picture, so a list whose row height came from the icon
        // would show rows of different heights.
        QPixmap picture(24, 24);
        picture.fill(Qt::red);
        const QList<CommandChoice> commands{{101, u"アイコン付き"_s, QIcon(picture)}, {102, u"アイコンなし"_s, {}}};
        ToolBarLayout bar;
        bar.name = u"Standard"_s;
        bar.title = u"標準"_s;
        bar.buttons = {101, CommandTable::kSeparator, 102};
        ToolbarCustomizeDialog dialog({bar}, commands, false);
        dialog.show();
        // Row rectangles are measured after the window is exposed, when the lists have been laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* name : {"commandList", "buttonList"}) {
            auto* list = dialog.findChild<QListWidget*>(QString::fromLatin1(name));
            // QVERIFY leaves the test on failure, so a missing list is not dereferenced below. Two
            // rows are the least that give the loop something to compare.
            QVERIFY(list && list->count() >= 2);
            const QRect first = list->visualItemRect(list->item(0));
            for (int row = 1; row < list->count(); ++row)
                QCOMPARE(list->visualItemRect(list->item(row)).height(), first.height());
        }
    }

    void actionsCarryTheTable();
    void rulesRunOnUpdateAllAndBeforeAMenuShows();
    void commandsWithoutHandlerStayDisabled();
    void aCommandDisabledNowDoesNotRun();
    void triggeringRunsTheHandlerAndRefreshesChecks();
    void rulesCanComeFromAnotherOwner();
    void functionsOfAnOwnerGoWithIt();
    void radioGroupsShowOneMark();
    void menusAndToolbarsFollowTheirDescriptions();
    void shortcutWorksWithoutMenuItem();
    void statusBarShowsPromptWhileHovering();
};

void TestCommandTable::actionsCarryTheTable()
{
    StudyState state;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));

    // Looking the action up by name from the window shows two things: its object name is "cmd"
    // plus the id, and it sits below the window in the object tree.
    auto* sort = window.findChild<QAction*>(u"cmd32777"_s);
    QVERIFY(sort);
    QCOMPARE(sort, table.action(32777));
    QCOMPARE(sort->text(), u"番号の昇順(&N)"_s);
    // The description is one string split at the line break: the part before it becomes the status
    // tip and the part after it the tool tip.
    QCOMPARE(sort->statusTip(), u"番号の昇順に並べ替えます。"_s);
    QCOMPARE(sort->toolTip(), u"番号昇順"_s);
    QVERIFY(sort->isCheckable());
    // Being checkable follows from having a check rule: 32777 was given one by checkedWhen(),
    // 32796 was not.
    QVERIFY(!table.action(32796)->isCheckable());
    QCOMPARE(table.action(32828)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    // The tab and the key name after it stay in the action's text.
    QCOMPARE(table.action(57607)->text(), u"印刷(&P)...\tCtrl+P"_s);
    // Asking for an id that was not added gives a null pointer, so callers with uncertain ids must
    // check the result.
    QCOMPARE(table.action(4711), nullptr);

    // Adding a command again replaces it but keeps its action, so menus stay valid.
    Command renamed = studyCommands(state).at(0);
    // The copy still carries id 32777, and that id is what makes add() update the existing action
    // and return the same pointer.
    renamed.text = u"番号順(&N)"_s;
    QCOMPARE(table.add(renamed), sort);
    QCOMPARE(sort->text(), u"番号順(&N)"_s);
}

void TestCommandTable::rulesRunOnUpdateAllAndBeforeAMenuShows()
{
    StudyState state;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));
    table.buildMenuBar(window.menuBar(), studyMenus());
    window.show();

    // No words yet: the orderings are greyed; their check follows sortOrder all the same.
    QVERIFY(!table.action(32777)->isEnabled());
    // Enabling and checking are separate rules: count 0 disables the action while sortOrder 1
    // still marks it.
    QVERIFY(table.action(32777)->isChecked());
    QVERIFY(table.action(32786)->isChecked()); // buzzer starts on
    QVERIFY(table.action(32796)->isEnabled());

    state.count = 10;
    state.sortOrder = 2;
    QVERIFY(!table.action(32778)->isEnabled()); // nothing runs the rules by itself
    QMenu* sortMenu = menuTitled(window.menuBar(), u"並び替え(&S)"_s);
    // Opening the menu is the event under test. No update call stands between the state change
    // above and the checks below.
    sortMenu->popup(QPoint(0, 0));
    QTRY_VERIFY(sortMenu->isVisible());
    // The rules now see count 10 and sortOrder 2, so 32778 is enabled and marked and 32777 loses
    // its mark.
    QVERIFY(table.action(32778)->isEnabled());
    QVERIFY(table.action(32778)->isChecked());
    QVERIFY(!table.action(32777)->isChecked());
    QVERIFY(table.action(32796)->isEnabled());
    sortMenu->hide();

    state.testMode = true;
    // testMode was written directly, not through command 32784, so the action keeps its old state
    // until updateAll().
    QVERIFY(table.action(32796)->isEnabled());
    table.updateAll();
    QVERIFY(!table.action(32796)->isEnabled());
    QVERIFY(table.action(32784)->isChecked());
}

void TestCommandTable::commandsWithoutHandlerStayDisabled()
{
    StudyState state;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));
    // A toolbar description is a plain list of ids, with kSeparator standing among them for a gap.
    QToolBar* bar = table.buildToolBar(u"標準"_s, {57607, CommandTable::kSeparator, 57664}, &window);

    table.updateAll();
    QVERIFY(!table.action(57607)->isEnabled());
    // The button is checked as well as the action, since it is the part the user clicks. Command
    // 57664 has a handler and no enable rule, which is enough to be enabled.
    QVERIFY(!bar->widgetForAction(table.action(57607))->isEnabled());
    QVERIFY(bar->widgetForAction(table.action(57664))->isEnabled());
    // execute() reports false both for a command without a handler and for an id the table does
    // not know.
    QVERIFY(!table.execute(57607));
    QVERIFY(!table.execute(4711));
}

void TestCommandTable::aCommandDisabledNowDoesNotRun()
{
    StudyState state;
    state.count = 5;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));
    QVERIFY(table.action(32828)->isEnabled());

    // The state changed but nobody updated: the stale action must not run the command.
    state.testMode = true;
    // The action is still enabled, so trigger() does get through to the table. The table asks the
    // enable rule again before running the handler, finds it false, leaves ordered at 0 and
    // disables the action on the way.
    table.action(32828)->trigger();
    QCOMPARE(state.ordered, 0);
    QVERIFY(!table.action(32828)->isEnabled());

    state.testMode = false;
    // No update followed the change back, yet execute() succeeds: it goes by what the rule says
    // now, not by the action's last refreshed state.
    QVERIFY(table.execute(32828));
    QCOMPARE(state.ordered, 1);
}

void TestCommandTable::triggeringRunsTheHandlerAndRefreshesChecks()
{
    StudyState state;
    state.count = 3;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));

    // The buzzer starts on, so three triggers give off, on, off. A checkable QAction also flips
    // its own mark when triggered, and the mark has to end up equal to the state each time.
    for (bool expected : {false, true, false}) {
        table.action(32786)->trigger();
        QCOMPARE(state.buzzer, expected);
        QCOMPARE(table.action(32786)->isChecked(), expected);
    }

    // Choosing the marked ordering runs it again, and the mark stays where the rule puts it.
    table.action(32777)->trigger();
    QCOMPARE(state.ordered, 1);
    // trigger() flips the mark of a checkable action, here from on to off. The refresh after the
    // handler sets it again because sortOrder is still 1.
    QVERIFY(table.action(32777)->isChecked());
    table.action(32778)->trigger();
    QVERIFY(table.action(32778)->isChecked());
    QVERIFY(!table.action(32777)->isChecked());

    // Other commands' rules follow a handler at once: test mode greys user selection.
    table.action(32784)->trigger();
    QVERIFY(state.testMode);
    QVERIFY(!table.action(32796)->isEnabled());
}

void TestCommandTable::rulesCanComeFromAnotherOwner()
{
    bool testMode = false;
    int runs = 0;
    QMainWindow window;
    CommandTable table(&window);
    // Added with a text only, the command has no handler and starts disabled. Setting the handler
    // enables it at once, as no enable rule speaks against it.
    table.add(Command(32798, u"ユーザー登録、更新(&U)"_s));
    QVERIFY(!table.action(32798)->isEnabled());
    table.setHandler(32798, [&runs] { ++runs; });
    QVERIFY(table.action(32798)->isEnabled());
    table.setEnableRule(32798, [&testMode] { return !testMode; });
    testMode = true;
    // update() runs the rules of this one command, where updateAll() covers the whole table.
    table.update(32798);
    QVERIFY(!table.action(32798)->isEnabled());
    testMode = false;
    // Installing a check rule makes the action checkable and applies the rule straight away, with
    // no update call in between.
    table.setCheckRule(32798, [] { return true; });
    QVERIFY(table.action(32798)->isCheckable());
    QVERIFY(table.action(32798)->isChecked());
    QVERIFY(table.execute(32798));
    QCOMPARE(runs, 1);
}

void TestCommandTable::functionsOfAnOwnerGoWithIt()
{
    int runs = 0;
    QMainWindow window;
    CommandTable table(&window);
    table.add(Command(32777, u"番号の昇順(&N)"_s));
    table.add(Command(32798, u"ユーザー登録、更新(&U)"_s).handledBy([&runs] { ++runs; }));
    auto owner = std::make_unique<QObject>();
    {
        // The helper object goes out of scope before the owner does. The functions set through it
        // stay in the table, tied to the life of the QObject behind it.
        CommandOwner commands = table.ownedBy(owner.get());
        commands.setHandler(32777, [&runs] { runs += 10; });
        commands.setCheckRule(32777, [] { return true; });
        commands.setEnableRule(32798, [] { return true; });
    }
    // Another owner's function for the same command replaces the first, and stays.
    QObject other;
    table.setEnableRule(
        32777, [] { return true; }, &other);
    // The handler belongs to owner and the enable rule to other, and the command needs nothing
    // more than these two to run.
    QVERIFY(table.execute(32777));
    QCOMPARE(runs, 10);

    // Destroying the owner takes away the handler and check rule of 32777. The rule from other
    // still returns true, but a command without a handler is disabled regardless.
    owner.reset();
    QVERIFY(!table.action(32777)->isEnabled());
    QVERIFY(!table.action(32777)->isCheckable());
    QVERIFY(!table.execute(32777));
    // The command's own handler was not the owner's; only the owner's rule went.
    QVERIFY(table.action(32798)->isEnabled());
    QVERIFY(table.execute(32798));
    // The first run added 10 and this one adds 1, so the handler given with the command itself is
    // still in place.
    QCOMPARE(runs, 11);

    // Released early by hand: cleared before the owner's destruction starts.
    table.setHandler(
        32777, [&runs] { ++runs; }, &other);
    QVERIFY(table.action(32777)->isEnabled());
    // Releasing by hand has the same effect as destroying the owner, while the object itself lives
    // on.
    table.releaseOwner(&other);
    QVERIFY(!table.action(32777)->isEnabled());
}

void TestCommandTable::radioGroupsShowOneMark()
{
    // Starts at the last id of the range, so exactly one rule, that of 219, is true when the
    // commands are added.
    int look = 219;
    QMainWindow window;
    CommandTable table(&window);
    for (int id = 215; id <= 219; ++id) {
        table.add(Command(id, u"look %1"_s.arg(id))
                      .handledBy([&look, id] { look = id; })
                      .checkedWhen([&look, id] { return look == id; })
                      .inRadioGroup(200));
    }
    // Checked for null first, because two missing groups would compare equal on the next line.
    QVERIFY(table.action(215)->actionGroup());
    QCOMPARE(table.action(215)->actionGroup(), table.action(219)->actionGroup());
    QVERIFY(table.action(215)->actionGroup()->isExclusive());
    QVERIFY(table.action(219)->isChecked());

    table.action(216)->trigger();
    QCOMPARE(look, 216);
    // Going through all five ids shows that 216 gained the mark and that 219 lost it.
    for (int id = 215; id <= 219; ++id)
        QCOMPARE(table.action(id)->isChecked(), id == 216);
}

void TestCommandTable::menusAndToolbarsFollowTheirDescriptions()
{
    StudyState state;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));
    table.buildMenuBar(window.menuBar(), studyMenus());

    QStringList titles;
    for (const QAction* a : window.menuBar()->actions())
        titles.append(a->text());
    QCOMPARE(titles, (QStringList{u"表示(&V)"_s, u"並び替え(&S)"_s, u"モード(&M)"_s}));

    QMenu* view = menuTitled(window.menuBar(), u"表示(&V)"_s);
    QCOMPARE(describe(view), (QStringList{u"ツールバーとドッキングウィンドウ(&T)"_s, u"-"_s, u"cmd32796"_s}));
    QCOMPARE(describe(view->actions().first()->menu()), QStringList{u"cmd57664"_s});
    QCOMPARE(
        describe(menuTitled(window.menuBar(), u"並び替え(&S)"_s)), (QStringList{u"cmd32777"_s, u"-"_s, u"cmd32778"_s}));

    // A nested pop-up runs its rules too when it opens.
    bool aboutAllowed = false;
    // The flag turns true after the rule is installed and nothing calls update, so opening the
    // nested pop-up has to bring the action in line.
    table.setEnableRule(57664, [&aboutAllowed] { return aboutAllowed; });
    aboutAllowed = true;
    QMenu* nested = view->actions().first()->menu();
    nested->popup(QPoint(0, 0));
    QTRY_VERIFY(nested->isVisible());
    QVERIFY(table.action(57664)->isEnabled());
    nested->hide();

    QToolBar* bar = table.buildToolBar(u"標準"_s, {32777, 32778, CommandTable::kSeparator, 32784, 32786}, &window);
    QCOMPARE(bar->windowTitle(), u"標準"_s);

    // A description that names an unknown command leaves it out instead of failing.
    QTest::ignoreMessage(QtWarningMsg, "CommandTable: menu names command 4711, which is not in the table");
    // The warning announced above must come from this call: QTest fails a test whose expected
    // message does not arrive.
    QMenu* odd = table.buildMenu(u"x"_s, {MenuItem::command(4711), MenuItem::command(32777)}, &window);
    QCOMPARE(describe(odd), QStringList{u"cmd32777"_s});
    QStringList buttons;
    for (const QAction* a : bar->actions())
        buttons.append(a->isSeparator() ? u"-"_s : a->objectName());
    QCOMPARE(buttons, (QStringList{u"cmd32777"_s, u"cmd32778"_s, u"-"_s, u"cmd32784"_s, u"cmd32786"_s}));
}

void TestCommandTable::shortcutWorksWithoutMenuItem()
{
    StudyState state;
    QMainWindow window;
    CommandTable table(&window);
    table.add(studyCommands(state));
    window.show();
    // Qt delivers window shortcuts to the active window, so a key sent before activation could be
    // lost.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(state.ordered, 1);
    state.testMode = true; // Ctrl+G is ignored in test mode, even before any update
    // The action is still enabled from before the mode change, so the key can reach it. The rule
    // asked just before the handler is what keeps ordered at 1.
    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(state.ordered, 1);
}

void TestCommandTable::statusBarShowsPromptWhileHovering()
{
    StudyState state;
    state.count = 4;
    QMainWindow window;
    auto* status = new PromptStatusBar;
    // The window takes ownership of the status bar, so the test does not delete it.
    window.setStatusBar(status);
    CommandTable table(&window);
    table.add(studyCommands(state));
    table.buildMenuBar(window.menuBar(), studyMenus());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(status->promptText(), u"レディ"_s);
    QVERIFY(status->findChild<QWidget*>(u"pane59137"_s));
    QVERIFY(status->findChild<QWidget*>(u"pane59138"_s));
    QVERIFY(status->findChild<QWidget*>(u"pane59139"_s));

    QMenu* sortMenu = menuTitled(window.menuBar(), u"並び替え(&S)"_s);
    // Activating the title opens the menu as the keyboard or mouse would. The QTRY macros run the
    // event loop until the menu and the prompt have followed.
    window.menuBar()->setActiveAction(sortMenu->menuAction());
    QTRY_VERIFY(sortMenu->isVisible());
    sortMenu->setActiveAction(table.action(32778));
    // The prompt is the action's status tip, so the part of the description after the line break
    // does not appear.
    QTRY_COMPARE(status->promptText(), u"番号の降順に並べ替えます。"_s);
    sortMenu->setActiveAction(table.action(32777));
    QTRY_COMPARE(status->promptText(), u"番号の昇順に並べ替えます。"_s);

    sortMenu->close();
    QTRY_COMPARE(status->promptText(), u"レディ"_s);

    // The three arguments belong to panes 59137, 59138 and 59139 in that order. A lock that is off
    // leaves its pane in place with an empty text.
    status->setLockStates(true, false, true);
    QCOMPARE(status->findChild<QLabel*>(u"pane59137"_s)->text(), u"CAP"_s);
    QCOMPARE(status->findChild<QLabel*>(u"pane59138"_s)->text(), QString());
    QCOMPARE(status->findChild<QLabel*>(u"pane59139"_s)->text(), u"SCRL"_s);
}

// QTEST_MAIN creates the application object that widgets need before the slots run. The include
// after it supplies the meta-object code, which a Q_OBJECT class declared in a .cpp file needs to
// link.
QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
