#pragma once

#include <QStatusBar>

class QLabel;

// The frames' status bar: the prompt pane, then the Caps Lock, Num Lock and Scroll Lock
// indicators (panes 59137, 59138, 59139). Whatever the status bar is asked to show (the status
// tip of the menu item or button under the pointer, which QMainWindow hands to its status bar)
// appears in the prompt pane; when that message ends the pane says "レディ" again.
//
// Lock states: Qt has no call for them. Key events on X11 carry the X modifier state, with
// Caps Lock as the Lock bit and Num Lock as Mod2 on the usual keymaps, so the panes follow the
// keyboard from the last key event the application saw. Scroll Lock has no such bit, and other
// platforms (Wayland, offscreen) report nothing: there the panes stay as last set through
// setLockStates(). On Windows the states are read from the keyboard.
class PromptStatusBar final : public QStatusBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PromptStatusBar)

public:
    static constexpr int kCapsLockPane = 59137;
    static constexpr int kNumLockPane = 59138;
    static constexpr int kScrollLockPane = 59139;

    explicit PromptStatusBar(QWidget* parent = nullptr);
    ~PromptStatusBar() override;

    static QString idleText();
    // What the prompt pane shows now.
    QString promptText() const;

    void setLockStates(bool capsLock, bool numLock, bool scrollLock);
    bool capsLock() const { return m_caps; }
    bool numLock() const { return m_num; }
    bool scrollLock() const { return m_scroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLockStates();

    QLabel* m_prompt;
    QLabel* m_capsPane;
    QLabel* m_numPane;
    QLabel* m_scrollPane;
    bool m_caps = false;
    bool m_num = false;
    bool m_scroll = false;
};
