#pragma once

#include "core/learners/UserProfile.h"
#include "gui/TemplateDialog.h"

#include <QPixmap>

#include <optional>

namespace lexfolio {

// Registers a new learner or updates the current one: six edits over our own background
// picture. The fields are exchanged with the edits on every opening and on OK; Esc and the
// close box leave them as they were. OK refuses names that can't serve as file and folder
// names (or can't be stored), that would take another learner's profile file, or whose first
// name another learner already has, with a message and keeps the dialog open.
class CDlgUserRec final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgUserRec)

public:
    enum class Mode { New, Update };

    static constexpr int kTemplateId = 322;
    static constexpr int kModeTextId = 1017;
    // The edits of the six fields, in UserProfile's order.
    static constexpr int kFirstNameId = 1001;
    static constexpr int kMiddleNameId = 1002;
    static constexpr int kLastNameId = 1003;
    static constexpr int kSchoolId = 1004;
    static constexpr int kGradeId = 1005;
    static constexpr int kClassId = 1006;

    static const QColor EditBackground;
    static const QColor StaticBackground;

    explicit CDlgUserRec(Mode mode, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();
    // The template at the largest point size up to its own at which the form fits the
    // dialog's picture (which the dialog's size is).
    static DialogTemplate fittingTemplate();
    static QString modeText(Mode mode);
    static int fieldId(int field) { return kFirstNameId + field; }

    Mode mode() const { return m_mode; }
    const UserProfile& profile() const { return m_profile; }
    void setProfile(const UserProfile& profile) { m_profile = profile; }
    // Where the learners' profile files are: OK refuses names whose key another learner's
    // profile there already has. Empty: not checked.
    void setDataFolder(const QString& dataFolder) { m_dataFolder = dataFolder; }
    // Update mode: the learner being updated. OK refuses a first name that another learner
    // already has when the first name is new (the learner's own profile is not another's).
    void setCurrentLearner(const UserProfile& learner) { m_current = learner; }

    void setVisible(bool visible) override;
    // The last opening ended by the window's close box (or Alt+F4), not by Esc or OK.
    bool closedByCloseBox() const { return m_closedByCloseBox; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void okPressed() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Mode m_mode;
    UserProfile m_profile;
    QString m_dataFolder;
    std::optional<UserProfile> m_current;
    bool m_closedByCloseBox = false;
    QPixmap m_background;
};

} // namespace lexfolio
