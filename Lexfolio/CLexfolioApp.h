#pragma once

#include "core/platform/InstanceLock.h"
#include "gui/QtMessageService.h"

#include <memory>
#include <QApplication>

class QMainWindow;

namespace lexfolio {

class CLexfolioDoc;
class CMainFrame;

// The study program: the restart switch, the single-instance rule, then document, frame and view.
class CLexfolioApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLexfolioApp)

public:
    CLexfolioApp(int& argc, char** argv);
    ~CLexfolioApp() override;

    // The name of the lock that marks a running copy on this desktop.
    static QString instanceLockName();
    // Settings key of the saved main window placement, forgotten by a restart.
    static QString windowPlacementKey();

    // False when this copy must end at once without a message: the previous copy did not end
    // in time, or another copy is running.
    bool initInstance();

    CLexfolioDoc* document() const { return m_document.get(); }
    QMainWindow* mainWindow() const;
    CMainFrame* mainFrame() const { return m_mainFrame.get(); }

    // Restarts the program with its main window placement forgotten, then closes this copy.
    void resetScreen();
    // The About dialog 100, modal over the main window.
    void showAbout();

private:
    static void forgetWindowPlacement();

    InstanceLock m_instanceLock;
    QtMessageService m_messageService;
    std::unique_ptr<CLexfolioDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

} // namespace lexfolio
