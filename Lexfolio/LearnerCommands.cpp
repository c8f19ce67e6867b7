#include "Lexfolio/LearnerCommands.h"

#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "gui/CDlgUserChoice.h"
#include "gui/DialogService.h"
#include "Lexfolio/CDlgUserRec.h"
#include "Lexfolio/CLexfolioDoc.h"

#include <QSettings>

bool registerLearner(CLexfolioDoc& doc, QWidget* parent, bool newMode)
{
    CDlgUserRec dialog(newMode ? CDlgUserRec::Mode::New : CDlgUserRec::Mode::Update, parent);
    const QString previousFirstName = doc.profile.firstName;
    dialog.setDataFolder(doc.paths().dataFolder);
    if (!newMode)
        dialog.setProfile(doc.profile);

    // How the dialog was closed does not matter: Esc keeps the fields it was opened with.
    do {
        execDialog(dialog);
    } while (dialog.profile().firstName.isEmpty() || dialog.profile().lastName.isEmpty());

    doc.profile = dialog.profile();
    const std::unique_ptr<QSettings> store = SettingsStore::studyProgram();
    writeLastUserName(*store, UserKey(doc.profile));
    // Settings belong to the first name: a learner who keeps it keeps them.
    if (doc.profile.firstName != previousFirstName)
        resetUserSettings(*store, doc.profile.firstName, doc.settings);
    if (!writeProfileFile(doc.paths().dataFolder, doc.profile))
        return false;
    doc.updateAllViews();
    return true;
}

bool chooseLearner(CLexfolioDoc& doc, QWidget* parent)
{
    CDlgUserChoice dialog(CDlgUserChoice::Program::Lexfolio, doc.paths().dataFolder, parent);
    const bool chosen = dialog.execUntilChosen();
    if (chosen) {
        doc.profile = dialog.chosen();
        const std::unique_ptr<QSettings> store = SettingsStore::studyProgram();
        writeLastUserName(*store, UserKey(doc.profile));
        doc.settings = loadUserSettings(*store, doc.profile.firstName);
    }
    if (doc.testRecords().hasPendingAnswers())
        doc.quietRefresh = true;
    doc.updateAllViews();
    return chosen;
}

void restoreLearnerAtStart(CLexfolioDoc& doc, QWidget* parent)
{
    const std::unique_ptr<QSettings> store = SettingsStore::studyProgram();
    if (restoreLastLearner(*store, doc.paths().dataFolder, doc.profile, doc.settings) == RestoreResult::NeedsRegistration)
        registerLearner(doc, parent, true);
}
