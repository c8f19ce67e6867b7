#include "Lexfolio/LearnerCommands.h"

#include "core/learners/LearnerName.h"
#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "gui/CDlgUserChoice.h"
#include "gui/DialogService.h"
#include "gui/MessageService.h"
#include "Lexfolio/CDlgUserRec.h"
#include "Lexfolio/CLexfolioDoc.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace lexfolio {

namespace {

enum class Registration { Done, WriteFailed, Left };

// An update that gave the learner a new key leaves one learner with two profiles, listed twice
// and reported twice: the old one goes once the new one is written. Their records stay where
// they are. On a file system that ignores case the two names may be one file, which stays.
void removeReplacedProfile(const QString& dataFolder, const UserProfile& before, const UserProfile& after)
{
    if (before.firstName.isEmpty() || before.lastName.isEmpty())
        return;
    const QString oldKey = UserKey(before);
    const QString newKey = UserKey(after);
    if (oldKey == newKey)
        return;
    const QString oldPath = profileFilePath(dataFolder, oldKey);
    const QString oldFile = QFileInfo(oldPath).canonicalFilePath();
    if (oldFile.isEmpty() || oldFile == QFileInfo(profileFilePath(dataFolder, newKey)).canonicalFilePath())
        return;
    QFile::remove(oldPath);
}

// closeBoxLeaves: the first start's dialog, whose close box ends the program instead of
// opening the dialog again.
Registration runRegistration(CLexfolioDoc& doc, QWidget* parent, bool newMode, bool closeBoxLeaves)
{
    CDlgUserRec dialog(newMode ? CDlgUserRec::Mode::New : CDlgUserRec::Mode::Update, parent);
    const UserProfile previous = doc.profile;
    const QString previousFirstName = doc.profile.firstName;
    dialog.setDataFolder(doc.paths().dataFolder);
    if (!newMode) {
        dialog.setProfile(doc.profile);
        dialog.setCurrentLearner(doc.profile);
    }

    // How the dialog was closed does not matter: Esc keeps the fields it was opened with.
    do {
        execDialog(dialog);
        if (closeBoxLeaves && dialog.closedByCloseBox())
            return Registration::Left;
    } while (dialog.profile().firstName.isEmpty() || dialog.profile().lastName.isEmpty());

    doc.profile = dialog.profile();
    const std::unique_ptr<QSettings> store = SettingsStore::studyProgram();
    writeLastUserName(*store, UserKey(doc.profile));
    // Settings belong to the first name: a learner who keeps it keeps them.
    if (doc.profile.firstName != previousFirstName)
        resetUserSettings(*store, doc.profile.firstName, doc.settings);
    const Result<bool> written = writeProfileFile(doc.paths().dataFolder, doc.profile);
    showMessages(written.messages);
    if (!written.value)
        return Registration::WriteFailed;
    if (!newMode)
        removeReplacedProfile(doc.paths().dataFolder, previous, doc.profile);
    doc.updateAllViews();
    return Registration::Done;
}

} // namespace

bool registerLearner(CLexfolioDoc& doc, QWidget* parent, bool newMode)
{
    return runRegistration(doc, parent, newMode, false) == Registration::Done;
}

bool chooseLearner(CLexfolioDoc& doc, QWidget* parent)
{
    CDlgUserChoice dialog(CDlgUserChoice::Program::Lexfolio, doc.paths().dataFolder, parent);
    bool chosen = dialog.execUntilChosen();
    // A profile whose bytes do not read as a registration wrote them would name a folder with
    // control characters in it: the learner stays who they were.
    if (chosen && profileIsDamaged(dialog.chosen())) {
        // The list knows the names it read, not the file they came from.
        showMessage(damagedProfileMessage({}), MessageIcon::Error);
        chosen = false;
    }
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

bool restoreLearnerAtStart(CLexfolioDoc& doc, QWidget* parent)
{
    const std::unique_ptr<QSettings> store = SettingsStore::studyProgram();
    const Result<RestoreResult> restored = restoreLastLearner(
        *store, doc.paths().dataFolder, doc.profile, doc.settings);
    showMessages(restored.messages);
    if (restored.value == RestoreResult::Loaded)
        return true;
    return runRegistration(doc, parent, true, true) != Registration::Left;
}

} // namespace lexfolio
