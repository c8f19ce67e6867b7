#pragma once

#include "gui/DialogTemplate.h"
#include "gui/DialogUnits.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

// The widgets of one dialog template, built as direct children of a parent (a QDialog or a
// form widget). The parent gets the template's font and its size in pixels; every control
// with an id gets the object name "ctl<id>" so that code and tests find it.
class DialogForm
{
public:
    DialogForm(const DialogTemplate& dialogTemplate, QWidget* parent);

    // The control with this id (the first, should a template repeat one); nullptr if none.
    QWidget* widget(int id) const;
    // nullptr if there is no such control. An id that exists with another type is a fault in the
    // caller, not a missing control: it asserts.
    template <class T> T* control(int id) const
    {
        QWidget* w = widget(id);
        T* typed = qobject_cast<T*>(w);
        Q_ASSERT_X(!w || typed, "DialogForm::control", "the control has another type");
        return typed;
    }
    // Every control in table order, unnamed labels included.
    QList<QWidget*> widgets() const;

    const DialogUnits& units() const { return m_units; }
    QSize pixelSize() const { return m_pixelSize; }

    static QString objectNameFor(int id);

private:
    DialogUnits m_units;
    QSize m_pixelSize;
    QList<QPointer<QWidget>> m_widgets;
    QHash<int, QPointer<QWidget>> m_byId;
};

// The template's size in pixels with its own font.
QSize templatePixelSize(const DialogTemplate& dialogTemplate);
// The largest point size, at most the template's own and at least smallest, at which the
// template fits into area; a stand-in font wider than the original must not clip the form.
int fittingPointSize(DialogTemplate dialogTemplate, QSize area, int smallest = 8);

// Finds control id below root, direct children first: for code that holds only the widget,
// such as a scripted dialog handler.
QWidget* findControl(const QWidget& root, int id);
template <class T> T* findControl(const QWidget& root, int id)
{
    return qobject_cast<T*>(findControl(root, id));
}
