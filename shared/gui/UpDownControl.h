#pragma once

#include <QPointer>
#include <QWidget>

#include <QLineEdit>
class QToolButton;

// A pair of arrow buttons that steps an integer position within a range and writes it, as
// plain decimal text, into a buddy edit. Before each step the position is read back from the
// buddy's text, so a number the person typed counts.
class UpDownControl final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpDownControl)

public:
    explicit UpDownControl(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return m_buddy; }

    // A range given backwards is put in order.
    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // Sets the position, limited to the range, and writes it to the buddy.
    void setValue(int value);
    int value() const { return m_value; }

    void setWrapping(bool on) { m_wrapping = on; }
    bool wrapping() const { return m_wrapping; }
    void setArrowKeys(bool on) { m_arrowKeys = on; }

    // One press of an arrow: +1 up, -1 down.
    void stepBy(int steps);

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLineEdit> m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    bool m_wrapping = false;
    bool m_arrowKeys = false;
};
