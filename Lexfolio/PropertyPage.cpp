/*
 * Carries the common behaviour of property sheet pages: building the form from a template,
 * initialising once, tracking changes and redrawing the window behind the sheet.
 */
#include "Lexfolio/PropertyPage.h"

using namespace Qt::StringLiterals;

namespace lexfolio {

PropertyPage::PropertyPage(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QWidget(parent)
    , m_form(dialogTemplate, this)
    , m_title(dialogTemplate.caption)
    , m_templateId(dialogTemplate.id)
{
    setObjectName(u"dlg"_s + QString::number(dialogTemplate.id));
    // Without a layout the tab widget learns the page's size from its minimum.
    setMinimumSize(m_form.pixelSize());
}

void PropertyPage::initialize()
{
    if (m_initialized)
        return;
    // Set before the call, so that an initialize() reached from within OnInitDialog() returns at
    // once.
    m_initialized = true;
    OnInitDialog();
}

void PropertyPage::SetModified(bool modified)
{
    // Only a real change emits the signal; repeated edits stay silent.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void PropertyPage::useLargerFont(const QList<QWidget*>& widgets)
{
    m_largerFont = font();
    m_largerFont.setPixelSize(kLargerFontHeight);
    for (QWidget* w : widgets) {
        if (w)
            w->setFont(m_largerFont);
    }
}

void PropertyPage::redrawOwner()
{
    // window() is the sheet once the page sits in it; a sheet without a parent has nothing to
    // redraw.
    QWidget* sheet = window();
    QWidget* owner = sheet ? sheet->parentWidget() : nullptr;
    if (!owner)
        return;
    owner = owner->window();
    owner->update();
    for (QWidget* child : owner->findChildren<QWidget*>())
        child->update();
}

} // namespace lexfolio
