/*
 * Grants groups rights on files and folders through the loaded Regbox library, then checks the
 * outcome in the ACL text that getfacl prints. Setup confirms once that the library's exports
 * resolved and that getfacl can be found; after that every test row works in a fresh temporary
 * folder. A test creates its path, calls grant, compares the return code, and picks entries out of
 * the ACL lines by prefix. Failure cases compare the whole listing taken before and after the
 * call.
 */
#include "RegboxLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t kContainerInherit = 2;
constexpr std::uint32_t kObjectInherit = 1;
// The union of the three single rights used in the data rows below: 0x80000000 | 0x40000000 |
// 0x20000000.
constexpr std::uint32_t kReadWriteExecute = 0xE0000000;

// The path's ACL as getfacl shows it, one entry a line; "#effective" remarks mark masked entries.
QStringList aclOf(const QString& path)
{
    // A failed run yields its message as the only line, so a comparison with expected entries
    // fails and shows the cause. The wait is also false when getfacl cannot start or exceeds ten
    // seconds, and the exit code is then not consulted.
    QProcess getfacl;
    getfacl.start(u"getfacl"_s, {u"--omit-header"_s, u"--absolute-names"_s, path});
    if (!getfacl.waitForFinished(10000) || getfacl.exitCode() != 0)
        return {u"getfacl failed: "_s + QString::fromLocal8Bit(getfacl.readAllStandardError())};
    return QString::fromLocal8Bit(getfacl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The match is anchored at the line's start, so "group:users:" does not pick up
// "default:group:users:rwx".
QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}

// Drops what a grant adds to a plain file's ACL, the named group entry and the mask, so the
// remainder can be compared with the listing from before. Default entries stay in, since their
// lines begin with "default:".
QStringList withoutGrantLines(QStringList lines)
{
    lines.removeIf(
        [](const QString& line) { return line.startsWith(u"group:users:"_s) || line.startsWith(u"mask::"_s); });
    return lines;
}

// The file is closed when the local QFile goes out of scope, so it is on disk before the caller
// grants anything.
bool makeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestRegboxAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void grantsTheGroupOnAFile_data();
    void grantsTheGroupOnAFile();
    void grantingAgainReplacesTheGroupsEntry();
    void inheritanceFlags_data();
    void inheritanceFlags();
    void folderEntryReachesNewSubfolders();
    void failuresLeaveThePathAlone_data();
    void failuresLeaveThePathAlone();

private:
    RegboxLibrary m_regbox;
    // Replaced before each test row, which deletes the previous row's folder and the ACLs set in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegboxAccess::initTestCase()
{
    // Later tests call grant without a null check and depend on this: a failure or skip here keeps
    // them from running.
    QVERIFY2(m_regbox.isComplete(), qPrintable(m_regbox.errorString()));
    if (QStandardPaths::findExecutable(u"getfacl"_s).isEmpty())
        QSKIP("getfacl (package acl) is needed to see the ACLs");
}

void TestRegboxAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRegboxAccess::grantsTheGroupOnAFile_data()
{
    QTest::addColumn<quint32>("accessMask");
    QTest::addColumn<QString>("permissions");

    QTest::addRow("generic read, write and execute") << quint32(kReadWriteExecute) << u"rwx"_s;
    QTest::addRow("generic read") << quint32(0x80000000) << u"r--"_s;
    QTest::addRow("generic write") << quint32(0x40000000) << u"-w-"_s;
    QTest::addRow("generic execute") << quint32(0x20000000) << u"--x"_s;
    QTest::addRow("generic all") << quint32(0x10000000) << u"rwx"_s;
}

void TestRegboxAccess::grantsTheGroupOnAFile()
{
    QFETCH(quint32, accessMask);
    QFETCH(QString, permissions);
    const QString file = m_dir->filePath(u"record.dat"_s);
    QVERIFY(makeFile(file));
    // Taken before the grant, as the baseline for the owner, owning group and other entries.
    const QStringList before = aclOf(file);

    // The inherit flag is passed on purpose although the target is a file: the call must still
    // succeed and leave no default entries.
    QCOMPARE(m_regbox.grant(utf16(file), u"Users", kContainerInherit, accessMask), 0);

    const QStringList after = aclOf(file);
    // Exactly this line: a mask that cut the entry would add an "#effective" remark.
    QCOMPARE(linesStartingWith(after, u"group:users:"_s), QStringList{u"group:users:"_s + permissions});
    QCOMPARE(withoutGrantLines(after), before);
    QVERIFY(linesStartingWith(after, u"default:"_s).isEmpty());
}

void TestRegboxAccess::grantingAgainReplacesTheGroupsEntry()
{
    const QString file = m_dir->filePath(u"profile.ini"_s);
    QVERIFY(makeFile(file));
    // An entry for a second group that the later grants must not disturb. 0xA0000000 is 0x80000000
    // | 0x20000000, read and execute, hence r-x below.
    QCOMPARE(m_regbox.grant(utf16(file), u"root", 0, 0xA0000000), 0);

    QCOMPARE(m_regbox.grant(utf16(file), u"users", 0, 0x80000000), 0);
    // Differs from the previous call in the name's letter case, yet must reach the same entry: one
    // line is left, going from r-- to rwx.
    QCOMPARE(m_regbox.grant(utf16(file), u"USERS", kContainerInherit, kReadWriteExecute), 0);

    const QStringList acl = aclOf(file);
    QCOMPARE(linesStartingWith(acl, u"group:users:"_s), QStringList{u"group:users:rwx"_s});
    QCOMPARE(linesStartingWith(acl, u"group:root:"_s), QStringList{u"group:root:r-x"_s});
}

void TestRegboxAccess::inheritanceFlags_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<quint32>("aceFlags");
    QTest::addColumn<bool>("defaultEntry");

    // Either inherit flag alone is enough for a default entry on a folder. A file cannot carry a
    // default ACL, so there the flag has no visible effect.
    QTest::addRow("folder, container inherit") << true << quint32(kContainerInherit) << true;
    QTest::addRow("folder, object inherit") << true << quint32(kObjectInherit) << true;
    QTest::addRow("folder, no inheritance") << true << quint32(0) << false;
    QTest::addRow("file, container inherit") << false << quint32(kContainerInherit) << false;
}

