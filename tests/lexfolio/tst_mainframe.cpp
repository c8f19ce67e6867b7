/*
 * Drives real main frames through their widgets and compares what they show, store and restore.
 * Each test slot starts from cleared settings and a new document made in init(); a typical one
 * makes a frame on that document, acts through the command table's actions, the menus or the
 * toolbar buttons, and reads the outcome from the frame, QSettings or ApplicationLook. Modal
 * dialogs are answered by handlers that must be queued in a ScriptedDialogService before the
 * command that opens them is triggered. The settings alone carry state from one frame to the next,
 * so the restart tests close the old frame before they make another.
 */
#include "gui/ApplicationLook.h"
#include "gui/DialogForm.h"
#include "gui/PromptStatusBar.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CAboutDlg.h"
#include "Lexfolio/CLexfolioApp.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "support/MenuLookup.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

// What a menu shows: texts, "-" for a separator, "<title>>" for a sub-menu.
QStringList titles(const QMenuBar* bar)
{
    // The texts are taken as stored, mnemonics included, which is why the expected titles carry
    // "(&F)" and the like.
    QStringList result;
    for (const QAction* a : bar->actions())
        result.append(a->text());
    return result;
}

// Looks an entry up by the command number in its UserRole data, so the search does not depend on
// the wording. Null means not offered, an outcome that the customising round checks for. An entry
// without a number counts as 0.
QListWidgetItem* itemWithId(QListWidget* list, int id)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toInt() == id)
            return list->item(i);
    }
    return nullptr;
}

// Gives the first toolbar with this title, or null. The customise test uses the null to show that
// a renamed toolbar's old title is gone.
QToolBar* toolBarTitled(const FrameBase& frame, const QString& title)
{
    for (QToolBar* bar : frame.toolBarList()) {
        if (bar->windowTitle() == title)
            return bar;
    }
    return nullptr;
}

// Read from the application's palette, not from a widget, so a look can be checked without showing
// a window.
QColor windowColour()
{
    return QApplication::palette().color(QPalette::Window);
}

// The expected counterpart of windowColour(): it comes from the look's scheme and leaves the
// applied look alone.
QColor windowColourOf(int look)
{
    return ApplicationLook::schemeFor(look).palette.color(QPalette::Window);
}

// Tells three cases apart: -1 when no look is stored, the number when one is, and 0 for text that
// is no number, as toInt() gives for "blue".
int storedLook()
{
    return QSettings().value(ApplicationLook::settingsKey(), -1).toInt();
}

// Searches all levels below root for a widget with this object name and type. Callers use the
// pointer at once, so the warning is what names a widget that was not found.
template <class T> T* child(QWidget& root, const QString& name)
{
    T* widget = root.findChild<T*>(name);
    if (!widget)
        qWarning("no child %s", qPrintable(name));
    return widget;
}

// The first customising round: buttons added to 標準 and moved, a user toolbar made.
void addButtonsAndAUserToolBar(QDialog& d)
{
    // The lists work together: the current row of the toolbar list decides whose buttons the
    // button list shows and where an added command goes.
    auto* bars = child<QListWidget>(d, u"toolBarList"_s);
    auto* commands = child<QListWidget>(d, u"commandList"_s);
    auto* buttons = child<QListWidget>(d, u"buttonList"_s);
    auto* add = child<QPushButton>(d, u"addButton"_s);
    QCOMPARE(bars->item(0)->text(), u"標準"_s);
    // With the built-in toolbar current, deleting is off; it can only be changed or reset.
    QVERIFY(!child<QPushButton>(d, u"deleteToolBar"_s)->isEnabled());
    // The menus' commands are offered, plainly named, the placeholder not.
    QVERIFY(!itemWithId(commands, LexfolioCommands::kToolBarList));
    // The menu's "辞書の追加(&D)" is listed without its mnemonic.
    QCOMPARE(itemWithId(commands, LexfolioCommands::kAddDictionary)->text(), u"辞書の追加"_s);
    QCOMPARE(itemWithId(commands, LexfolioCommands::kPrint)->text(), u"印刷..."_s);

    // 辞書の追加 after 番号の昇順 on 標準; the last button moved to the front.
    buttons->setCurrentRow(0);
    // An added button goes in after the current row. With row 0 current it becomes index 1, which
    // the calling test mirrors with insert(1, ...).
    commands->setCurrentItem(itemWithId(commands, LexfolioCommands::kAddDictionary));
    add->click();
    buttons->setCurrentRow(buttons->count() - 1);
    // A button at the end of n needs n - 1 steps to reach the front. The selection has to travel
    // with the button, or the second click would move a different one; the row check below
    // confirms that it arrived.
    for (int i = buttons->count() - 1; i > 0; --i)
        child<QPushButton>(d, u"moveUp"_s)->click();
    QCOMPARE(buttons->currentRow(), 0);

    // A user toolbar with two buttons and a bar between them.
    child<QLineEdit>(d, u"toolBarName"_s)->setText(u"マイツール"_s);
    // The new toolbar takes its name from the line edit, so the text is set before the click. It
    // becomes current and starts empty, and the adds that follow go to it.
    child<QPushButton>(d, u"newToolBar"_s)->click();
    QCOMPARE(bars->currentItem()->text(), u"マイツール"_s);
    QCOMPARE(buttons->count(), 0);
    commands->setCurrentItem(itemWithId(commands, LexfolioCommands::kOptions));
    add->click();
    child<QPushButton>(d, u"addSeparator"_s)->click();
    commands->setCurrentItem(itemWithId(commands, LexfolioCommands::kAddWallpaper));
    add->click();
    // The repeated click adds nothing, so the count stays at options, bar and wallpaper: 3.
    add->click(); // once per toolbar
    QCOMPARE(buttons->count(), 3);
    // OK closes the dialog and sets its result, which the calling handler then returns.
    child<QPushButton>(d, u"okButton"_s)->click();
}

