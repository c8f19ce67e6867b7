#pragma once

#include "core/learners/UserProfile.h"
#include "gui/TemplateDialog.h"

#include <QList>
#include <QString>

class QTreeWidget;

// The learner selection of both programs: every profile file of a folder as one row with a
// check box; OK takes the first checked row. The learners are read once per dialog object, so
// that reopening it after an OK without a checked row shows the same rows.
class CDlgUserChoice final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgUserChoice)

public:
    // The two programs' dialogs differ in template, control ids and one message icon.
    enum class Program { Lexfolio, Markscope };

    static constexpr int kStudyTemplateId = 323;
    static constexpr int kViewerTemplateId = 311;
    static constexpr int kStudyListId = 1014;
    static constexpr int kViewerListId = 1000;
    static constexpr int kColumnCount = 6;

    CDlgUserChoice(Program program, const QString& folder, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate(Program program);
    static int listId(Program program);

    Program program() const { return m_program; }
    QTreeWidget* list() const;
    // The records read from the folder, in listing order; a file that could not be opened
    // leaves an empty record as the last one.
    const QList<UserProfile>& learners() const { return m_learners; }

    // After OK: the chosen row as decimal text, counted from 0, or empty when no row was
    // checked; and that row's six fields.
    const QString& chosenRow() const { return m_chosenRow; }
    const UserProfile& chosen() const { return m_chosen; }

    // Shows the dialog through the dialog service, again after every OK without a checked
    // row. True when a row was taken, false when the dialog was closed otherwise.
    bool execUntilChosen();

    void setVisible(bool visible) override;

protected:
    void okPressed() override;

private:
    void listLearners();
    void fillList();

    Program m_program;
    QString m_folder;
    bool m_listed = false;
    QList<UserProfile> m_learners;
    QString m_chosenRow;
    UserProfile m_chosen;
};
