/*
 * Ties one check box to one setting: the value is read when the page is initialised and written
 * back only on apply, which also has the owner redrawn.
 */
#include "Lexfolio/CPrtPG3.h"

#include "core/learners/UserSettings.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace lexfolio {

CPrtPG3::CPrtPG3(UserSettings& settings, bool& quietRefresh, QWidget* parent)
    : PropertyPage(dialogTemplate(), parent)
    , m_settings(settings)
    , m_quietRefresh(quietRefresh)
{
    // clicked comes only from the user's action, so the setChecked call in OnInitDialog does not
    // mark the page as modified.
    connect(colorWordBox(), &QCheckBox::clicked, this, [this] { SetModified(); });
}

DialogTemplate CPrtPG3::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"フォント"_s;
    t.size = QSize(306, 277);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    t.controls = {
        {kUnnamedControl, ControlKind::GroupBox, u"フォント"_s, QRect(7, 7, 292, 48)},
        {kColorWordId, ControlKind::CheckBox, u"例文中の単語に色を付ける。"_s, QRect(18, 26, 240, 14)},
    };
    return t;
}

QCheckBox* CPrtPG3::colorWordBox() const
{
    return control<QCheckBox>(kColorWordId);
}

void CPrtPG3::OnInitDialog()
{
    useLargerFont({colorWordBox()});
    // Only 1 ticks the box; a stored 2 would show unticked, and applying it like that writes 0.
    colorWordBox()->setChecked(m_settings.colorWordInEx == 1);
}

void CPrtPG3::OnApply()
{
    m_settings.colorWordInEx = colorWordBox()->isChecked() ? 1 : 0;
    // Raised before redrawOwner, so the flag is already set when the redraw begins.
    m_quietRefresh = true;
    redrawOwner();
    SetModified(false);
}

} // namespace lexfolio
