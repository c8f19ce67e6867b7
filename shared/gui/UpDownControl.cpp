/*
 * Steps an integer position from the two buttons or from arrow keys caught in the buddy edit. Both
 * ways lead through stepBy, which picks the next position, to setValue, which clamps it, writes
 * the buddy's text and signals. setRange also clamps the position but neither writes nor signals.
 */
#include "gui/UpDownControl.h"

#include "core/text/LeadingNumber.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <optional>

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDownControl::setBuddy(QLineEdit* buddy)
{
    // The old buddy loses the filter first, so only one edit at a time has its keys watched here.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void UpDownControl::setRange(int minimum, int maximum)
{
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
}

void UpDownControl::setValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    if (m_buddy)
        m_buddy->setText(QString::number(m_value));
    emit valueChanged(m_value);
}

void UpDownControl::stepBy(int steps)
{
    int position = m_value;
    if (m_buddy) {
        // Text that gives no integer leaves the last position as the starting point.
        if (const auto typed = buddyInteger(m_buddy->text()))
            position = std::clamp(*typed, m_minimum, m_maximum);
    }
    // Widened, so a step up from the largest int doesn't overflow before the range check.
    long long next = static_cast<long long>(position) + steps;
    if (next > m_maximum)
        next = m_wrapping ? m_minimum : m_maximum;
    else if (next < m_minimum)
        next = m_wrapping ? m_maximum : m_minimum;
    setValue(static_cast<int>(next));
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the buddy's last events arrive while it is being destroyed.
    if (event->type() == QEvent::KeyPress && m_arrowKeys && watched == m_buddy) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Swallows the key, so the edit doesn't handle it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: height 21 splits into 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
}
