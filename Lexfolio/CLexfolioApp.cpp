#include "CLexfolioApp.h"

#include "CLexfolioDoc.h"
#include "ProcessWait.h"
#include "StartupArguments.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
// How long a restarted copy waits for the copy that restarted it.
constexpr int PreviousCopyWaitMs = 10000;
} // namespace

CLexfolioApp::CLexfolioApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(u"Tessel"_s);
    setApplicationName(u"Lexfolio"_s);
    setApplicationVersion(QStringLiteral(LEXFOLIO_VERSION));
    setDesktopFileName(u"Lexfolio"_s);
}

CLexfolioApp::~CLexfolioApp()
{
    m_mainWindow.reset();
    m_document.reset();
    m_instanceLock.release();
}

QString CLexfolioApp::instanceLockName()
{
    return u"レクスフォリオ"_s;
}

QString CLexfolioApp::windowPlacementKey()
{
    return u"Workspace/WindowPlacement/MainWindowRect"_s;
}

void CLexfolioApp::forgetWindowPlacement()
{
    QSettings settings;
    settings.remove(windowPlacementKey());
    settings.sync();
}

bool CLexfolioApp::initInstance()
{
    const StartupArguments args = StartupArguments::parse(arguments());
    if (args.previousProcess != 0) {
        forgetWindowPlacement();
        if (waitForProcessEnd(args.previousProcess, PreviousCopyWaitMs) == ProcessWaitResult::TimedOut)
            return false;
        // The old copy saves its placement while it closes: forget it again once it has gone.
        forgetWindowPlacement();
    }

    if (!m_instanceLock.tryAcquire(instanceLockName()))
        return false;

    m_document = std::make_unique<CLexfolioDoc>();
    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setWindowTitle(u"Lexfolio"_s);
    m_mainWindow->setCentralWidget(new QLabel(u"Lexfolio"_s));
    m_mainWindow->show();
    return true;
}

void CLexfolioApp::resetScreen()
{
    QProcess::startDetached(applicationFilePath(),
                            {u"/waitterminate"_s, QString::number(applicationPid())},
                            QDir::currentPath());
    if (m_mainWindow)
        m_mainWindow->close();
    else
        quit();
}

void CLexfolioApp::showAbout()
{
}
