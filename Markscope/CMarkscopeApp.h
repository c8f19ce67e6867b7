#pragma once

#include "gui/QtMessageService.h"

#include <memory>
#include <QApplication>

namespace markscope {

class CMainFrame;
class CMarkscopeDoc;
class CMarkscopeView;

// The results viewer: no arguments; the last learner's records as blocks. A file named on the
// command line is not supported: the message says so and the window opens empty.
class CMarkscopeApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMarkscopeApp)

public:
    CMarkscopeApp(int& argc, char** argv);
    ~CMarkscopeApp() override;

    // Document, frame and view; the load. False when the program must end.
    bool initInstance();

    CMarkscopeDoc* document() const { return m_document.get(); }
    CMainFrame* mainFrame() const { return m_mainFrame.get(); }
    CMarkscopeView* view() const { return m_view; }

private:
    QtMessageService m_messageService;
    std::unique_ptr<CMarkscopeDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
    CMarkscopeView* m_view = nullptr;
};

} // namespace markscope
