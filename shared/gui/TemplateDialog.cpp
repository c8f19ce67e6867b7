/*
 * Builds a fixed-size dialog from a template and connects its OK and cancel buttons, either of
 * which the template may lack.
 */
#include "gui/TemplateDialog.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent)
    , m_form(dialogTemplate, this)
    , m_templateId(dialogTemplate.id)
{
    setObjectName(u"dlg"_s + QString::number(dialogTemplate.id));
    setFixedSize(m_form.pixelSize());
    // The lambda makes a virtual call at the time of the click, so an override of okPressed()
    // takes effect.
    if (auto* ok = m_form.control<QAbstractButton>(kOkId))
        connect(ok, &QAbstractButton::clicked, this, [this] { okPressed(); });
    if (auto* cancel = m_form.control<QAbstractButton>(kCancelId))
        connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TemplateDialog::okPressed()
{
    accept();
}
