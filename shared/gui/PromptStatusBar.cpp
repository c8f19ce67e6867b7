/*
 * Shows status messages in a label of its own beside three lock key indicators. A message reaches
 * the prompt pane through the messageChanged signal, and an empty one brings the idle text back.
 * Lock states pass through setLockStates(), which stores them and has showLockStates() turn them
 * into pane texts; key events seen by an application-wide event filter keep them current.
 */
#include "gui/PromptStatusBar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// X11 modifier bits in a key event's native modifiers.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11Mod2Mask = 0x10;

// The minimum width is measured from the widest text plus 8 pixels, so a pane keeps its place in
// the bar while its text is empty.
QLabel* makePane(const QString& widest, int id, QWidget* parent)
{
    auto* pane = new QLabel(parent);
    pane->setObjectName(u"pane"_s + QString::number(id));
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widest) + 8);
    return pane;
}

} // namespace

PromptStatusBar::PromptStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , m_prompt(new QLabel(idleText(), this))
    , m_capsPane(makePane(u"CAP"_s, kCapsLockPane, this))
    , m_numPane(makePane(u"NUM"_s, kNumLockPane, this))
    , m_scrollPane(makePane(u"SCRL"_s, kScrollLockPane, this))
{
    m_prompt->setObjectName(u"promptPane"_s);
    m_prompt->setTextFormat(Qt::PlainText);
    // All panes are permanent: a message then never covers the indicators, and it is shown by
    // the prompt pane itself instead of being painted over the bar.
    addPermanentWidget(m_prompt, 1);
    addPermanentWidget(m_capsPane);
    addPermanentWidget(m_numPane);
    addPermanentWidget(m_scrollPane);
    connect(this, &QStatusBar::messageChanged, this,
        [this](const QString& message) { m_prompt->setText(message.isEmpty() ? idleText() : message); });
#ifdef Q_OS_WIN
    setLockStates(GetKeyState(VK_CAPITAL) & 1, GetKeyState(VK_NUMLOCK) & 1, GetKeyState(VK_SCROLL) & 1);
#else
    showLockStates();
#endif
    // A filter on the application object sees key events whichever widget has the focus.
    if (qApp)
        qApp->installEventFilter(this);
}

PromptStatusBar::~PromptStatusBar()
{
    // qApp is null when the application object is already gone, and then there is nothing to
    // remove the filter from.
    if (qApp)
        qApp->removeEventFilter(this);
}

QString PromptStatusBar::idleText()
{
    return u"レディ"_s;
}

QString PromptStatusBar::promptText() const
{
    return m_prompt->text();
}

void PromptStatusBar::setLockStates(bool capsLock, bool numLock, bool scrollLock)
{
    m_caps = capsLock;
    m_num = numLock;
    m_scroll = scrollLock;
    showLockStates();
}

void PromptStatusBar::showLockStates()
{
    m_capsPane->setText(m_caps ? u"CAP"_s : QString());
    m_numPane->setText(m_num ? u"NUM"_s : QString());
    m_scrollPane->setText(m_scroll ? u"SCRL"_s : QString());
}

bool PromptStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
#ifdef Q_OS_WIN
        // The low bit of GetKeyState() is the toggle state; the high bit tells whether the key is
        // held down.
        setLockStates(GetKeyState(VK_CAPITAL) & 1, GetKeyState(VK_NUMLOCK) & 1, GetKeyState(VK_SCROLL) & 1);
#else
        if (QGuiApplication::platformName() == u"xcb"_s) {
            const quint32 state = static_cast<QKeyEvent*>(event)->nativeModifiers();
            // Modifiers of 0x12 contain both masks and show CAP and NUM, while 0x10 shows NUM
            // alone. Scroll Lock is passed back as it was.
            setLockStates(state & kX11LockMask, state & kX11Mod2Mask, m_scroll);
        }
#endif
    }
    return QStatusBar::eventFilter(watched, event);
}
