#include "Lexfolio/CMainFrame.h"

#include "Lexfolio/CAboutDlg.h"
#include "Lexfolio/CLexfolioApp.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/LexfolioCommands.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace lexfolio {

CMainFrame::CMainFrame(CLexfolioDoc* document, QWidget* parent)
    : FrameBase(parent)
    , m_document(document)
{
    // The view sets the title from the learner; the document's name is never added.
    setWindowTitle(u"Lexfolio"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    FrameDescription description = startProgramFrame<CAboutDlg>(
        LexfolioCommands::commands(), LexfolioCommands::mainMenu(), LexfolioCommands::toolBarButtons());
    CommandTable& table = commands();
    // The document's imports, in and outside test mode.
    if (m_document) {
        table.setHandler(LexfolioCommands::kAddDictionary, [this] { m_document->importDictionaries(this); });
        table.setHandler(LexfolioCommands::kAddWallpaper, [this] { m_document->importWallpapers(this); });
    }
    if (auto* app = qobject_cast<CLexfolioApp*>(QCoreApplication::instance()))
        table.setHandler(LexfolioCommands::kResetScreen, [app] { app->resetScreen(); });

    description.userToolBars = true;
    description.placementKey = CLexfolioApp::windowPlacementKey();
    description.defaultPosition = QPoint(kDefaultX, kDefaultY);
    description.defaultSize = QSize(kFrameWidth, kFrameHeight);
    description.fixedSize = true;
    buildFrame(description);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A second close while the first waits for the question timer.
    if (m_inClose) {
        event->ignore();
        return;
    }
    m_inClose = true;
    m_closing = true;
    if (m_closeHook)
        m_closeHook();
    if (m_testMode && m_document && m_document->testRecords().hasPendingAnswers())
        waitForQuestionTimer();
    m_inClose = false;
    FrameBase::closeEvent(event);
}

void CMainFrame::waitForQuestionTimer()
{
    if (!m_timerRunning || !m_timerRunning())
        return;
    // The timer steps on this thread: keep the events going so it can record the open
    // question and end, but let no user input in meanwhile.
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!m_timerRunning() || waited.elapsed() >= kCloseWaitMs)
            loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace lexfolio
