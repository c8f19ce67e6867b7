#pragma once

#include "gui/DialogForm.h"

#include <QDialog>

// A modal dialog built from a template, of fixed size. Button 1 calls okPressed() (accepts
// by default; a dialog that checks its input overrides it) and button 2 rejects, as Esc and the
// close box do; a dialog with something to do on cancel overrides reject(). The dialog's object
// name is "dlg<template id>".
class TemplateDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateDialog)

public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    QWidget* widget(int id) const { return m_form.widget(id); }
    template <class T> T* control(int id) const { return m_form.control<T>(id); }
    const DialogForm& form() const { return m_form; }
    int templateId() const { return m_templateId; }

protected:
    virtual void okPressed();

private:
    DialogForm m_form;
    int m_templateId;
};
