/*
 * Checks how a learner's settings are stored, loaded, defaulted and reset in a QSettings store,
 * and how the last learner is remembered and restored at start. Apart from the last test, stored
 * values live in store.ini in a temporary folder: a test writes through the functions under test
 * or straight into the store and compares what comes back with reference values built by make().
 * init() deletes that file before each run, so no test sees another's values. The last test opens
 * the study program's own store instead and clears what it wrote there.
 */
#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "support/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kSentinel = QString::fromUtf16(kNoLearnerSentinel);

QString describe(const UserSettings& s)
{
    // The first arg() call fills three markers at once; each later call fills the lowest number
    // left, so the calls must stay in field order. Qt reads %10 as one marker, not as %1 and a
    // zero.
    return u"%1 %2 %3 %4 %5 %6 %7 %8 %9 %10"_s.arg(s.viewBackground, s.quizRight, s.quizFalse)
        .arg(s.speechWordVolume)
        .arg(s.speechWordRate)
        .arg(s.speechWordEN)
        .arg(s.speechWordJP)
        .arg(s.speechWordExam)
        .arg(s.speechWordTrans)
        .arg(s.colorWordInEx);
}

// Returns from the calling function on a mismatch, as QVERIFY2 does, so it only fits functions
// that return void. Each argument stands in the expansion twice, so a call passed here may run
// twice and must give the same answer both times.
#define COMPARE_SETTINGS(actual, expected)                                                                             \
    QVERIFY2((actual) == (expected), qPrintable(u"got "_s + describe(actual) + u", want "_s + describe(expected)))

UserSettings make(const QString& bk, const QString& right, const QString& wrong, int volume, int rate, int en, int jp,
    int exam, int trans, int color)
{
    UserSettings s;
    s.viewBackground = bk;
    s.quizRight = right;
    s.quizFalse = wrong;
    s.speechWordVolume = volume;
    s.speechWordRate = rate;
    s.speechWordEN = en;
    s.speechWordJP = jp;
    s.speechWordExam = exam;
    s.speechWordTrans = trans;
    s.colorWordInEx = color;
    return s;
}

const UserSettings kShipped = make(
    u"SummerSea01.jpg"_s, u"Quiz_Right01.wav"_s, u"Quiz_False01.wav"_s, 100, -3, 1, 0, 0, 0, 1);
const UserSettings kLoadedFromNothing = make({}, {}, {}, 100, -3, 1, 0, 0, 0, 1);
// All ten fields differ from both sets above, so a field that is dropped or falls back to a
// default on the way shows up in a comparison.
const UserSettings kCustom = make(u"Mine.jpg"_s, u"Yes.wav"_s, u"No.wav"_s, 40, 7, 0, 1, 1, 1, 0);

const QStringList kNames = {u"View_BK"_s, u"Quiz_Right"_s, u"Quiz_False"_s, u"SpeechWordVolume"_s, u"SpeechWordRate"_s,
    u"SpeechWordEN"_s, u"SpeechWordJP"_s, u"SpeechWordExam"_s, u"SpeechWordTrans"_s, u"ColorWordInEx"_s};

void writeProfile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class UserSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. m_dir lives as long as the
    // test object, so the store file has to be removed here; while there is none, remove() just
    // returns false.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_dataFolder = freshDataFolder(m_dir, true);
        QVERIFY(QFileInfo(m_dataFolder).isDir());
        QFile::remove(iniPath());
    }

    void defaults_data();
    void defaults();
    void namesInStoredOrder();
    void saveAndLoadUnderFirstName();
    void partlyStoredSettings();
    void singleSettingAndReset();
    void lastUserName();
    void restoreLastLearner_data();
    void restoreLastLearner();
    void storeOfTheStudyProgram();

private:
    QString iniPath() const { return m_dir.path() + u"/store.ini"_s; }

    QTemporaryDir m_dir;
    QString m_dataFolder;
};

void UserSettingsTest::defaults_data()
{
    QTest::addColumn<UserSettings>("actual");
    QTest::addColumn<UserSettings>("expected");
    QTest::addRow("at program start") << UserSettings::atProgramStart() << kShipped;
    QTest::addRow("missing at load") << UserSettings::whenMissing() << kLoadedFromNothing;
    QTest::addRow("after reset") << UserSettings::afterReset() << kShipped;
    // The struct's own initial values are those of a load from nothing.
    QTest::addRow("plain object") << UserSettings{} << kLoadedFromNothing;
}