void TestRegboxAccess::inheritanceFlags()
{
    QFETCH(bool, folder);
    QFETCH(quint32, aceFlags);
    QFETCH(bool, defaultEntry);
    const QString path = m_dir->filePath(u"Data"_s);
    QVERIFY(folder ? QDir().mkdir(path) : makeFile(path));

    QCOMPARE(m_regbox.grant(utf16(path), u"Users", aceFlags, kReadWriteExecute), 0);
    // The repeated call must change nothing: the checks below still expect a single line for each
    // entry.
    QCOMPARE(m_regbox.grant(utf16(path), u"Users", aceFlags, kReadWriteExecute), 0);

    const QStringList acl = aclOf(path);
    QCOMPARE(linesStartingWith(acl, u"group:users:"_s), QStringList{u"group:users:rwx"_s});
    if (!defaultEntry) {
        QVERIFY(linesStartingWith(acl, u"default:"_s).isEmpty());
        return;
    }
    QCOMPARE(linesStartingWith(acl, u"default:group:users:"_s), QStringList{u"default:group:users:rwx"_s});
    // A default ACL needs its base entries; they come from the folder's own.
    for (const QString& base : {u"default:user::"_s, u"default:group::"_s, u"default:other::"_s, u"default:mask::"_s})
        QCOMPARE(linesStartingWith(acl, base).size(), 1);
}

void TestRegboxAccess::folderEntryReachesNewSubfolders()
{
    const QString folder = m_dir->filePath(u"Tessel"_s);
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(m_regbox.grant(utf16(folder), u"Users", kContainerInherit, kReadWriteExecute), 0);

    const QString child = folder + u"/Lexfolio"_s;
    const QString grandchild = child + u"/Data"_s;
    // Must come after the grant, because a default ACL is applied only when a subfolder is
    // created. Each new folder receives it both as its own access entry and as its own default,
    // which is how the grandchild gets it through the child.
    QVERIFY(QDir().mkpath(grandchild));
    for (const QString& path : {child, grandchild}) {
        const QStringList acl = aclOf(path);
        QCOMPARE(linesStartingWith(acl, u"group:users:"_s), QStringList{u"group:users:rwx"_s});
        QCOMPARE(linesStartingWith(acl, u"default:group:users:"_s), QStringList{u"default:group:users:rwx"_s});
    }
}

void TestRegboxAccess::failuresLeaveThePathAlone_data()
{
    QTest::addColumn<QString>("path"); // "@" stands for the test's folder
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("expected");

    // Expected codes by cause: 15 when the account does not resolve to a group, 22 when the path
    // is empty or leads to nothing, 201 when the file system cannot store ACLs.
    QTest::addRow("unknown group") << u"@/file"_s << u"no-such-group-here"_s << 15;
    QTest::addRow("empty account") << u"@/file"_s << QString() << 15;
    QTest::addRow("missing path") << u"@/missing"_s << u"Users"_s << 22;
    QTest::addRow("path below a file") << u"@/file/child"_s << u"Users"_s << 22;
    QTest::addRow("empty path") << QString() << u"Users"_s << 22;
    // procfs keeps no ACLs, whoever runs the test; the file is the test process's own.
    QTest::addRow("file system without ACLs")
        << u"/proc/%1/comm"_s.arg(QCoreApplication::applicationPid()) << u"Users"_s << 201;
}

void TestRegboxAccess::failuresLeaveThePathAlone()
{
    QFETCH(QString, path);
    QFETCH(QString, account);
    QFETCH(int, expected);
    // Created for every row, so that "@/file" exists and "@/file/child" has a plain file as its
    // parent.
    QVERIFY(makeFile(m_dir->filePath(u"file"_s)));
    path.replace(u"@"_s, m_dir->path());
    // Rows without an existing path have no ACL to compare and check only the return code.
    const bool exists = QFileInfo::exists(path);
    const QStringList before = exists ? aclOf(path) : QStringList();

    QCOMPARE(m_regbox.grant(utf16(path), utf16(account), kContainerInherit, kReadWriteExecute), expected);
    if (exists)
        QCOMPARE(aclOf(path), before);
}

// Creates a QCoreApplication before the test object, which m_regbox needs: its constructor asks
// for the application's folder to find the library.
QTEST_GUILESS_MAIN(TestRegboxAccess)
#include "tst_regbox_access.moc"
