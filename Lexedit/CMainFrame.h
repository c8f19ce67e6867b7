#pragma once

#include "gui/FrameBase.h"

#include <functional>

class QLabel;

namespace lexedit {

// The editor's frame: the menus, toolbar and status bar of the editor's commands around its
// view; a normal window that can be resized and maximised. Its placement, look and toolbars are
// kept in Lexedit's own "Workspace". Closing asks the close guard first (unsaved changes).
class CMainFrame final : public FrameBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    static constexpr int kDefaultWidth = 1100;
    static constexpr int kDefaultHeight = 760;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    static QString windowPlacementKey();

    // Returns whether the window may close now.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    // The status bar's note of the problems found.
    void setProblemCount(int errors, int warnings);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> m_closeGuard;
    QLabel* m_problemNote;
};

} // namespace lexedit