// Renames the user toolbar and resets 標準.
void renameAndReset(QDialog& d)
{
    auto* bars = child<QListWidget>(d, u"toolBarList"_s);
    // Row 0 is the built-in toolbar, so the one user toolbar made in the earlier round is row 1.
    bars->setCurrentRow(1);
    child<QLineEdit>(d, u"toolBarName"_s)->setText(u"単語ツール"_s);
    // Renaming acts on the current toolbar with the text in the line edit, so both are set first.
    child<QPushButton>(d, u"renameToolBar"_s)->click();
    bars->setCurrentRow(0);
    // The built-in toolbar keeps its name; what it offers instead is the reset.
    QVERIFY(!child<QPushButton>(d, u"renameToolBar"_s)->isEnabled());
    child<QPushButton>(d, u"resetToolBar"_s)->click();
    child<QPushButton>(d, u"okButton"_s)->click();
}

} // namespace

// Frames are given a bare pointer to m_document, so a test keeps them in local variables: they are
// gone before cleanup() destroys the document.
class TestMainFrame final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made before the document and destroyed after it, so that the scripted messages are in place
    // for the document's whole life.
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<CLexfolioDoc> m_document;

    // A frame reads the stored settings while it is constructed, so a test has to prepare
    // QSettings before this call.
    std::unique_ptr<CMainFrame> makeFrame() { return std::make_unique<CMainFrame>(m_document.get()); }

private slots:
    void initTestCase()
    {
        // Never the user's own settings: CTest gives this test its own config folder.
        QVERIFY2(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), "run through CTest (XDG_CONFIG_HOME unset)");
        // A default-constructed QSettings finds its file by these two names, so they must be set
        // before init() first uses one. The version is what the about box is expected to show.
        QCoreApplication::setOrganizationName(u"Tessel"_s);
        QCoreApplication::setApplicationName(u"Lexfolio"_s);
        QCoreApplication::setApplicationVersion(u"1.0.0"_s);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // Tests leave a look, a window placement and toolbars behind. Without clearing, the
        // outcome of a test would depend on those run before it.
        QSettings().clear();
        m_messages = std::make_unique<ScriptedMessages>();
        // The folders stay the same for the whole run; only the document on top of them is new for
        // each test.
        m_document = std::make_unique<CLexfolioDoc>(m_dir.path() + u"/public"_s, m_dir.path() + u"/program/"_s);
    }

    void cleanup()
    {
        m_document.reset();
        m_messages.reset();
    }

    void menusFollowTheMainMenu();
    void toolBarHasTheButtonsInOrder();
    void statusBarShowsPromptsWhileHovering();
    void storedLookAtConstruction_data();
    void storedLookAtConstruction();
    void switchingLooksStoresAndMarks();
    void frameHasFixedSizeAndNoMaximise();
    void workspaceSurvivesARestartOfTheFrame();
    void customiseAddsButtonsAndUserToolBars();
    void closeWaitsForTheQuestionTimer_data();
    void closeWaitsForTheQuestionTimer();
    void closeWaitsAtMostFiveSeconds();
    void aboutShowsTheVersion();
    void sortIconsStandOutOnTheBlackLook();
};

