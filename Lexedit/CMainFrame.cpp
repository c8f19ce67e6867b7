/*
 * Builds the editor's main window from the command, menu and toolbar tables, then adds a permanent
 * status bar note for the problem counts. On closing, an optional guard is asked before the base
 * class gets the event.
 */
#include "Lexedit/CMainFrame.h"

#include "gui/PromptStatusBar.h"
#include "Lexedit/CAboutDlg.h"
#include "Lexedit/LexeditCommands.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace lexedit {

CMainFrame::CMainFrame(QWidget* parent)
    : FrameBase(parent)
{
    setWindowTitle(u"単語集エディタ"_s);

    FrameDescription description = startProgramFrame<CAboutDlg>(
        LexeditCommands::commands(), LexeditCommands::mainMenu(), LexeditCommands::toolBarButtons());
    description.userToolBars = false;
    description.program = SettingsStore::Program::Editor;
    description.placementKey = windowPlacementKey();
    QSize size(kDefaultWidth, kDefaultHeight);
    // Leaves 40 pixels free each way on a small screen: with 1024 x 768 available, 1100 x 760
    // becomes 984 x 728. Without a screen the default stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
    description.defaultSize = size;
    buildFrame(description);

    m_problemNote = new QLabel(promptStatusBar());
    m_problemNote->setObjectName(u"problemNote"_s);
    promptStatusBar()->addPermanentWidget(m_problemNote);
}

CMainFrame::~CMainFrame() = default;

QString CMainFrame::windowPlacementKey()
{
    return u"Workspace/WindowPlacement/MainWindowRect"_s;
}

void CMainFrame::setProblemCount(int errors, int warnings)
{
    if (errors == 0 && warnings == 0)
        m_problemNote->setText(u"問題なし"_s);
    else
        m_problemNote->setText(u"エラー %1 件、注意 %2 件"_s.arg(errors).arg(warnings));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // With no guard set the event goes straight to the base class. A refusal must ignore the
    // event, because Qt delivers it accepted.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    FrameBase::closeEvent(event);
}

} // namespace lexedit
