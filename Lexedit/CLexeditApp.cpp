/*
 * Starts the editor as a Qt application. The constructor sets the identity that the settings work
 * under, initInstance puts the services and the data folders in place before it builds the window,
 * and the destructor removes the window before the message service.
 */
#include "Lexedit/CLexeditApp.h"

#include "core/platform/DataTree.h"
#include "core/platform/SettingsStore.h"
#include "gui/FontSubstitutes.h"
#include "gui/QtTranslations.h"
#include "Lexedit/CAboutDlg.h"
#include "Lexedit/CMainFrame.h"
#include "Lexedit/LexeditWindow.h"

using namespace Qt::StringLiterals;

namespace lexedit {

CLexeditApp::CLexeditApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    SettingsStore::setRunningProgram(SettingsStore::Program::Editor);
    setOrganizationName(QString::fromUtf16(SettingsStore::kOrganization));
    setApplicationName(SettingsStore::applicationName(SettingsStore::Program::Editor));
    setApplicationVersion(QStringLiteral(LEXFOLIO_VERSION));
    setDesktopFileName(u"Lexedit"_s);
}

CLexeditApp::~CLexeditApp()
{
    // The window goes by hand: left to member destruction, it would die after the service below
    // had been uninstalled.
    m_window.reset();
    // A service that someone else has installed meanwhile is left in place.
    if (&MessageService::current() == &m_messageService)
        MessageService::install(nullptr);
}

bool CLexeditApp::initInstance()
{
    installQtJapanese(this);
    registerFontSubstitutes();
    // Installed before the window, so that a failure in openPath below can be reported.
    MessageService::install(&m_messageService);
    setWindowIcon(CAboutDlg::programIcon());

    // The tree the study program reads; its Dictionary/ folder is where saved lists go.
    const DataPaths paths = DataPaths::make(commonDocumentsFolder(), programFolder());
    ensureDataFolders(paths.companyFolder);
    m_window = std::make_unique<LexeditWindow>(paths);
    const QStringList args = arguments();
    if (args.size() > 1)
        m_window->openPath(args.at(1));
    m_window->frame().show();
    return true;
}

} // namespace lexedit