// On the black look's dark bars the sort pictures keep a clearly lighter part (their rim):
// pixels far from the bar's colour in brightness.
void TestMainFrame::sortIconsStandOutOnTheBlackLook()
{
    // The palette's button colour serves as the background of the bar on which the pictures are
    // drawn.
    const QColor bar = ApplicationLook::schemeFor(ApplicationLook::kOffice2007Black).palette.color(QPalette::Button);
    // Lightness runs from 0 to 255, so this makes sure that the look really is dark before the
    // pictures are judged against it.
    QVERIFY(bar.lightness() < 128);
    for (const int id : {LexfolioCommands::kNumberAscending, LexfolioCommands::kNumberDescending,
             LexfolioCommands::kAlphabetAscending, LexfolioCommands::kAlphabetDescending}) {
        // Both picture sets are checked for each command. The prefix fills %1 and the number %2:
        // "tb_" and 32777 give tb_32777.png.
        for (const QString& prefix : {u"tb_"_s, u"tb24_"_s}) {
            const QImage art(u":/art/%1%2.png"_s.arg(prefix).arg(id));
            QVERIFY(!art.isNull());
            // The target has no alpha channel and is filled with the bar's colour, so transparent
            // parts of the picture end up equal to the bar and count as not standing out.
            QImage shown(art.size(), QImage::Format_RGB32);
            shown.fill(bar);
            // The temporary painter ends with this statement, so the image is no longer being
            // painted on when its pixels are read.
            QPainter(&shown).drawImage(0, 0, art);
            // Each comparison adds 0 or 1. On a bar of lightness 40, for example, a pixel counts
            // from 131 upwards, as the difference must exceed 90.
            int standingOut = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    standingOut += qAbs(shown.pixelColor(x, y).lightness() - bar.lightness()) > 90;
            // At least a tenth of the area must stand out: a picture of 16 by 15 has 240 pixels
            // and needs 24. The message gives the picture and the count reached.
            QVERIFY2(standingOut >= art.width() * art.height() / 10,
                qPrintable(u"%1%2: %3"_s.arg(prefix).arg(id).arg(standingOut)));
        }
    }
}

