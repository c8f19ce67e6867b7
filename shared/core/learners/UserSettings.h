#pragma once

#include "core/learners/UserProfile.h"
#include "core/platform/Result.h"

#include <QString>

class QSettings;

// The store these functions take is the study program's (SettingsStore::studyProgram()).
// "LastUserName" holds this when no learner has been recorded yet; it is never written.
inline constexpr char16_t kNoLearnerSentinel[] = u"甲_乙丙";

// The ten per-learner values, in the order they are stored. Numbers read from the store are
// taken as they are, also outside the ranges the options sheet produces.
struct UserSettings
{
    QString viewBackground; // "View_BK": picture file name without folder
    QString quizRight; // "Quiz_Right": sound file name
    QString quizFalse; // "Quiz_False": sound file name
    int speechWordVolume = 100; // 0 to 100
    int speechWordRate = -3; // -10 to 10
    int speechWordEN = 1;
    int speechWordJP = 0;
    int speechWordExam = 0;
    int speechWordTrans = 0;
    int colorWordInEx = 1;

    enum class Key {
        ViewBk,
        QuizRight,
        QuizFalse,
        SpeechWordVolume,
        SpeechWordRate,
        SpeechWordEN,
        SpeechWordJP,
        SpeechWordExam,
        SpeechWordTrans,
        ColorWordInEx,
    };
    static constexpr int kCount = 10;
    // The registry value name: "View_BK", "Quiz_Right", ...
    static QString name(Key key);

    static UserSettings atProgramStart();
    static UserSettings whenMissing(); // every value as loading gives it with nothing stored
    static UserSettings afterReset();

    bool operator==(const UserSettings&) const = default;
};

// "User/<first name>", the section of a learner's settings.
QString userSettingsGroup(const QString& firstName);

// Loads the ten values of a first name, each with its default when missing. A section not yet
// in the store is made (empty), as the registry key is on first use.
UserSettings loadUserSettings(QSettings& store, const QString& firstName);
// Saves all ten, or one, under a first name.
void saveUserSettings(QSettings& store, const QString& firstName, const UserSettings& settings);
void saveUserSetting(QSettings& store, const QString& firstName, const UserSettings& settings, UserSettings::Key key);
// Gives settings their values after reset and saves all ten under firstName.
void resetUserSettings(QSettings& store, const QString& firstName, UserSettings& settings);

// "User/LastUserName", or the sentinel when absent.
QString readLastUserName(QSettings& store);
// Stores a UserKey; the sentinel itself is never stored.
void writeLastUserName(QSettings& store, const QString& userKey);

// ---- The study program's learner ----

// Reads the learner's profile file and the settings of its first name. Returns false, with
// nothing changed, when the file can't be opened or is damaged (profileIsDamaged: said with
// damagedProfileMessage, an error): the caller then registers a new learner. "LastUserName" is
// not written.
Result<bool> loadLearner(
    QSettings& store, const QString& dataFolder, const QString& userKey, UserProfile& profile, UserSettings& settings);

// "データが壊れています。" with the profile file's path (none when empty).
QString damagedProfileMessage(const QString& path);

enum class RestoreResult {
    Loaded, // profile and settings of the last learner are current
    NeedsRegistration, // no last learner, or its profile can't be read
};
// At the document's creation: the last learner from "LastUserName" and its profile.
Result<RestoreResult> restoreLastLearner(
    QSettings& store, const QString& dataFolder, UserProfile& profile, UserSettings& settings);