void UserSettingsTest::defaults()
{
    QFETCH(UserSettings, actual);
    QFETCH(UserSettings, expected);
    COMPARE_SETTINGS(actual, expected);
}

void UserSettingsTest::namesInStoredOrder()
{
    // The cast needs Key values that run from 0 without gaps. A new setting needs its name in
    // kNames at the same position, since at() asserts on an index past the end.
    for (int i = 0; i < UserSettings::kCount; ++i)
        QCOMPARE(UserSettings::name(static_cast<UserSettings::Key>(i)), kNames.at(i));
}

void UserSettingsTest::saveAndLoadUnderFirstName()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    saveUserSettings(store, u"Ann"_s, kCustom);

    // Text under its name, numbers as numbers, all below User/<first name>.
    QSettings raw(iniPath(), QSettings::IniFormat);
    // QSettings objects on one file in the same process see each other's changes at once, so raw
    // has the saved values without a sync().
    QCOMPARE(raw.value(u"User/Ann/View_BK"_s).toString(), u"Mine.jpg"_s);
    QCOMPARE(raw.value(u"User/Ann/SpeechWordRate"_s).toInt(), 7);
    raw.beginGroup(u"User/Ann"_s);
    QStringList stored = raw.childKeys();
    QStringList expected = kNames;
    stored.sort();
    expected.sort();
    QCOMPARE(stored, expected);
    raw.endGroup();

    COMPARE_SETTINGS(loadUserSettings(store, u"Ann"_s), kCustom);
    COMPARE_SETTINGS(loadUserSettings(store, u"Bob"_s), kLoadedFromNothing);

    // Two learners with the first name Ann share one section.
    writeProfile(m_dataFolder + u"Ann_Kato.ini"_s, "Name_First:Ann\r\nName_Middle:\r\nName_Last:Kato\r\n");
    UserProfile profile;
    UserSettings settings;
    // The section is chosen by Name_First from the file, not by the file's name Ann_Kato, so the
    // settings saved for Ann come back.
    QVERIFY(loadLearner(store, m_dataFolder, u"Ann_Kato"_s, profile, settings).value);
    QCOMPARE(profile.lastName, u"Kato"_s);
    COMPARE_SETTINGS(settings, kCustom);
    saveUserSettings(store, u"太郎"_s, kShipped);
    COMPARE_SETTINGS(loadUserSettings(store, u"太郎"_s), kShipped);
    COMPARE_SETTINGS(loadUserSettings(store, u"Ann"_s), kCustom);
}

void UserSettingsTest::partlyStoredSettings()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    store.setValue(u"User/Ann/SpeechWordVolume"_s, 250); // taken as it is, out of range or not
    store.setValue(u"User/Ann/Quiz_Right"_s, u"Ding.wav"_s);
    // SpeechWordEN falls back to its default of 1 here; a plain toInt() on this text would give 0.
    store.setValue(u"User/Ann/SpeechWordEN"_s, u"not a number"_s);

    UserSettings expected = kLoadedFromNothing;
    expected.speechWordVolume = 250;
    expected.quizRight = u"Ding.wav"_s;
    const UserSettings loaded = loadUserSettings(store, u"Ann"_s);
    COMPARE_SETTINGS(loaded, expected);
    // No background stored means none, not the shipped picture.
    QCOMPARE(loaded.viewBackground, QString());
}

void UserSettingsTest::singleSettingAndReset()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    saveUserSetting(store, u"Ann"_s, kCustom, UserSettings::Key::SpeechWordRate);
    store.beginGroup(u"User/Ann"_s);
    QCOMPARE(store.childKeys(), QStringList{u"SpeechWordRate"_s});
    store.endGroup();

    UserSettings current = kCustom;
    // Storing kCustom first gives the reset ten values to replace. Merely deleting them would load
    // back empty file names, as in kLoadedFromNothing, and fail the last comparison.
    saveUserSettings(store, u"Ann"_s, kCustom);
    resetUserSettings(store, u"Ann"_s, current);
    COMPARE_SETTINGS(current, kShipped);
    COMPARE_SETTINGS(loadUserSettings(store, u"Ann"_s), kShipped);
}

