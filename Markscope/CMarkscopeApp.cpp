#include "Markscope/CMarkscopeApp.h"

#include "core/platform/SettingsStore.h"
#include "gui/FontSubstitutes.h"
#include "gui/QtTranslations.h"
#include "Markscope/CAboutDlg.h"
#include "Markscope/CMainFrame.h"
#include "Markscope/CMarkscopeDoc.h"
#include "Markscope/CMarkscopeView.h"
#include "Markscope/MarkscopeCommands.h"

using namespace Qt::StringLiterals;

namespace markscope {

CMarkscopeApp::CMarkscopeApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The viewer's own store: QSettings("Tessel", "Markscope"), its own "Workspace"; the learner
    // comes from the study program's store, through Regbox.
    SettingsStore::setRunningProgram(SettingsStore::Program::Viewer);
    setOrganizationName(QString::fromUtf16(SettingsStore::kOrganization));
    setApplicationName(SettingsStore::applicationName(SettingsStore::Program::Viewer));
    setApplicationVersion(QStringLiteral(LEXFOLIO_VERSION));
    setDesktopFileName(u"Markscope"_s);
}

CMarkscopeApp::~CMarkscopeApp()
{
    m_mainFrame.reset();
    m_document.reset();
    if (&MessageService::current() == &m_messageService)
        MessageService::install(nullptr);
}

bool CMarkscopeApp::initInstance()
{
    // Qt's own texts (the print dialog and preview, standard buttons) in Japanese, as the rest.
    installQtJapanese(this);
    registerFontSubstitutes();
    MessageService::install(&m_messageService);
    setWindowIcon(CAboutDlg::programIcon());

    m_document = std::make_unique<CMarkscopeDoc>();
    m_mainFrame = std::make_unique<CMainFrame>();
    m_view = new CMarkscopeView(*m_document);
    m_mainFrame->setView(m_view);
    m_view->attachFrame(*m_mainFrame);
    CommandTable& commands = m_mainFrame->commands();
    commands.setHandler(MarkscopeCommands::kChooseUser, [this] { m_document->chooseLearner(m_mainFrame.get()); });
    commands.setHandler(MarkscopeCommands::kFileList, [this] { m_document->showFileList(m_mainFrame.get()); });

    // The viewer takes no argument; a file name would be a document file, which it cannot open.
    const QStringList args = arguments();
    if (args.size() > 1)
        m_document->Serialize();
    else
        m_document->OnNewDocument();
    m_mainFrame->show();
    return true;
}

} // namespace markscope