void TestMainFrame::menusFollowTheMainMenu()
{
    auto frame = makeFrame();
    // The bar belongs to the frame, so the pointer is good for as long as the frame lives.
    const QMenuBar* bar = frame->menuBar();
    QCOMPARE(titles(bar), (QStringList{u"ファイル(&F)"_s, u"表示(&V)"_s, u"並び替え(&S)"_s, u"ツール(&T)"_s,
                              u"モード(&M)"_s, u"ヘルプ(&H)"_s}));

    // Each entry pairs a menu title with its items in the notation of menuItems(): "-" for a
    // separator and a trailing ">" for a sub-menu.
    const QList<std::pair<QString, QStringList>> expected = {
        {u"ファイル(&F)"_s, {u"アプリケーションの終了(&X)"_s}},
        {u"表示(&V)"_s,
            {u"ツールバーとドッキングウィンドウ(&T)>"_s, u"ステータス バー(&S)"_s, u"-"_s, u"画面リセット(&R)"_s}},
        {u"並び替え(&S)"_s, {u"番号の昇順(&N)"_s, u"番号の降順(&M)"_s, u"アルファベットの昇順(&U)"_s,
                                u"アルファベットの降順(&D)"_s, u"ランダム１"_s, u"ランダム２"_s,
                                u"復習が必要な順(&R)"_s, u"-"_s, u"頻出度の高い順(&H)"_s, u"頻出度の低い順(&L)"_s}},
        {u"ツール(&T)"_s, {u"単語検索(&F)"_s, u"成績表示(&R)"_s, u"成績表示(グラフ付)(&G)"_s, u"-"_s,
                              u"ユーザー登録、更新(&U)"_s, u"ユーザー選択(&C)"_s, u"-"_s, u"辞書の追加(&D)"_s,
                              u"単語集エディタ(&E)"_s, u"壁紙の追加(&P)"_s, u"-"_s, u"オプション(&O)"_s}},
        {u"モード(&M)"_s, {u"テスト(&T)"_s, u"ブザー音 (&M)"_s}},
        {u"ヘルプ(&H)"_s, {u"バージョン情報(&A)"_s}},
    };
    for (const auto& [title, items] : expected) {
        // Checked before menuItems() reads it; the title in the message tells which of the menus
        // is missing.
        const QMenu* menu = menuTitled(bar, title);
        QVERIFY2(menu, qPrintable(title));
        QCOMPARE(menuItems(menu), items);
    }

    // The placeholder of the toolbar list gives way to one checked entry per toolbar.
    QMenu* toolBars = menuTitled(bar, u"表示(&V)"_s)->actions().first()->menu();
    // The list is filled when the menu is about to show. Emitting the signal by hand does this
    // without opening a popup.
    emit toolBars->aboutToShow();
    QCOMPARE(menuItems(toolBars), (QStringList{u"標準"_s, u"-"_s, u"カスタマイズ..."_s}));
    QVERIFY(toolBars->actions().first()->isChecked());
    frame->standardToolBar()->hide();
    // A mark follows the toolbar only when the menu is about to show again, hence the second
    // signal. The entries are looked up anew after it, so the test does not rely on their being
    // reused.
    emit toolBars->aboutToShow();
    QVERIFY(!toolBars->actions().first()->isChecked());
    toolBars->actions().first()->trigger();
    // isHidden() is asked because the frame itself is not shown: isVisible() would be false here
    // even for a toolbar that has been switched on.
    QVERIFY(!frame->standardToolBar()->isHidden());
    // Qt leaves the ownership of this menu to the caller, so the test deletes it.
    std::unique_ptr<QMenu> paneMenu(frame->createPopupMenu());
    QCOMPARE(menuItems(paneMenu.get()), (QStringList{u"標準"_s, u"-"_s, u"カスタマイズ..."_s}));

    // Keys without menu items, the context menu's shortcut texts, and commands nobody handles yet.
    CommandTable& table = frame->commands();
    QCOMPARE(table.action(LexfolioCommands::kSpeak)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QCOMPARE(table.action(LexfolioCommands::kShowWallpaper)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    // Built without a parent, so the smart pointer is the menu's only owner.
    std::unique_ptr<QMenu> edit(
        table.buildMenu(LexfolioCommands::editMenuName(), LexfolioCommands::editMenu(), nullptr));
    QCOMPARE(edit->title(), u"編集"_s);
    // The shortcut stands after a tab in the item's text, which Qt shows in the shortcut column.
    QCOMPARE(menuItems(edit.get()), (QStringList{u"切り取り(&T)\tCtrl+X"_s, u"貼り付け(&P)\tCtrl+V"_s}));
    QVERIFY(!table.action(LexfolioCommands::kNumberAscending)->isEnabled());
    QVERIFY(!table.action(LexfolioCommands::kPrint)->isEnabled());
    // Exit and about have handlers as soon as the frame exists, while the two commands above wait
    // for one.
    QVERIFY(table.action(LexfolioCommands::kExit)->isEnabled());
    QVERIFY(table.action(LexfolioCommands::kAbout)->isEnabled());

    // The view's owner fills in a handler later; the item comes alive.
    int ordered = 0;
    // Setting a handler is enough to enable the action; the counter then shows that one trigger
    // makes one call.
    table.setHandler(LexfolioCommands::kNumberAscending, [&] { ++ordered; });
    QVERIFY(table.action(LexfolioCommands::kNumberAscending)->isEnabled());
    table.action(LexfolioCommands::kNumberAscending)->trigger();
    QCOMPARE(ordered, 1);
}

void TestMainFrame::toolBarHasTheButtonsInOrder()
{
    auto frame = makeFrame();
    QToolBar* bar = frame->standardToolBar();
    QCOMPARE(bar->windowTitle(), u"標準"_s);
    // Stands in the list for a bar between two groups of buttons.
    constexpr int kS = CommandTable::kSeparator;
    // The numbers are written out here, not taken from toolBarButtons(), so a change of order in
    // that function fails this test. The customise test compares against the function itself.
    const QList<int> expected = {32777, 32778, 32779, 32780, 32789, 32790, 32834, kS, 32830, 32832, kS, 32781, 32791,
        32793, 32798, 32796, 32801, kS, 32784, 32786, kS, 57607, 57664};
    QCOMPARE(frame->buttonsOf(bar), expected);

    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    for (int id : expected) {
        if (id == kS)
            continue;
        QAction* action = frame->commands().action(id);
        // An icon without a picture gives a null pixmap, so this finds a button that would show up
        // empty.
        QVERIFY2(!action->icon().pixmap(16, 16).isNull(), qPrintable(QString::number(id)));
        QVERIFY(!action->toolTip().isEmpty());
    }
    // The button takes its enabled state from its action: one of the two is greyed and the other
    // can be used.
    QVERIFY(!bar->widgetForAction(frame->commands().action(57607))->isEnabled());
    QVERIFY(bar->widgetForAction(frame->commands().action(57664))->isEnabled());

    // The customise button closes the bar.
    QAction* customize = FrameBase::customizeButtonOf(bar);
    QVERIFY(customize);
    // buttonsOf() gave a list ending in 57664 although this button comes after it, so the
    // customise button is not part of a toolbar's button list.
    QCOMPARE(bar->actions().last(), customize);
    QCOMPARE(customize->text(), u"カスタマイズ..."_s);

    // Docking on all sides is needed by the tests that move a toolbar to the left or to the bottom
    // and expect it there after a restart.
    QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
    QVERIFY(bar->isFloatable());
    QVERIFY(bar->isMovable());
}

void TestMainFrame::statusBarShowsPromptsWhileHovering()
{
    auto frame = makeFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    PromptStatusBar* status = frame->promptStatusBar();
    // The idle text. The prompt has to return to it whenever nothing is highlighted.
    QCOMPARE(status->promptText(), u"レディ"_s);

    // Disabled items are not highlighted; the view gives these their handlers.
    frame->commands().setHandler(LexfolioCommands::kAlphabetDescending, [] {});
    frame->commands().setHandler(LexfolioCommands::kFrequencyLowFirst, [] {});
    QMenu* sortMenu = menuTitled(frame->menuBar(), u"並び替え(&S)"_s);
    // popup() returns at once, unlike exec(), so the test can go on and highlight items in the
    // open menu.
    sortMenu->popup(QPoint(20, 20));
    QTRY_VERIFY(sortMenu->isVisible());
    // Making an item active stands for the pointer resting on it. The prompt is then polled with
    // QTRY_COMPARE, as it may change only once events are processed.
    sortMenu->setActiveAction(frame->commands().action(LexfolioCommands::kAlphabetDescending));
    QTRY_COMPARE(status->promptText(), u"アルファベットの降順に並べ替えます。"_s);
    sortMenu->setActiveAction(frame->commands().action(LexfolioCommands::kFrequencyLowFirst));
    QTRY_COMPARE(status->promptText(), u"頻出度の低い順に並べ替えます。"_s);
    sortMenu->hide();
    QTRY_COMPARE(status->promptText(), u"レディ"_s);

    QMenu* viewMenu = menuTitled(frame->menuBar(), u"表示(&V)"_s);
    viewMenu->popup(QPoint(20, 20));
    QTRY_VERIFY(viewMenu->isVisible());
    // This command needs no handler from the test: the frame handles the status bar itself.
    viewMenu->setActiveAction(frame->commands().action(LexfolioCommands::kStatusBar));
    QTRY_COMPARE(status->promptText(), u"ステータス バーの表示/非表示を切り替えます。"_s);
    viewMenu->hide();
    QTRY_COMPARE(status->promptText(), u"レディ"_s);

    // A toolbar button under the pointer, then the pointer elsewhere.
    QWidget* button = frame->standardToolBar()->widgetForAction(frame->commands().action(LexfolioCommands::kAbout));
    // Without a position the move goes to the middle of the button. The move to the central widget
    // then makes the pointer leave it.
    QTest::mouseMove(button);
    QTRY_COMPARE(status->promptText(), u"プログラムの名前、バージョン、著作権を表示します。"_s);
    QTest::mouseMove(frame->centralWidget());
    QTRY_COMPARE(status->promptText(), u"レディ"_s);
}

void TestMainFrame::storedLookAtConstruction_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("before"); // look applied before the frame is made
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<int>("lookOfColours"); // whose colours the frame then shows
    QTest::addColumn<int>("marked"); // radio mark, 0 for none

    // With nothing stored the frame replaces look 216 by 219 and stores that number.
    QTest::addRow("nothing stored: Windows 7, stored") << QVariant() << 216 << 219 << 219 << 219;
    // With 212 stored the colours applied before remain, 216 here and 217 in the next row, yet the
    // menu marks 212. The number of the look in use and the marked number can therefore differ.
    QTest::addRow("212 keeps the black Office 2007 style") << QVariant(212) << 216 << 212 << 216 << 212;
    QTest::addRow("212 keeps the silver Office 2007 style") << QVariant(212) << 217 << 212 << 217 << 212;
    // An unknown number changes nothing: it stays stored, the colours of 218 stay, and no entry is
    // marked.
    QTest::addRow("a number outside the table") << QVariant(4711) << 218 << 4711 << 218 << 0;
    // The 0 is how storedLook() reads the text "blue"; it is not a number that the frame wrote.
    QTest::addRow("not a number") << QVariant(u"blue"_s) << 215 << 0 << 215 << 0;
    QTest::addRow("Office 2003") << QVariant(208) << 219 << 208 << 208 << 208;
}

void TestMainFrame::storedLookAtConstruction()
{
    QFETCH(QVariant, stored);
    QFETCH(int, before);
    QFETCH(int, storedAfter);
    QFETCH(int, lookOfColours);
    QFETCH(int, marked);

    // Applied before the frame is made, since the rows are about what construction keeps or
    // replaces.
    ApplicationLook::apply(before);
    // An invalid QVariant means that the key is left out altogether, which differs from storing an
    // empty value.
    if (stored.isValid())
        QSettings().setValue(ApplicationLook::settingsKey(), stored);
    auto frame = makeFrame();

    QCOMPARE(storedLook(), storedAfter);
    QCOMPARE(windowColour(), windowColourOf(lookOfColours));
    QCOMPARE(QApplication::style()->name(), u"fusion"_s);
    // With marked at 0 the comparison is false for the whole range, so all entries must be
    // unchecked. Each number from kFirst to kLast needs an action, as the pointer is used
    // directly.
    for (int id = ApplicationLook::kFirst; id <= ApplicationLook::kLast; ++id)
        QCOMPARE(frame->commands().action(id)->isChecked(), id == marked);
}

void TestMainFrame::switchingLooksStoresAndMarks()
{
    auto frame = makeFrame();
    CommandTable& table = frame->commands();
    QCOMPARE(table.action(215)->text(), u"Office 2007 (ブルー スタイル)(&B)"_s);
    QCOMPARE(table.action(219)->text(), u"Windows 7(&D)"_s);

    // With cleared settings the frame starts with 219, so beginning with 216 makes the first
    // trigger a real change. 219 comes last for the same reason.
    const QList<int> looks = {216, 205, 206, 208, 209, 210, 217, 218, 215, 219};
    // Collects one window colour per look. Two looks sharing a colour would leave fewer entries
    // than looks.
    QSet<QRgb> colours;
    for (int look : looks) {
        table.action(look)->trigger();
        QCOMPARE(storedLook(), look);
        QCOMPARE(ApplicationLook::current(), look);
        QCOMPARE(windowColour(), windowColourOf(look));
        colours.insert(windowColour().rgb());
        // Exactly one mark may remain after each switch: the old look's entry has to lose its own.
        for (int id = ApplicationLook::kFirst; id <= ApplicationLook::kLast; ++id)
            QCOMPARE(table.action(id)->isChecked(), id == look);
    }
    QCOMPARE(colours.size(), looks.size()); // every look shows colours of its own

    // 207 is the platform's own style with its own colours.
    const QString platform = ApplicationLook::platformStyleName();
    table.action(207)->trigger();
    QCOMPARE(storedLook(), 207);
    // Compared in lower case, because Qt does not tell style names apart by case.
    QCOMPARE(QApplication::style()->name().toLower(), platform.toLower());
    // Shows that fusion returns after the platform's style, and leaves it in place for later
    // tests, since the style belongs to the whole application.
    table.action(219)->trigger();
    QCOMPARE(QApplication::style()->name(), u"fusion"_s);
}

void TestMainFrame::frameHasFixedSizeAndNoMaximise()
{
    auto frame = makeFrame();
    // The view is made for the room the frame has before it shows.
    const QSize roomBeforeShow = frame->viewAreaSize();
    auto* view = new QWidget;
    frame->setView(view);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    // No placement is stored after init(), so this is the default position.
    QCOMPARE(frame->pos(), QPoint(15, 30));
    QCOMPARE(frame->size(), QSize(1044, 720));
    // An equal minimum and maximum is what holds the size: the resize to 1300 by 900 further down
    // is cut back to it.
    QCOMPARE(frame->minimumSize(), QSize(1044, 720));
    QCOMPARE(frame->maximumSize(), QSize(1044, 720));
    QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);
    frame->resize(1300, 900);
    QCOMPARE(frame->size(), QSize(1044, 720));

    // The view gets what the bars leave of the window.
    QCOMPARE(frame->view(), view);
    const QSize room = frame->viewAreaSize();
    QCOMPARE(view->size(), room);
    // The room worked out before showing must already be the final one, or a view made to that
    // size would not fit afterwards.
    QCOMPARE(roomBeforeShow, room);
    QCOMPARE(room.width(), 1044);
    // The added 1 turns "less than" into "at most". With a menu bar of 22 and a toolbar of 30, the
    // room may be 668 high at the most.
    QVERIFY(room.height() < 720 - frame->menuBar()->height() - frame->standardToolBar()->height() + 1);
    QVERIFY(room.height() > 500);
}

