#pragma once

#include "gui/FrameBase.h"

class QScreen;

namespace markscope {

// The viewer's frame: the menus, toolbar 129 and status bar of the viewer's commands around its
// single scrolling view; a normal window that can be resized and maximised. Its placement, look
// and toolbars are kept in Markscope's own "Workspace".
class CMainFrame final : public FrameBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    // Size of a first start, before any placement was saved: a whole block wide where the
    // screen has the room.
    static constexpr int kDefaultWidth = 1420;
    static constexpr int kDefaultHeight = 900;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    static QString windowPlacementKey();
    // The width in pixels a window needs on screen to show one block without scrolling sideways;
    // a first start on a narrower screen opens maximised.
    static int wholeBlockWidth(const QScreen& screen);
};

} // namespace markscope
