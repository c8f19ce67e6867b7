#pragma once

#include "core/platform/SettingsStore.h"
#include "gui/CommandTable.h"
#include "gui/ToolbarCustomizeDialog.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

class PromptStatusBar;
class QMenu;
class QToolBar;

// What a program's frame is made of.
struct FrameDescription
{
    QList<MenuItem> menu; // the main menu
    QString toolBarTitle; // window text of the toolbar
    QList<int> toolBarButtons; // CommandTable::Separator for a bar
    bool userToolBars = true; // the customise dialog may make user toolbars
    QString placementKey; // settings key of the saved window placement
    QPoint defaultPosition{-1, -1}; // negative: the platform's placement
    QSize defaultSize; // invalid: the platform's size
    bool fixedSize = false; // neither resized nor maximised
    // Whose store holds this frame's "Workspace": each program keeps its own.
    SettingsStore::Program program = SettingsStore::Program::StudyProgram;
};

// The main frame both programs build on: menu bar, toolbar and status bar from a command table,
// toolbars docking on every side and floating, the toolbar list and status bar commands, the
// customise dialog with user toolbars, the application looks, and the "Workspace" settings
// (look, window placement, toolbars, dock state), restored at construction and saved on close.
//
// The frame handles these commands when the program's table holds them: 57665 (exit: close),
// 59392 (toolbar list; its menu item is replaced by one entry per toolbar), 59393 (status bar),
// 126 (customise) and 205 to 219 (looks).
class FrameBase : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameBase)

public:
    static constexpr int kExitCommand = 57665;
    static constexpr int kToolBarListCommand = 59392;
    static constexpr int kStatusBarCommand = 59393;
    static constexpr int kCustomizeCommand = 126;
    static constexpr int kAboutCommand = 57664;

    explicit FrameBase(QWidget* parent = nullptr);
    ~FrameBase() override;

    CommandTable& commands() { return *m_commands; }
    PromptStatusBar* promptStatusBar() const { return m_statusBar; }
    // The toolbar of the frame's description ("標準").
    QToolBar* standardToolBar() const { return m_standardToolBar; }
    // The built-in toolbar first, then the user toolbars in the order they were made.
    QList<QToolBar*> toolBarList() const;
    // A toolbar's buttons as command ids, CommandTable::Separator for a bar.
    QList<int> buttonsOf(const QToolBar* bar) const;
    // The customise button at the end of a toolbar (command 126, "カスタマイズ...").
    static QAction* customizeButtonOf(const QToolBar* bar);

    // The single view, as central widget; the frame keeps ownership.
    void setView(QWidget* view);
    QWidget* view() const;
    // The room the view has now: the client area less the bars.
    QSize viewAreaSize();

    // Commands 205 to 219: applies the look and stores it as "ApplicationLook".
    void switchApplicationLook(int look);

    // Command 126.
    void customize();
    QList<ToolBarLayout> toolBarLayouts() const;
    // Rebuilds the toolbars to the layouts: buttons of existing ones, new user toolbars made
    // (each with its customise button), user toolbars missing from the list deleted.
    void applyToolBarLayouts(const QList<ToolBarLayout>& layouts);

    // The pane menu: the toolbar entries and the customise command.
    QMenu* createPopupMenu() override;

    // Writes the workspace state besides the look: placement, toolbars, dock state, status bar.
    void saveWorkspace();

    // Settings keys below the program's root.
    static QString toolBarsKey();
    static QString dockStateKey();
    static QString statusBarKey();

protected:
    // What every program's frame does first: gives the window the program's icon, puts the
    // program's commands into the table with 57664 showing its About dialog, and starts the
    // description with the main menu and the buttons of the standard toolbar "標準".
    template <class AboutDlg> FrameDescription startProgramFrame(
        const QList<Command>& programCommands, const QList<MenuItem>& menu, const QList<int>& toolBarButtons)
    {
        setWindowIcon(AboutDlg::programIcon());
        m_commands->add(programCommands);
        m_commands->setHandler(kAboutCommand, [this] { AboutDlg::showAbout(this); });
        return programDescription(menu, toolBarButtons);
    }

    // Builds the frame from its description and restores the saved workspace. Call once, from
    // the program's frame constructor, after its commands are in the table.
    void buildFrame(const FrameDescription& description);

    // Saves the workspace and closes.
    void closeEvent(QCloseEvent* event) override;

private:
    static FrameDescription programDescription(const QList<MenuItem>& menu, const QList<int>& toolBarButtons);
    QToolBar* makeToolBar(const QString& name, const QString& title);
    void setButtons(QToolBar* bar, const QList<int>& buttons);
    void fillToolBarList(QMenu* menu);
    QList<CommandChoice> commandChoices() const;
    void restoreWorkspace();
    void restorePlacement();

    CommandTable* m_commands;
    PromptStatusBar* m_statusBar = nullptr;
    QToolBar* m_standardToolBar = nullptr;
    QList<QToolBar*> m_userToolBars;
    QMenu* m_toolBarListMenu = nullptr;
    FrameDescription m_description;
};