void TestMainFrame::workspaceSurvivesARestartOfTheFrame()
{
    {
        auto frame = makeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->move(100, 120);
        // The window system may carry out a move later, so the position is polled.
        QTRY_COMPARE(frame->pos(), QPoint(100, 120));
        // Adding a toolbar that the frame already has moves it to the new area.
        frame->addToolBar(Qt::LeftToolBarArea, frame->standardToolBar());
        frame->commands().action(LexfolioCommands::kStatusBar)->trigger();
        QVERIFY(frame->promptStatusBar()->isHidden());
        QVERIFY(!frame->commands().action(LexfolioCommands::kStatusBar)->isChecked());
        // Leaving through the exit command closes the frame, and the placement is in the store
        // afterwards.
        frame->commands().action(LexfolioCommands::kExit)->trigger();
        QVERIFY(!frame->isVisible());
    }
    QVERIFY(QSettings().contains(CLexfolioApp::windowPlacementKey()));

    // The checks return from this lambda only, so after a failure the steps that follow it still
    // run. Each call makes a frame of its own, so what it finds comes from the settings.
    const auto checkRestored = [this](QPoint expectedPosition) {
        auto frame = makeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QCOMPARE(frame->pos(), expectedPosition);
        QCOMPARE(frame->size(), QSize(1044, 720));
        QCOMPARE(frame->toolBarArea(frame->standardToolBar()), Qt::LeftToolBarArea);
        QVERIFY(frame->promptStatusBar()->isHidden());
        QVERIFY(!frame->commands().action(LexfolioCommands::kStatusBar)->isChecked());
        frame->close();
    };
    checkRestored(QPoint(100, 120));

    // The screen reset forgets the placement only.
    QSettings().remove(CLexfolioApp::windowPlacementKey());
    // The position is back at its default while the toolbar's area and the hidden status bar are
    // still restored, so these are not kept under the placement key.
    checkRestored(QPoint(15, 30));

    // A placement off every screen, or one that does not read, is not used.
    for (const QString& saved : {u"-30000,-30000,1044,720,0"_s, u"100,bad,1044,720,0"_s}) {
        // The first value reads well but lies far off the screens; the second has a word where a
        // number belongs.
        QSettings().setValue(CLexfolioApp::windowPlacementKey(), saved);
        // A placement is used as a whole or not at all: the readable 100 of the second value is
        // dropped too.
        checkRestored(QPoint(15, 30));
    }
}

