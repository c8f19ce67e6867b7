/*
 * Moves a learner's settings to and from a QSettings store through one table, so that defaults,
 * loading and saving walk the same rows. Loading starts from the values meant for missing entries
 * and lays over them what the store holds; saving writes the rows and then syncs. loadLearner
 * reads the profile file before the settings, because the first name found in it selects the
 * settings section. restoreLastLearner puts the recorded user key in front of that step and turns
 * a failed load into a need for registration.
 */
#include "core/learners/UserSettings.h"

#include "core/learners/LearnerName.h"
#include "core/platform/SettingsStore.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// One row per setting: its name and its value in the three situations. Text settings have a
// text member, the others a number member.
struct SettingRow
{
    UserSettings::Key key;
    const char16_t* name;
    // Exactly one of text and number is set in a row; the code tests text alone to tell which kind
    // of row it has.
    QString UserSettings::*text;
    int UserSettings::*number;
    const char16_t* textAtStart;
    const char16_t* textWhenMissing;
    const char16_t* textAfterReset;
    int numberAtStart;
    int numberWhenMissing;
    int numberAfterReset;
};

using K = UserSettings::Key;
using S = UserSettings;

// The rows stand in the order of UserSettings::Key, because rowOf uses the key's numeric value as
// the index: K::SpeechWordVolume is 3 and finds the fourth row. A new setting needs its
// enumerator, its row and kCount changed together.
const SettingRow kRows[UserSettings::kCount] = {
    {K::ViewBk, u"View_BK", &S::viewBackground, nullptr, u"SummerSea01.jpg", u"", u"SummerSea01.jpg", 0, 0, 0},
    {K::QuizRight, u"Quiz_Right", &S::quizRight, nullptr, u"Quiz_Right01.wav", u"", u"Quiz_Right01.wav", 0, 0, 0},
    {K::QuizFalse, u"Quiz_False", &S::quizFalse, nullptr, u"Quiz_False01.wav", u"", u"Quiz_False01.wav", 0, 0, 0},
    {K::SpeechWordVolume, u"SpeechWordVolume", nullptr, &S::speechWordVolume, nullptr, nullptr, nullptr, 100, 100, 100},
    {K::SpeechWordRate, u"SpeechWordRate", nullptr, &S::speechWordRate, nullptr, nullptr, nullptr, -3, -3, -3},
    {K::SpeechWordEN, u"SpeechWordEN", nullptr, &S::speechWordEN, nullptr, nullptr, nullptr, 1, 1, 1},
    {K::SpeechWordJP, u"SpeechWordJP", nullptr, &S::speechWordJP, nullptr, nullptr, nullptr, 0, 0, 0},
    {K::SpeechWordExam, u"SpeechWordExam", nullptr, &S::speechWordExam, nullptr, nullptr, nullptr, 0, 0, 0},
    {K::SpeechWordTrans, u"SpeechWordTrans", nullptr, &S::speechWordTrans, nullptr, nullptr, nullptr, 0, 0, 0},
    {K::ColorWordInEx, u"ColorWordInEx", nullptr, &S::colorWordInEx, nullptr, nullptr, nullptr, 1, 1, 1},
};

enum class Situation { AtStart, WhenMissing, AfterReset };

// Picks one of the row's three columns and writes it through the member pointer. For
// viewBackground, AtStart and AfterReset both give "SummerSea01.jpg", while WhenMissing has a
// value of its own.
UserSettings defaultsFor(Situation situation)
{
    UserSettings s;
    for (const SettingRow& row : kRows) {
        if (row.text) {
            const char16_t* text = situation == Situation::AtStart       ? row.textAtStart
                                   : situation == Situation::WhenMissing ? row.textWhenMissing
                                                                         : row.textAfterReset;
            s.*row.text = QString::fromUtf16(text);
        } else {
            s.*row.number = situation == Situation::AtStart       ? row.numberAtStart
                            : situation == Situation::WhenMissing ? row.numberWhenMissing
                                                                  : row.numberAfterReset;
        }
    }
    return s;
}

const SettingRow& rowOf(UserSettings::Key key)
{
    return kRows[static_cast<int>(key)];
}

// The result is a full path from the store's root, so no group may be open on the store when it is
// used.
QString valueKey(const QString& firstName, const SettingRow& row)
{
    return userSettingsGroup(firstName) + u'/' + QString::fromUtf16(row.name);
}

// Leaves the sync to the callers, so that saving all ten settings syncs once.
void saveRow(QSettings& store, const QString& firstName, const UserSettings& settings, const SettingRow& row)
{
    if (row.text)
        store.setValue(valueKey(firstName, row), settings.*row.text);
    else
        store.setValue(valueKey(firstName, row), settings.*row.number);
}

// The settings store has no empty groups; a section made before any value is stored in it holds
// this one value, which no registry caller can name (Regbox marks its empty keys alike).
const QString kKeyMark = QString(QChar(1));