void UserSettingsTest::lastUserName()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    QCOMPARE(readLastUserName(store), kSentinel);
    QVERIFY(!store.contains(u"User/LastUserName"_s));

    writeLastUserName(store, u"Ann_Lee"_s);
    QCOMPARE(store.value(u"User/LastUserName"_s).toString(), u"Ann_Lee"_s);
    QCOMPARE(readLastUserName(store), u"Ann_Lee"_s);

    // Writing the sentinel is ignored, so the stored name survives.
    writeLastUserName(store, kSentinel);
    QCOMPARE(readLastUserName(store), u"Ann_Lee"_s);

    // A learner named like the value itself keeps both apart.
    saveUserSettings(store, u"LastUserName"_s, kCustom);
    QCOMPARE(readLastUserName(store), u"Ann_Lee"_s);
    COMPARE_SETTINGS(loadUserSettings(store, u"LastUserName"_s), kCustom);
}

void UserSettingsTest::restoreLastLearner_data()
{
    QTest::addColumn<QString>("lastUserName"); // empty: not stored
    QTest::addColumn<bool>("profileFile");
    QTest::addColumn<RestoreResult>("result");

    QTest::addRow("first start") << QString() << false << RestoreResult::NeedsRegistration;
    QTest::addRow("key without its file") << u"Ann_Lee"_s << false << RestoreResult::NeedsRegistration;
    QTest::addRow("key and file") << u"Ann_Lee"_s << true << RestoreResult::Loaded;
}

void UserSettingsTest::restoreLastLearner()
{
    QFETCH(QString, lastUserName);
    QFETCH(bool, profileFile);
    QFETCH(RestoreResult, result);

    QSettings store(iniPath(), QSettings::IniFormat);
    if (!lastUserName.isEmpty())
        writeLastUserName(store, lastUserName);
    if (profileFile)
        writeProfile(
            m_dataFolder + u"Ann_Lee.ini"_s, "Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\nSchool:S\r\n");
    // Ann's settings exist in all three rows, so a failed restore has something it could wrongly
    // load.
    saveUserSettings(store, u"Ann"_s, kCustom);

    // Starting values that no profile file holds, to show that a failed restore leaves both
    // objects untouched.
    UserProfile profile{u"old"_s, {}, u"one"_s, {}, {}, {}};
    UserSettings settings = kShipped;
    // The leading :: picks the free function; the bare name would find this test slot.
    QCOMPARE(::restoreLastLearner(store, m_dataFolder, profile, settings).value, result);
    if (result == RestoreResult::Loaded) {
        QVERIFY((profile == UserProfile{u"Ann"_s, {}, u"Lee"_s, u"S"_s, {}, {}}));
        COMPARE_SETTINGS(settings, kCustom);
    } else {
        QCOMPARE(profile.firstName, u"old"_s);
        COMPARE_SETTINGS(settings, kShipped);
    }
    // Loading never writes the last learner.
    QCOMPARE(store.contains(u"User/LastUserName"_s), !lastUserName.isEmpty());
}

void UserSettingsTest::storeOfTheStudyProgram()
{
    // The real store, in the test's own configuration folder.
    const std::unique_ptr<QSettings> opened = SettingsStore::studyProgram();
    QSettings& store = *opened;
    // Checked before anything is written, so that a run without the variable stops before it can
    // change the user's own settings. startsWith() is true for an empty prefix, hence the second
    // condition.
    QVERIFY2(store.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))
                 && !qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty(),
        qPrintable(store.fileName()));
    saveUserSettings(store, u"Ann"_s, kCustom);
    writeLastUserName(store, u"Ann_Lee"_s);

    QSettings again(u"Tessel"_s, u"Lexfolio"_s);
    QCOMPARE(again.value(u"User/Ann/Quiz_False"_s).toString(), u"No.wav"_s);
    QCOMPARE(again.value(u"User/LastUserName"_s).toString(), u"Ann_Lee"_s);
    QVERIFY(again.fileName().endsWith(u"/Tessel/Lexfolio.conf"_s));
    // init() only clears store.ini, so this store has to be emptied here. The last name and the
    // learner sections go together, as all lie below User.
    again.remove(u"User"_s);
}

QTEST_GUILESS_MAIN(UserSettingsTest)
#include "tst_usersettings.moc"