void TestMainFrame::customiseAddsButtonsAndUserToolBars()
{
    // Declared before the frames, so it is there for each customise command and can count over all
    // rounds at the end.
    ScriptedDialogService dialogs;
    constexpr int kS = CommandTable::kSeparator;
    const QList<int> standard = LexfolioCommands::toolBarButtons();
    {
        auto frame = makeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

        // Cancelled: nothing changes.
        dialogs.onNextDialog([](QDialog& d) {
            auto* commands = child<QListWidget>(d, u"commandList"_s);
            commands->setCurrentItem(itemWithId(commands, LexfolioCommands::kAddDictionary));
            child<QPushButton>(d, u"addButton"_s)->click();
            child<QPushButton>(d, u"cancelButton"_s)->click();
            // The handler's return value is the dialog's result, so the result set by the button
            // click is handed on.
            return d.result();
        });
        // The trigger returns after the dialog has ended, so the toolbar can be checked on the
        // next line.
        frame->commands().action(LexfolioCommands::kCustomize)->trigger();
        QCOMPARE(frame->buttonsOf(frame->standardToolBar()), standard);

        dialogs.onNextDialog([](QDialog& d) {
            addButtonsAndAUserToolBar(d);
            return d.result();
        });
        frame->commands().action(LexfolioCommands::kCustomize)->trigger();
        QCOMPARE(dialogs.unexpectedDialogs(), 0);

        QList<int> changed = standard;
        // Repeats the dialog's steps on a plain list: the new command goes to index 1, then the
        // last button moves to the front. A list 1, 2, 3 with a new 9 becomes 1, 9, 2, 3 and then
        // 3, 1, 9, 2.
        changed.insert(1, LexfolioCommands::kAddDictionary);
        changed.move(changed.size() - 1, 0);
        QCOMPARE(frame->buttonsOf(frame->standardToolBar()), changed);
        QToolBar* mine = toolBarTitled(*frame, u"マイツール"_s);
        QVERIFY(mine);
        QCOMPARE(frame->buttonsOf(mine), (QList<int>{LexfolioCommands::kOptions, kS, LexfolioCommands::kAddWallpaper}));
        QVERIFY(FrameBase::customizeButtonOf(mine));
        QVERIFY(mine->isVisible());
        // A dock area other than the default, so that the next frame can prove it restores the
        // area and not just the toolbar.
        frame->addToolBar(Qt::BottomToolBarArea, mine);
        frame->close();
    }
    {
        auto frame = makeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QToolBar* mine = toolBarTitled(*frame, u"マイツール"_s);
        QVERIFY(mine);
        QCOMPARE(frame->buttonsOf(mine), (QList<int>{LexfolioCommands::kOptions, kS, LexfolioCommands::kAddWallpaper}));
        QCOMPARE(frame->toolBarArea(mine), Qt::BottomToolBarArea);
        QVERIFY(mine->isVisible());
        // The moved button took index 0 and pushed the added one from 1 to 2. value() gives 0 for
        // a list that is too short instead of stopping the test.
        QCOMPARE(frame->buttonsOf(frame->standardToolBar()).value(2), LexfolioCommands::kAddDictionary);
        QMenu* toolBars = menuTitled(frame->menuBar(), u"表示(&V)"_s)->actions().first()->menu();
        emit toolBars->aboutToShow();
        QCOMPARE(menuItems(toolBars), (QStringList{u"標準"_s, u"マイツール"_s, u"-"_s, u"カスタマイズ..."_s}));

        // Renamed, then the built-in toolbar reset; then deleted in a second round.
        dialogs.onNextDialog([](QDialog& d) {
            renameAndReset(d);
            return d.result();
        });
        // Runs the command by its number, without going through the action.
        frame->commands().execute(LexfolioCommands::kCustomize);
        QVERIFY(!toolBarTitled(*frame, u"マイツール"_s));
        QVERIFY(toolBarTitled(*frame, u"単語ツール"_s));
        QCOMPARE(frame->buttonsOf(frame->standardToolBar()), standard);

        dialogs.onNextDialog([](QDialog& d) {
            // Still row 1: renaming has not changed the toolbar's place in the list.
            child<QListWidget>(d, u"toolBarList"_s)->setCurrentRow(1);
            child<QPushButton>(d, u"deleteToolBar"_s)->click();
            child<QPushButton>(d, u"okButton"_s)->click();
            return d.result();
        });
        // The button at the end of a toolbar opens the same dialog as the menu command.
        FrameBase::customizeButtonOf(frame->standardToolBar())->trigger();
        QCOMPARE(frame->toolBarList().size(), 1);
        frame->close();
    }
    // A third frame shows that the deletion and the reset were stored and not merely carried out
    // in the open frame.
    auto frame = makeFrame();
    QCOMPARE(frame->toolBarList().size(), 1);
    QCOMPARE(frame->buttonsOf(frame->standardToolBar()), standard);
    // All four queued handlers were used, so each round did open its dialog.
    QCOMPARE(dialogs.pendingHandlers(), 0);
    QCOMPARE(dialogs.unexpectedDialogs(), 0);
}

