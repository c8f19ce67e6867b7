/*
 * Runs each RegboxClient call against the library in the test program's own folder, then against
 * an empty folder and a folder whose library lacks the exports. A call answers with two separate
 * things: a status for finding the library and its export, and the code the library returned.
 * Effects are checked from outside the client, through QSettings for stored values and getfacl for
 * access rights. The user's settings are cleared before each test and the search folder is reset
 * after it, so tests don't depend on their order.
 */
#include "core/platform/RegboxClient.h"
#include "support/MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

const QString kUserKey = u"Software\\Tessel\\Lexfolio\\User"_s;

QString programsLibrary()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(RegboxClient::libraryFileName());
}

bool isLoaded(const QString& library)
{
    // RTLD_NOLOAD loads nothing: dlopen gives a handle only when the library is already in the
    // process.
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NOLOAD);
    // A handle got this way still adds a reference, which has to be dropped or the check itself
    // would keep the library loaded.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Gives the access entries of the group users on a path. The list is also empty when getfacl
// cannot start. Inherited entries are printed with "default:" in front, so the prefix test drops
// them.
QStringList usersEntries(const QString& path)
{
    QProcess getfacl;
    getfacl.start(u"getfacl"_s, {u"--omit-header"_s, u"--absolute-names"_s, path});
    getfacl.waitForFinished(10000);
    QStringList lines = QString::fromLocal8Bit(getfacl.readAllStandardOutput()).split(u'\n');
    lines.removeIf([](const QString& line) { return !line.startsWith(u"group:users:"_s); });
    return lines;
}

} // namespace

class TestRegboxClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void callsTheLibraryInTheProgramsFolder();
    void findsTheLibraryBeforeTheApplicationExists();
    void missingLibraryOrExport_data();
    void missingLibraryOrExport();
    void grantUsersAccess_data();
    void grantUsersAccess();
    void grantUsersAccessPassesTheResultOn();

private:
    // Nothing is ever put in here, so a search in this folder finds no library.
    QTemporaryDir m_emptyFolder;
    QTemporaryDir m_files;
};

void TestRegboxClient::initTestCase()
{
    QVERIFY(m_emptyFolder.isValid());
    QVERIFY(m_files.isValid());
    QVERIFY2(QFileInfo::exists(programsLibrary()), qPrintable(programsLibrary()));
}

void TestRegboxClient::init()
{
    QSettings(u"Tessel"_s, u"Lexfolio"_s).clear();
}

void TestRegboxClient::cleanup()
{
    // A failed QCOMPARE returns from the test at once, but cleanup still runs, so a folder set by
    // one test cannot reach the next.
    RegboxClient::setSearchFolderForTesting(QString());
}

void TestRegboxClient::callsTheLibraryInTheProgramsFolder()
{
    using Status = RegboxClient::Status;

    const auto write = RegboxClient::writeString(3, kUserKey, u"LastUserName"_s, u"鈴木_花子"_s);
    QCOMPARE(write.status, Status::Ok);
    QCOMPARE(write.result, 0);
    // The registry path splits into organisation, application and group:
    // Software\Tessel\Lexfolio\User with LastUserName is the key User/LastUserName in the settings
    // of Tessel/Lexfolio.
    QCOMPARE(QSettings(u"Tessel"_s, u"Lexfolio"_s).value(u"User/LastUserName"_s).toString(), u"鈴木_花子"_s);

    const auto read = RegboxClient::readString(3, kUserKey, u"LastUserName"_s);
    QCOMPARE(read.status, Status::Ok);
    QCOMPARE(read.error, 0);
    QCOMPARE(read.value, u"鈴木_花子"_s);

    const auto removed = RegboxClient::deleteEntry(3, 1, kUserKey, u"LastUserName"_s);
    QCOMPARE(removed.status, Status::Ok);
    QCOMPARE(removed.result, 0);
    const auto missing = RegboxClient::readString(3, kUserKey, u"LastUserName"_s);
    // A missing value is no failure of the call: the status stays Ok and the library's own code,
    // 2, tells of it.
    QCOMPARE(missing.status, Status::Ok);
    QCOMPARE(missing.error, 2);
    QCOMPARE(missing.value, QString());

    const QString file = m_files.filePath(u"shared.dat"_s);
    // The unnamed QFile closes at the end of the statement and leaves an empty file to grant
    // rights on.
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    const auto granted = RegboxClient::addAccessRights(file, u"Users"_s, 2, 0xE0000000);
    QCOMPARE(granted.status, Status::Ok);
    QCOMPARE(granted.result, 0);

    // Loaded per call only, and silent: callers say what they want about failures.
    QVERIFY(!isLoaded(programsLibrary()));
}

