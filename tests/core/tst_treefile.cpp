#include "core/learners/UserProfile.h"
#include "core/platform/TreeFile.h"
#include "core/records/TestRecordLog.h"
#include "support/Files.h"
#include "support/MessageTexts.h"
#include "support/RecordBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
const QByteArray kVictimText = "echo precious\n";

QString getfacl(const QString& path)
{
    QProcess p;
    p.start(u"getfacl"_s, {u"-cp"_s, path});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool setfacl(const QString& entry, const QString& path)
{
    return QProcess::execute(u"setfacl"_s, {u"-m"_s, entry, path}) == 0;
}

UserProfile ann()
{
    UserProfile p;
    p.firstName = u"Ann"_s;
    p.lastName = u"Lee"_s;
    return p;
}

// Runs what as the unprivileged account when the tests run as root (root writes anywhere, so a
// folder closed to writing shows nothing otherwise); as ourselves otherwise. True when what did.
bool asUnprivileged(const std::function<bool()>& what)
{
    if (::geteuid() != 0)
        return what();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(what() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class TreeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path() + u"/Lexfolio/"_s;
        m_data = m_root + u"Data/"_s;
        m_outside = m_dir->path() + u"/home/"_s;
        QVERIFY(QDir().mkpath(m_data + u"Taro"_s));
        QVERIFY(QDir().mkpath(m_outside));
        QVERIFY(writeFile(m_outside + u".bashrc"_s, kVictimText));
        QVERIFY(writeFile(m_outside + u"dict.dat"_s, kVictimText));
        QVERIFY(writeFile(m_outside + u"Ann_Lee.ini"_s, kVictimText));
    }
    void cleanup()
    {
        TreeFile::setBeforeOpenHookForTesting({});
        m_dir.reset();
    }

    // Each planted link, planted before the write or between the walk and the open of its
    // component: the write is refused with the open-failure message, the file outside keeps its
    // content and gains no access entry.
    void plantedLinksAreRefused_data()
    {
        QTest::addColumn<QString>("link"); // below Data/
        QTest::addColumn<QString>("target"); // below the outside folder
        QTest::addColumn<bool>("profile"); // the profile save, else a record append
        QTest::addColumn<bool>("late"); // planted just before the component is opened
        for (const bool late : {false, true}) {
            const char* when = late ? "planted during the write" : "planted before";
            QTest::addRow("record file link, %s", when) << u"Taro/dict.dat"_s << u".bashrc"_s << false << late;
            QTest::addRow("learner folder link, %s", when) << u"Taro"_s << QString() << false << late;
            QTest::addRow("profile link, %s", when) << u"Ann_Lee.ini"_s << u".bashrc"_s << true << late;
        }
    }
    void plantedLinksAreRefused()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, profile);
        QFETCH(bool, late);
        const QString linkPath = m_data + link;
        const QString targetPath = m_outside + target;
        const auto plant = [=] {
            QFile::remove(linkPath);
            QDir(linkPath).removeRecursively();
            QVERIFY(QFile::link(targetPath.endsWith(u'/') ? targetPath.chopped(1) : targetPath, linkPath));
        };
        const QString component = link.section(u'/', -1);
        if (late) {
            // The check-then-open race: the name is a plain file or folder until just before its open.
            if (profile)
                QVERIFY(writeFile(linkPath, "Name_First:Ann\r\n"));
            TreeFile::setBeforeOpenHookForTesting([&](const QString& name) {
                if (name == component) {
                    plant();
                    TreeFile::setBeforeOpenHookForTesting({});
                }
            });
        } else {
            plant();
        }
        const QString aclBefore = getfacl(m_outside + u".bashrc"_s);

        Messages said;
        if (profile) {
            const Result<bool> written = writeProfileFile(m_data, ann());
            QVERIFY(!written.value);
            said = written.messages;
        } else {
            const QByteArray block = markerBytes(1) + recordBytes(2, 5, 1, 2) + markerBytes(3);
            const Result<TestRecordLog::WriteResult> appended = appendRecordBlock(
                {m_data, u"Taro"_s, u"dict"_s}, block);
            QCOMPARE(appended.value, TestRecordLog::WriteResult::OpenFailed);
            said = appended.messages;
        }
        QCOMPARE(textsOf(said), QStringList{kOpenFailed});
        for (const QString& victim : {u".bashrc"_s, u"dict.dat"_s, u"Ann_Lee.ini"_s})
            QCOMPARE(fileBytes(m_outside + victim), kVictimText);
        QCOMPARE(QDir(m_outside).entryList(QDir::Files | QDir::Hidden).size(), 3);
        QCOMPARE(getfacl(m_outside + u".bashrc"_s), aclBefore);
        QVERIFY(QFileInfo(linkPath).isSymLink());
    }

    void pathsThatLeaveTheTreeAreRefused_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addRow("parent step") << u"Data/../../home/.bashrc"_s;
        QTest::addRow("dot step") << u"Data/./Taro/x.dat"_s;
        QTest::addRow("empty component") << u"Data//x.dat"_s;
        QTest::addRow("absolute") << u"/tmp/x.dat"_s;
        QTest::addRow("empty") << QString();
    }
    void pathsThatLeaveTheTreeAreRefused()
    {
        QFETCH(QString, relative);
        const TreeFile file = TreeFile::openForWrite(DataTree(m_root), relative, TreeFile::Mode::Append);
        QVERIFY(!file.isOpen());
        QCOMPARE(file.error(), EINVAL);
        QCOMPARE(TreeFile::remove(DataTree(m_root), relative), EINVAL);
    }

    // Targets that are no plain file: refused at once, never waited on or cut.
    void unwantedKindsOfFileAreRefused()
    {
        const QString fifo = m_data + u"Taro/fifo.dat"_s;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        QCOMPARE(
            TreeFile::openForWrite(DataTree(m_root), u"Data/Taro/fifo.dat"_s, TreeFile::Mode::Append).error(), ENXIO);

        QVERIFY(QFile::link(u"/dev/null"_s, m_data + u"Taro/null.dat"_s));
        QCOMPARE(
            TreeFile::openForWrite(DataTree(m_root), u"Data/Taro/null.dat"_s, TreeFile::Mode::Append).error(), ELOOP);

        // A hard link to a file outside is the file outside: it must not be cut or appended to.
        QVERIFY(::link(QFile::encodeName(m_outside + u"dict.dat"_s).constData(),
                    QFile::encodeName(m_data + u"Taro/hard.dat"_s).constData())
                == 0);
        QCOMPARE(TreeFile::openForWrite(DataTree(m_root), u"Data/Taro/hard.dat"_s, TreeFile::Mode::Truncate).error(),
            EMLINK);
        QCOMPARE(fileBytes(m_outside + u"dict.dat"_s), kVictimText);

        QCOMPARE(TreeFile::openForWrite(DataTree(m_root), u"Data/Taro"_s, TreeFile::Mode::Existing).error(), EISDIR);
    }

    void createRemoveAndReplace()
    {
        TreeFile made = TreeFile::createExclusive(DataTree(m_root), u"Dictionary/New.dic"_s);
        QVERIFY(made.isOpen());
        QVERIFY(made.write("abc"));
        QCOMPARE(made.size(), 3);
        made.close();
        QCOMPARE(TreeFile::createExclusive(DataTree(m_root), u"Dictionary/New.dic"_s).error(), EEXIST);

        // Removing a link neither follows it nor takes it away; a folder is not removed either.
        QVERIFY(QFile::link(m_outside + u"dict.dat"_s, m_data + u"Taro/linked.dat"_s));
        QCOMPARE(TreeFile::remove(DataTree(m_root), u"Data/Taro/linked.dat"_s), ELOOP);
        QVERIFY(QFileInfo(m_data + u"Taro/linked.dat"_s).isSymLink());
        QCOMPARE(fileBytes(m_outside + u"dict.dat"_s), kVictimText);
        QCOMPARE(TreeFile::remove(DataTree(m_root), u"Data/Taro"_s), EISDIR);
        QCOMPARE(TreeFile::remove(DataTree(m_root), u"Dictionary/New.dic"_s), 0);
        QVERIFY(!QFileInfo::exists(m_root + u"Dictionary/New.dic"_s));

        // A replace leaves no temporary file behind and changes nothing outside.
        QVERIFY(TreeFile::replace(DataTree(m_root), u"Data/p.ini"_s, "one").isOpen());
        QVERIFY(TreeFile::replace(DataTree(m_root), u"Data/p.ini"_s, "two").isOpen());
        QCOMPARE(fileBytes(m_data + u"p.ini"_s), QByteArray("two"));
        QCOMPARE(QDir(m_data).entryList(QDir::Files | QDir::Hidden), QStringList{u"p.ini"_s});
    }

    // What a replace or publish killed before its rename leaves goes with the next one in that
    // folder, or when the folder is swept: our own name pattern only, regular files only, and only
    // once no running save can still be writing it.
    void staleTemporariesAreSwept()
    {
        const auto plant = [](const QString& path, bool old) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("half") != 4 || !f.flush())
                return false;
            return !old
                   || f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime);
        };
        for (const QString& folder : {m_data, m_root + u"Dictionary/"_s}) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(plant(folder + u".lexfolio-3k9qz1.tmp"_s, true));
            QVERIFY(plant(folder + u".lexfolio-7a.tmp"_s, false));
            QVERIFY(plant(folder + u".lexfolio-ABC.tmp"_s, true));
            QVERIFY(plant(folder + u"notes.tmp"_s, true));
            QVERIFY(QDir().mkpath(folder + u".lexfolio-1d.tmp"_s));
            QVERIFY(QFile::link(m_outside + u"dict.dat"_s, folder + u".lexfolio-2e.tmp"_s));
            QCOMPARE(
                QProcess::execute(u"touch"_s, {u"-h"_s, u"-d"_s, u"2 minutes ago"_s, folder + u".lexfolio-2e.tmp"_s}),
                0);
        }
        const QStringList kept{u".lexfolio-1d.tmp"_s, u".lexfolio-2e.tmp"_s, u".lexfolio-7a.tmp"_s,
            u".lexfolio-ABC.tmp"_s, u"notes.tmp"_s};
        const auto names = [](const QString& folder) {
            return QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        };

        QVERIFY(TreeFile::replace(DataTree(m_root), u"Data/p.ini"_s, "one").isOpen());
        QCOMPARE(names(m_data), kept + QStringList({u"p.ini"_s, u"Taro"_s}));
        QCOMPARE(TreeFile::removeStaleTemporaries(DataTree(m_root), u"Dictionary"_s), 1);
        QCOMPARE(names(m_root + u"Dictionary/"_s), kept);
        QCOMPARE(fileBytes(m_outside + u"dict.dat"_s), kVictimText);
    }

    // A folder the writers are handed lies in the root they walk from; what lies elsewhere has no
    // path below the root, and TreeFile refuses the empty one.
    void treeHoldsTheFolderAndGivesPathsBelowIt_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("relative");
        QTest::addRow("file below the data folder")
            << u"/t/Lexfolio/Data/"_s << u"/t/Lexfolio/Data/Ann/x.dat"_s << u"Data/Ann/x.dat"_s;
        QTest::addRow("folder without its slash")
            << u"/t/Lexfolio/Data"_s << u"/t/Lexfolio/Data/x.ini"_s << u"Data/x.ini"_s;
        QTest::addRow("the folder itself") << u"/t/Lexfolio/Pic/"_s << u"/t/Lexfolio/Pic/"_s << u"Pic"_s;
        QTest::addRow("folder at the top") << u"/Data/"_s << u"/Data/x.dat"_s << u"Data/x.dat"_s;
        QTest::addRow("outside the tree") << u"/t/Lexfolio/Data/"_s << u"/t/Other/x.dat"_s << QString();
        QTest::addRow("sibling named like the root") << u"/t/Lexfolio/Data/"_s << u"/t/Lexfolio2/x.dat"_s << QString();
    }

    void treeHoldsTheFolderAndGivesPathsBelowIt()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, relative);
        const DataTree tree = DataTree::holding(folder);
        QCOMPARE(tree.relativePath(path), relative);
        // The root is the folder's parent, with its slash whichever way it was given.
        QVERIFY(tree.root().endsWith(u'/'));
        QVERIFY(folder.startsWith(tree.root()));
        QCOMPARE(folder.sliced(tree.root().size()).count(u'/'), folder.endsWith(u'/') ? 1 : 0);
    }

    // The save replaces the file and keeps the entries others were given on it.
    void profileSaveKeepsAccessEntries()
    {
        const QString path = profileFilePath(m_data, u"Ann_Lee"_s);
        QVERIFY(writeProfileFile(m_data, ann()).value);
        QVERIFY(setfacl(u"u:nobody:rw"_s, path));
        const auto inodeOf = [](const QString& p) {
            struct stat info
            {};
            ::stat(QFile::encodeName(p).constData(), &info);
            return info.st_ino;
        };
        const auto before = inodeOf(path);
        UserProfile changed = ann();
        changed.school = u"Minami High"_s;
        QVERIFY(writeProfileFile(m_data, changed).value);
        QVERIFY(inodeOf(path) != before); // replaced, not rewritten
        QVERIFY2(getfacl(path).contains(u"user:nobody:rw-"_s), qPrintable(getfacl(path)));
        QCOMPARE(readProfileFile(path).value->school, u"Minami High"_s);
    }

    // A learner who may write the profile but not the Data folder still saves it, in place.
    void profileSaveFallsBackToWritingInPlace()
    {
        const QString path = profileFilePath(m_data, u"Ann_Lee"_s);
        QVERIFY(writeProfileFile(m_data, ann()).value);
        for (const QString& folder : {m_dir->path(), m_root, m_data})
            QVERIFY(
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther));
        // The learner's own profile: in a tree of several accounts nobody writes another's.
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        if (::geteuid() != 0)
            QVERIFY(QFile::setPermissions(m_data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        UserProfile changed = ann();
        changed.grade = u"2"_s;
        QVERIFY(asUnprivileged([&] { return writeProfileFile(m_data, changed).value; }));
        QCOMPARE(readProfileFile(path).value->grade, u"2"_s);
        QVERIFY(asUnprivileged([&] {
            const TreeFile file = TreeFile::replace(DataTree(m_root), u"Data/Ann_Lee.ini"_s, "x");
            return file.isOpen() && file.wroteInPlace();
        }));
        // Where neither the folder nor the file may be written, the save fails as before.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        QVERIFY(!asUnprivileged([&] { return writeProfileFile(m_data, changed).value; }));
        QFile::setPermissions(m_data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_root;
    QString m_data;
    QString m_outside;
};

QTEST_GUILESS_MAIN(TreeFileTest)
#include "tst_treefile.moc"