void TestMainFrame::closeWaitsForTheQuestionTimer_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("waits");

    // The frame waits only if a test runs and answers are pending; the other two rows each lack
    // one of these.
    QTest::addRow("test running with answers pending") << true << true << true;
    QTest::addRow("test running, nothing pending") << true << false << false;
    QTest::addRow("no test") << false << true << false;
}

void TestMainFrame::closeWaitsForTheQuestionTimer()
{
    QFETCH(bool, testMode);
    QFETCH(bool, pending);
    QFETCH(bool, waits);

    // One started record with one answer is enough to make the document's test records pending.
    if (pending) {
        m_document->testRecords().BeginTestRecord();
        QVERIFY(m_document->testRecords().AddTestAnswer(2, 1, 1).value);
    }
    auto frame = makeFrame();
    frame->setTestMode(testMode);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    // A stand-in for the question timer: steps every 50 ms and, once it sees the window
    // closing, records its open question and ends.
    bool closingSeenByHook = false;
    bool running = true;
    bool recorded = false;
    QTimer timer;
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, this, [&] {
        // Ticks before the close do nothing. Once closing() is true, a tick can come only if
        // close() processes events while it waits.
        if (frame->closing()) {
            recorded = true;
            running = false;
            timer.stop();
        }
    });
    timer.start();
    // Notes whether the closing state was already set when the hook ran; the question timer
    // depends on that order.
    frame->setCloseHook([&] { closingSeenByHook = frame->closing(); });
    frame->setQuestionTimerRunning([&] { return running; });

    QVERIFY(!frame->closing());
    QVERIFY(frame->close());
    QVERIFY(closingSeenByHook);
    QVERIFY(frame->closing());
    QVERIFY(!frame->isVisible());
    // No events are processed between close() and this line, so recorded is true only if the tick
    // came during the wait.
    QCOMPARE(recorded, waits);
}

