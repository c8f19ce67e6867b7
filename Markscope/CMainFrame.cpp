#include "Markscope/CMainFrame.h"

#include "core/platform/SettingsStore.h"
#include "core/viewer/BlockScene.h"
#include "Markscope/CAboutDlg.h"
#include "Markscope/MarkscopeCommands.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <cmath>

using namespace Qt::StringLiterals;

namespace markscope {

CMainFrame::CMainFrame(QWidget* parent)
    : FrameBase(parent)
{
    // The view sets the title from the learner; the document's name is never added.
    setWindowTitle(u"Markscope"_s);

    FrameDescription description = startProgramFrame<CAboutDlg>(
        MarkscopeCommands::commands(), MarkscopeCommands::mainMenu(), MarkscopeCommands::toolBarButtons());
    description.userToolBars = false;
    description.program = SettingsStore::Program::Viewer;
    description.placementKey = windowPlacementKey();
    QSize size(kDefaultWidth, kDefaultHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
    description.defaultSize = size;
    // Whether this is the first start, before buildFrame restores a placement.
    const bool placementSaved = SettingsStore::open(description.program)->contains(description.placementKey);
    buildFrame(description);
    // A school's screen too narrow for a whole block: the charts on the right would need sideways
    // scrolling in a window with margins. Later starts keep what the learner left.
    if (!placementSaved && screen && screen->availableGeometry().width() < wholeBlockWidth(*screen))
        setWindowState(windowState() | Qt::WindowMaximized);
}

int CMainFrame::wholeBlockWidth(const QScreen& screen)
{
    // The block at the screen's resolution, and room for the frame and the vertical scroll bar.
    return static_cast<int>(std::ceil(kBlockWidthTwips * screen.logicalDotsPerInchX() / 1440.0)) + 40;
}

CMainFrame::~CMainFrame() = default;

QString CMainFrame::windowPlacementKey()
{
    return u"Workspace/WindowPlacement/MainWindowRect"_s;
}

} // namespace markscope
