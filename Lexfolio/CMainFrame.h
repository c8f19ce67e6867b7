#pragma once

#include "gui/FrameBase.h"

#include <functional>

namespace lexfolio {

class CLexfolioDoc;

// The study program's frame: the menus, toolbar and status bar of the study commands, fixed at
// 1044 x 720 at (15, 30) unless a placement was saved, without maximise box or sizing border.
// It carries the flags the question timer watches while the window closes.
//
// Close sequence: `closing` is set, the close hook runs, and if the copy of testMode is on and
// the document holds pending answers, the close waits (events running, so the timer's steps go
// on) while the question timer says it is running, at most CloseWaitMs; then the workspace is
// saved and the window goes.
class CMainFrame final : public FrameBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    static constexpr int kDefaultX = 15;
    static constexpr int kDefaultY = 30;
    static constexpr int kFrameWidth = 1044;
    static constexpr int kFrameHeight = 720;
    static constexpr int kCloseWaitMs = 5000;

    // document may be null (no pending answers to wait for).
    explicit CMainFrame(CLexfolioDoc* document, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLexfolioDoc* document() const { return m_document; }

    // Set once the window has begun to close; never cleared.
    bool closing() const { return m_closing; }
    // The view's copy of its testMode, set whenever it starts or stops a test.
    bool testMode() const { return m_testMode; }
    void setTestMode(bool on) { m_testMode = on; }

    // Runs right after `closing` is set, before any wait: the view passes `closing` on to its
    // question timer here.
    void setCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }
    // Whether a question timer still runs; the close waits for it as described above.
    void setQuestionTimerRunning(std::function<bool()> running) { m_timerRunning = std::move(running); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void waitForQuestionTimer();

    CLexfolioDoc* m_document;
    bool m_closing = false;
    bool m_testMode = false;
    bool m_inClose = false;
    std::function<void()> m_closeHook;
    std::function<bool()> m_timerRunning;
};

} // namespace lexfolio