// The section is made when first used, for reading as for writing, as the registry key is.
void ensureSection(QSettings& store, const QString& firstName)
{
    const QString group = userSettingsGroup(firstName);
    store.beginGroup(group);
    // A subgroup counts as well as a value, and so does the mark itself, so a section that already
    // has its mark is not marked again.
    const bool exists = !store.childKeys().isEmpty() || !store.childGroups().isEmpty();
    // Closed before the early return, since an open group would be put in front of every key used
    // afterwards.
    store.endGroup();
    if (exists)
        return;
    store.setValue(group + u'/' + kKeyMark, QString());
    store.sync();
}

} // namespace

QString UserSettings::name(Key key)
{
    return QString::fromUtf16(rowOf(key).name);
}

UserSettings UserSettings::atProgramStart()
{
    return defaultsFor(Situation::AtStart);
}

UserSettings UserSettings::whenMissing()
{
    return defaultsFor(Situation::WhenMissing);
}

UserSettings UserSettings::afterReset()
{
    return defaultsFor(Situation::AfterReset);
}

QString userSettingsGroup(const QString& firstName)
{
    return SettingsStore::userGroup(firstName);
}

UserSettings loadUserSettings(QSettings& store, const QString& firstName)
{
    ensureSection(store, firstName);
    // Every member has a value before the store is read, so a skipped row needs no handling of its
    // own.
    UserSettings s = UserSettings::whenMissing();
    for (const SettingRow& row : kRows) {
        const QVariant value = store.value(valueKey(firstName, row));
        if (!value.isValid())
            continue;
        if (row.text) {
            s.*row.text = value.toString();
        } else {
            bool ok = false;
            const int number = value.toInt(&ok);
            // Stored text that is no integer, such as "loud", clears ok and leaves the default in
            // place; a number is taken without a range check.
            if (ok)
                s.*row.number = number;
        }
    }
    return s;
}

void saveUserSettings(QSettings& store, const QString& firstName, const UserSettings& settings)
{
    for (const SettingRow& row : kRows)
        saveRow(store, firstName, settings, row);
    store.sync();
}

// Writes only the row of key, taking its value from settings; the other stored values stay as they
// are, even where settings differs from them.
void saveUserSetting(QSettings& store, const QString& firstName, const UserSettings& settings, UserSettings::Key key)
{
    saveRow(store, firstName, settings, rowOf(key));
    store.sync();
}

void resetUserSettings(QSettings& store, const QString& firstName, UserSettings& settings)
{
    // The caller's settings are replaced first, so what is in memory and what is saved are the
    // same values.
    settings = UserSettings::afterReset();
    saveUserSettings(store, firstName, settings);
}

QString damagedProfileMessage(const QString& path)
{
    const QString text = u"データが壊れています。"_s;
    return path.isEmpty() ? text : text + u'\n' + QDir::toNativeSeparators(path);
}

QString readLastUserName(QSettings& store)
{
    return store.value(SettingsStore::lastUserNameKey(), QString::fromUtf16(kNoLearnerSentinel)).toString();
}

void writeLastUserName(QSettings& store, const QString& userKey)
{
    // Storing the sentinel would make a recorded learner look like none at the next restore.
    if (userKey == QString::fromUtf16(kNoLearnerSentinel))
        return;
    store.setValue(SettingsStore::lastUserNameKey(), userKey);
    store.sync();
}

Result<bool> loadLearner(
    QSettings& store, const QString& dataFolder, const QString& userKey, UserProfile& profile, UserSettings& settings)
{
    const QString path = profileFilePath(dataFolder, userKey);
    auto [read, messages] = readProfileFile(path);
    // An empty optional means that no profile was read; the reader's messages go on to the caller.
    if (!read)
        return {false, std::move(messages)};
    if (profileIsDamaged(*read))
        return {false, {{MessageLevel::Error, damagedProfileMessage(path)}}};
    // Both outputs are assigned only after the last check, so a failed load leaves the current
    // learner intact.
    profile = *read;
    // The section depends on the first name alone, not on userKey, so learners with the same first
    // name share one set of settings.
    settings = loadUserSettings(store, profile.firstName);
    return true;
}

Result<RestoreResult> restoreLastLearner(
    QSettings& store, const QString& dataFolder, UserProfile& profile, UserSettings& settings)
{
    const QString key = readLastUserName(store);
    // Nothing is read from the data folder in this case, and no message is given.
    if (key == QString::fromUtf16(kNoLearnerSentinel))
        return RestoreResult::NeedsRegistration;
    Result<bool> loaded = loadLearner(store, dataFolder, key, profile, settings);
    return {loaded.value ? RestoreResult::Loaded : RestoreResult::NeedsRegistration, std::move(loaded.messages)};
}