void TestMainFrame::closeWaitsAtMostFiveSeconds()
{
    m_document->testRecords().BeginTestRecord();
    QVERIFY(m_document->testRecords().AddTestAnswer(3, 0, 4).value);
    auto frame = makeFrame();
    frame->setTestMode(true);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    // The answer never changes, so only the time limit can end the wait.
    frame->setQuestionTimerRunning([] { return true; }); // a timer that never ends

    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(frame->close());
    // The 50 ms allow for coarse timers; the 3000 ms of the upper bound leave time for a slow
    // machine to close the window.
    QVERIFY(elapsed.elapsed() >= CMainFrame::kCloseWaitMs - 50);
    QVERIFY(elapsed.elapsed() < CMainFrame::kCloseWaitMs + 3000);
    QVERIFY(!frame->isVisible());
}

void TestMainFrame::aboutShowsTheVersion()
{
    ScriptedDialogService dialogs;
    QString version;
    QString copyright;
    bool hasIcon = false;
    dialogs.onNextDialog([&](QDialog& d) {
        // Any other dialog is turned away, which leaves the texts empty and fails the comparisons
        // below.
        if (d.objectName() != u"dlg100"_s)
            return int(QDialog::Rejected);
        version = findControl<QLabel>(d, CAboutDlg::kVersionId)->text();
        copyright = findControl<QLabel>(d, CAboutDlg::kCopyrightId)->text();
        hasIcon = !findControl<QLabel>(d, CAboutDlg::kIconId)->pixmap().isNull();
        // The click ends the dialog, so the labels are read before it.
        findControl<QPushButton>(d, 1)->click();
        return d.result();
    });
    auto frame = makeFrame();
    // Returns after the dialog has closed, so the variables captured by reference are filled and
    // still alive.
    frame->commands().action(LexfolioCommands::kAbout)->trigger();
    QCOMPARE(dialogs.dialogTitles(), QStringList{u"バージョン情報 Lexfolio"_s});
    // The number is the application version set in initTestCase().
    QCOMPARE(version, u"Lexfolio バージョン 1.0.0"_s);
    QCOMPARE(copyright, u"Copyright © 2026 Tessel"_s);
    QVERIFY(hasIcon);
    QCOMPARE(dialogs.unexpectedDialogs(), 0);
}

// Makes the QApplication and runs the slots. The moc output is included because a class with
// Q_OBJECT is defined in a source file.
QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