void TestRegboxClient::findsTheLibraryBeforeTheApplicationExists()
{
    // The unnamed QSettings writes to disk when it is destroyed here, so the value is there before
    // the other process starts.
    QSettings(u"Tessel"_s, u"Lexfolio"_s).setValue(u"User/LastUserName"_s, u"Bob"_s);
    QProcess probe;
    probe.start(QStringLiteral(REGBOX_CLIENT_PROBE_FILE));
    QVERIFY(probe.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), u"0 0 Bob"_s);
}

void TestRegboxClient::missingLibraryOrExport_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<RegboxClient::Status>("status");

    QTest::addRow("no library") << m_emptyFolder.path() << RegboxClient::Status::LibraryMissing;
    // The client takes a folder, not a file, so the file name is cut from the stub's path.
    QTest::addRow("library without the exports")
        << QFileInfo(QStringLiteral(REGBOX_STUB_FILE)).absolutePath() << RegboxClient::Status::ExportMissing;
}

void TestRegboxClient::missingLibraryOrExport()
{
    QFETCH(QString, folder);
    QFETCH(RegboxClient::Status, status);
    RegboxClient::setSearchFolderForTesting(folder);

    const auto read = RegboxClient::readString(3, kUserKey, u"LastUserName"_s);
    QCOMPARE(read.status, status);
    QCOMPARE(read.value, QString());
    QCOMPARE(RegboxClient::writeString(3, kUserKey, u"LastUserName"_s, u"x"_s).status, status);
    QCOMPARE(RegboxClient::deleteEntry(3, 1, kUserKey, u"LastUserName"_s).status, status);
    QCOMPARE(RegboxClient::addAccessRights(m_files.path(), u"Users"_s, 2, 0xE0000000).status, status);
    QVERIFY(QSettings(u"Tessel"_s, u"Lexfolio"_s).allKeys().isEmpty());
}

void TestRegboxClient::grantUsersAccess_data()
{
    QTest::addColumn<QString>("folder"); // empty: the program's folder
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("granted");

    QTest::addRow("library present") << QString() << QStringList() << true;
    QTest::addRow("library missing") << m_emptyFolder.path() << QStringList{u"データの読み込みに失敗しました。"_s}
                                     << false;
    QTest::addRow("export missing") << QFileInfo(QStringLiteral(REGBOX_STUB_FILE)).absolutePath()
                                    << QStringList{u"エクスポート関数が見つかりません。"_s} << false;
}

void TestRegboxClient::grantUsersAccess()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, texts);
    QFETCH(bool, granted);
    RegboxClient::setSearchFolderForTesting(folder);
    // A new folder for each row keeps the entry granted in one row out of the next.
    QTemporaryDir company;
    QVERIFY(company.isValid());

    // The leading :: is needed: inside this class the plain name finds the test slot, which takes
    // no arguments.
    const Status grant = ::grantUsersAccess(company.path());
    // The value is 0 in all rows: a missing library or export adds a warning but does not make the
    // grant fail.
    QCOMPARE(grant.value, 0);

    QCOMPARE(textsOf(grant.messages), texts);
    // One Warning is expected for each text, so a row without texts expects an empty list.
    QCOMPARE(levelsOf(grant.messages), QList<MessageLevel>(texts.size(), MessageLevel::Warning));
    QCOMPARE(usersEntries(company.path()), granted ? QStringList{u"group:users:rwx"_s} : QStringList());
}

void TestRegboxClient::grantUsersAccessPassesTheResultOn()
{
    // The library is found here and the path is what's missing: its code 22 comes back as the
    // value, without a message.
    const Status grant = ::grantUsersAccess(m_files.filePath(u"missing"_s));
    QCOMPARE(grant.value, 22);
    QVERIFY(grant.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestRegboxClient)
#include "tst_regbox_client.moc"
