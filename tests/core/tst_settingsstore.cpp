/*
 * Checks that settings land in the right program's configuration file and under the agreed keys.
 * Values are written through SettingsStore and then read back from the ini files by path, so a
 * mistake shared by the store's reading and writing would still show. The files are deleted before
 * each test, because the checks also ask what is absent.
 */
#include "core/platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Which program's store a call reaches follows from the running program, not from how the
// application object happens to be named.
class SettingsStoreTest final : public QObject
{
    Q_OBJECT

    static QString storeFile(const QString& program)
    {
        // Needs XDG_CONFIG_HOME to name the directory the stores write to, or the checks would
        // look at other files.
        return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"Tessel/"_s + program + u".conf"_s);
    }

private slots:
    // Leftover files from an earlier test would break the checks that a key or file does not
    // exist. A failed removal is ignored, as the file may not be there yet.
    void init()
    {
        QFile::remove(storeFile(u"Lexfolio"_s));
        QFile::remove(storeFile(u"Markscope"_s));
        // A name that would mislead any call that relies on the application object.
        QCoreApplication::setOrganizationName(u"Elsewhere"_s);
        QCoreApplication::setApplicationName(u"Other"_s);
    }

    void viewerWritesItsOwnWorkspaceAndReadsTheLearners()
    {
        {
            // Must outlive both writes: own() follows the program this scope sets, while
            // studyProgram() reaches the learner's store even as the viewer runs.
            const RunningProgramScope viewer(SettingsStore::Program::Viewer);
            SettingsStore::own()->setValue(QString::fromUtf16(SettingsStore::kApplicationLook), 216);
            SettingsStore::studyProgram()->setValue(SettingsStore::lastUserNameKey(), u"Ann_Lee"_s);
        }
        QSettings viewerFile(storeFile(u"Markscope"_s), QSettings::IniFormat);
        QSettings studyFile(storeFile(u"Lexfolio"_s), QSettings::IniFormat);
        QCOMPARE(viewerFile.value(u"Workspace/ApplicationLook"_s).toInt(), 216);
        QVERIFY(!viewerFile.contains(u"User/LastUserName"_s));
        QCOMPARE(studyFile.value(u"User/LastUserName"_s).toString(), u"Ann_Lee"_s);
        QVERIFY(!studyFile.contains(u"Workspace/ApplicationLook"_s));
    }

    void studyProgramIsTheDefault()
    {
        // The tests share one process, so after the viewer test this also shows that its scope
        // gave the default back.
        QCOMPARE(SettingsStore::runningProgram(), SettingsStore::Program::StudyProgram);
        SettingsStore::own()->setValue(QString::fromUtf16(SettingsStore::kMainWindowRect), u"x"_s);
        QVERIFY(QFile::exists(storeFile(u"Lexfolio"_s)));
        QVERIFY(!QFile::exists(storeFile(u"Markscope"_s)));
    }

    void keysAsBothSidesSpellThem()
    {
        // The slash separates group from key in QSettings, so a learner's group and the last user
        // name both sit under User. The registry path uses backslashes instead.
        QCOMPARE(SettingsStore::userGroup(u"太郎"_s), u"User/太郎"_s);
        QCOMPARE(SettingsStore::lastUserNameKey(), u"User/LastUserName"_s);
        QCOMPARE(SettingsStore::userRegistryPath(), u"Software\\Tessel\\Lexfolio\\User"_s);
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
