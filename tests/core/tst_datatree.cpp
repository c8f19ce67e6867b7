#include "core/platform/DataTree.h"
#include "support/AclProbe.h"
#include "support/ScriptedMessages.h"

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
        const QString userData =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/';
        QCOMPARE(chosen, machineWide ? root : userData);
        // Choosing the folder makes nothing; the tree is made (and granted) at the start.
        QCOMPARE(QFileInfo::exists(root + u"Tessel"_s), companyExists);
    }

    // A machine-wide first start: the company folder is made by ensureDataFolders, so it is the
    // one that gets the Users entry.
    void firstMachineWideStartGrantsCompanyFolder()
    {
        ScriptedMessages messages;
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
};

QTEST_GUILESS_MAIN(TestDataTree)
#include "tst_datatree.moc"
