#pragma once

#include "Lexfolio/PropertyPage.h"

class QCheckBox;
struct UserSettings;

namespace lexfolio {

// Options page "フォント": whether the entry word is coloured inside example sentences.
class CPrtPG3 final : public PropertyPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPrtPG3)

public:
    static constexpr int kTemplateId = 325;
    static constexpr int kColorWordId = 1011;

    // quietRefresh: the document's flag; applying sets it so that the card shown again for the
    // new colouring is not read aloud.
    CPrtPG3(UserSettings& settings, bool& quietRefresh, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();

    QCheckBox* colorWordBox() const;

    void OnApply() override;

protected:
    void OnInitDialog() override;

private:
    UserSettings& m_settings;
    bool& m_quietRefresh;
};

} // namespace lexfolio
