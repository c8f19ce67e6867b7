#include "Markscope/CMainFrame.h"

#include "Markscope/CAboutDlg.h"
#include "Markscope/MarkscopeCommands.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

CMainFrame::CMainFrame(QWidget* parent)
    : FrameBase(parent)
{
    // The view sets the title from the learner; the document's name is never added.
    setWindowTitle(u"Markscope"_s);
    setWindowIcon(CAboutDlg::programIcon());

    CommandTable& table = commands();
    table.add(MarkscopeCommands::commands());
    table.setHandler(MarkscopeCommands::kAbout, [this] { CAboutDlg::showAbout(this); });

    FrameDescription description;
    description.menu = MarkscopeCommands::mainMenu();
    description.toolBarTitle = MarkscopeCommands::toolBarTitle();
    description.toolBarButtons = MarkscopeCommands::toolBarButtons();
    description.userToolBars = false;
    description.program = SettingsStore::Program::Viewer;
    description.placementKey = windowPlacementKey();
    QSize size(kDefaultWidth, kDefaultHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
    description.defaultSize = size;
    buildFrame(description);
}

CMainFrame::~CMainFrame() = default;

QString CMainFrame::windowPlacementKey()
{
    return u"Workspace/WindowPlacement/MainWindowRect"_s;
}
