#include "core/platform/DataTree.h"
#include "core/platform/TreeFile.h"
#include "support/AclProbe.h"
#include "support/OtherAccount.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDataTree : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("TESSEL_PUBLIC_DOCUMENTS"); }

    void overrideWins()
    {
        qputenv("TESSEL_PUBLIC_DOCUMENTS", "/tmp/somewhere//public");
        QCOMPARE(commonDocumentsFolder(u"/nonexistent/"_s), u"/tmp/somewhere/public/"_s);
    }

    void machineRootChoice_data()
    {
        QTest::addColumn<bool>("rootExists");
        QTest::addColumn<bool>("companyExists");
        QTest::addColumn<bool>("machineWide");
        QTest::addRow("company folder can be made") << true << false << true;
        QTest::addRow("company folder exists") << true << true << true;
        QTest::addRow("no machine root") << false << false << false;
    }

    void machineRootChoice()
    {
        QFETCH(bool, rootExists);
        QFETCH(bool, companyExists);
        QFETCH(bool, machineWide);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(u"srv"_s) + u'/';
        if (rootExists)
            QVERIFY(QDir().mkdir(root));
        if (companyExists)
            QVERIFY(QDir().mkdir(root + u"Tessel"_s));

        const QString chosen = commonDocumentsFolder(root);
        const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/';
        QCOMPARE(chosen, machineWide ? root : userData);
        // Choosing the folder makes nothing; the tree is made (and granted) at the start.
        QCOMPARE(QFileInfo::exists(root + u"Tessel"_s), companyExists);
    }

    // A machine-wide first start: the company folder is made by ensureDataFolders, so it is the
    // one that gets the Users entry.
    void firstMachineWideStartGrantsCompanyFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString company = commonDocumentsFolder(root) + u"Tessel/"_s;
        QCOMPARE(company, root + u"Tessel/"_s);

        const EnsureFoldersResult made = ensureDataFolders(company);
        QVERIFY(made.companyFolderCreated);
        QVERIFY(made.dictionaryFolderCreated);
        QVERIFY(QFileInfo(company + u"Lexfolio/Data"_s).isDir());
        if (const std::optional<bool> granted = usersMayWrite(company))
            QVERIFY(*granted);

        const EnsureFoldersResult again = ensureDataFolders(company);
        QVERIFY(!again.companyFolderCreated);
        QVERIFY(!again.dictionaryFolderCreated);
    }

    // Another account of the machine swaps the tree's root for a link into the victim's own
    // folder, or makes it itself: nothing is made there and nothing is written through it.
    void foreignDataRootIsRefused_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addRow("DataRoot is a link") << true;
        QTest::addRow("DataRoot belongs to another account") << false;
    }

    void foreignDataRootIsRefused()
    {
        QFETCH(bool, link);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString company = root + u"Tessel/"_s;
        const QString victim = root + u"private/"_s;
        QVERIFY(QDir().mkpath(company) && QDir().mkpath(victim));
        if (link) {
            QVERIFY(QFile::link(victim, company + u"Lexfolio"_s));
        } else {
            QString reason;
            const std::optional<OtherAccount> other = OtherAccount::find(&reason);
            if (!other)
                QSKIP(qPrintable(reason));
            QVERIFY(QDir().mkdir(company + u"Lexfolio"_s));
            QCOMPARE(::chown(QFile::encodeName(company + u"Lexfolio"_s).constData(), other->uid, other->gid), 0);
        }

        const EnsureFoldersResult made = ensureDataFolders(company);
        QCOMPARE(made.refusedFolder, company + u"Lexfolio/"_s);
        QVERIFY(!made.dictionaryFolderCreated);
        QVERIFY(QDir(victim).isEmpty());
        QVERIFY(!refusedTreeMessage(made.refusedFolder).isEmpty());
        // Every write into the tree refuses it too, whoever made the folders meanwhile.
        if (!link)
            QVERIFY(QDir().mkpath(company + u"Lexfolio/Data"_s));
        const TreeFile file = TreeFile::openForWrite(
            DataTree(company + u"Lexfolio/"_s), u"Data/Ann/x.dat"_s, TreeFile::Mode::Append);
        QVERIFY(!file.isOpen());
        QCOMPARE(file.error(), link ? ELOOP : EPERM);
        QVERIFY(QDir(victim).isEmpty());
        // As the machine's tree it is not chosen, and the start says why.
        QCOMPARE(
            commonDocumentsFolder(root), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/');
        QVERIFY(machineTreeNotice(root).contains(company + u"Lexfolio/"_s));
    }

    // An account outside the shared tree's group is told at the start which folder and which
    // group, and goes on with its own tree; a member of the group hears nothing.
    void accountOutsideTheGroupIsTold()
    {
        QString reason;
        const std::optional<OtherAccount> other = OtherAccount::find(&reason);
        if (!other)
            QSKIP(qPrintable(reason));
        QTemporaryDir dir(u"/tmp/lexfolio-tree-XXXXXX"_s);
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString company = root + u"Tessel/"_s;
        QVERIFY(QDir().mkpath(company + u"Lexfolio/Data"_s));
        // As the package leaves it: root's, group-writable for a group the other account is not in.
        const gid_t group = 100;
        for (const QString& folder : {root, company, company + u"Lexfolio/"_s, company + u"Lexfolio/Data/"_s}) {
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 0, group), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), folder == root ? 0755 : 02775), 0);
        }
        QVERIFY(machineTreeNotice(root).isEmpty());
        QCOMPARE(commonDocumentsFolder(root), root);

        const QString problem = runAs(*other, [&]() -> QString {
            if (commonDocumentsFolder(root) == root)
                return u"the shared tree was chosen"_s;
            const QString notice = machineTreeNotice(root);
            if (!notice.contains(company + u"Lexfolio/"_s) || !notice.contains(u"users"_s)
                || !notice.contains(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)))
                return u"notice: "_s + notice;
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestDataTree)
#include "tst_datatree.moc"
