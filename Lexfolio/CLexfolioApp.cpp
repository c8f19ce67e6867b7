#include "Lexfolio/CLexfolioApp.h"

#include "core/platform/ProcessWait.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/StartupArguments.h"
#include "gui/FontSubstitutes.h"
#include "gui/QtTranslations.h"
#include "Lexfolio/CAboutDlg.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LearnerCommands.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"

#include <QDir>
#include <QProcess>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {
// How long a restarted copy waits for the copy that restarted it.
constexpr int kPreviousCopyWaitMs = 10000;
} // namespace

CLexfolioApp::CLexfolioApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    SettingsStore::setRunningProgram(SettingsStore::Program::StudyProgram);
    setOrganizationName(QString::fromUtf16(SettingsStore::kOrganization));
    setApplicationName(SettingsStore::applicationName(SettingsStore::Program::StudyProgram));
    setApplicationVersion(QStringLiteral(LEXFOLIO_VERSION));
    setDesktopFileName(u"Lexfolio"_s);
}

CLexfolioApp::~CLexfolioApp()
{
    m_mainFrame.reset();
    m_document.reset();
    if (&MessageService::current() == &m_messageService)
        MessageService::install(nullptr);
    m_instanceLock.release();
}

QString CLexfolioApp::instanceLockName()
{
    return u"レクスフォリオ"_s;
}

QString CLexfolioApp::windowPlacementKey()
{
    return QString::fromUtf16(SettingsStore::kMainWindowRect);
}

void CLexfolioApp::forgetWindowPlacement()
{
    const std::unique_ptr<QSettings> settings = SettingsStore::own();
    settings->remove(windowPlacementKey());
    settings->sync();
}

bool CLexfolioApp::initInstance()
{
    const StartupArguments args = StartupArguments::parse(arguments());
    if (args.previousProcess != 0) {
        forgetWindowPlacement();
        if (waitForProcessEnd(args.previousProcess, kPreviousCopyWaitMs) == ProcessWaitResult::TimedOut)
            return false;
        // The old copy saves its placement while it closes: forget it again once it has gone.
        forgetWindowPlacement();
    }

    if (!m_instanceLock.tryAcquire(instanceLockName()))
        return false;

    // Before anything can show: Qt's own texts in Japanese, the dialogs' fonts and the
    // message boxes.
    installQtJapanese(this);
    registerFontSubstitutes();
    MessageService::install(&m_messageService);
    setWindowIcon(CAboutDlg::programIcon());

    m_document = std::make_unique<CLexfolioDoc>();
    // The last learner, or registration of a new one when there is none; leaving that first
    // registration by its close box ends the program.
    if (!restoreLearnerAtStart(*m_document, nullptr))
        return false;
    m_mainFrame = assembleMainWindow(*m_document);
    m_mainFrame->show();
    return true;
}

void CLexfolioApp::resetScreen()
{
    QProcess::startDetached(
        applicationFilePath(), {u"/waitterminate"_s, QString::number(applicationPid())}, QDir::currentPath());
    if (m_mainFrame)
        m_mainFrame->close();
    else
        quit();
}

QMainWindow* CLexfolioApp::mainWindow() const
{
    return m_mainFrame.get();
}

void CLexfolioApp::showAbout()
{
    CAboutDlg::showAbout(m_mainFrame.get());
}

} // namespace lexfolio
