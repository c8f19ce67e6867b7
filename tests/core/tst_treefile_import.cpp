#include "core/platform/DataTree.h"
#include "core/platform/FileImport.h"
#include "core/platform/TreeFile.h"
#include "support/AclProbe.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kVictimText = "echo precious\n";

int modeOf(const QString& path)
{
    struct stat info
    {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

// The writes that bring files into the tree (dictionary import, wallpaper import, the bundled
// dictionaries of a first start) with links planted in their way.
class TreeFileImportTest : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    QString m_root; // the tree: Dictionary/, Pic/
    QString m_outside; // someone's home folder
    QString m_sources; // the user's downloads
    QString m_program; // the program's own Dictionary/

    QString victim() const { return m_outside + u".bashrc"_s; }
    QStringList outsideEntries() const
    {
        return QDir(m_outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path() + u"/Lexfolio/"_s;
        m_outside = m_dir->path() + u"/home/"_s;
        m_sources = m_dir->path() + u"/Downloads/"_s;
        m_program = m_dir->path() + u"/program/"_s;
        for (const QString& folder :
            {m_root + u"Dictionary"_s, m_root + u"Pic"_s, m_outside, m_sources, m_program + u"Dictionary"_s})
            QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(victim(), kVictimText));
        QVERIFY(QFile::setPermissions(victim(), QFile::ReadOwner | QFile::WriteOwner));
    }
    void cleanup()
    {
        TreeFile::setBeforeOpenHookForTesting({});
        m_dir.reset();
    }

    // A link at the target's name or a target folder that is a link out of the tree, planted before
    // the write or between the walk and the open of its component: nothing is written, named,
    // made read-only or granted outside the tree.
    void plantedLinksLeadNowhere_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("folder"); // below the tree
        QTest::addColumn<bool>("atName"); // the link is the target's name, else its folder
        QTest::addColumn<bool>("late");
        for (const bool late : {false, true}) {
            const char* when = late ? "planted during the write" : "planted before";
            for (const bool atName : {true, false}) {
                const char* where = atName ? "name" : "folder";
                QTest::addRow("dictionary import, %s link, %s", where, when)
                    << u"copy"_s << u"Dictionary"_s << atName << late;
                QTest::addRow("wallpaper import, %s link, %s", where, when) << u"move"_s << u"Pic"_s << atName << late;
                QTest::addRow("bundled dictionaries, %s link, %s", where, when)
                    << u"bundled"_s << u"Dictionary"_s << atName << late;
            }
        }
    }
    void plantedLinksLeadNowhere()
    {
        QFETCH(QString, operation);
        QFETCH(QString, folder);
        QFETCH(bool, atName);
        QFETCH(bool, late);
        const QString name = operation == u"move"_s ? u"Sea.jpg"_s : u"Animals.dic"_s;
        const QString source = (operation == u"bundled"_s ? m_program + u"Dictionary/"_s : m_sources) + name;
        QVERIFY(writeFile(source, "new bytes"));
        const QString treeFolder = m_root + folder;
        const QString target = treeFolder + u'/' + name;
        const auto plant = [&] {
            if (atName) {
                QVERIFY(QFile::link(victim(), target));
            } else {
                QVERIFY(QDir(treeFolder).removeRecursively());
                QVERIFY(QFile::link(m_outside.chopped(1), treeFolder));
            }
        };
        if (late) {
            const QString component = atName ? name : folder;
            TreeFile::setBeforeOpenHookForTesting([&plant, component](const QString& opened) {
                if (opened == component) {
                    plant();
                    TreeFile::setBeforeOpenHookForTesting({});
                }
            });
        } else {
            plant();
        }
        const QStringList outsideBefore = outsideEntries();

        const ImportRights rights{.readOnly = true, .grantUsers = true};
        bool wrote = false;
        if (operation == u"copy"_s) {
            const CopyResult result = copyFileNoReplace(source, target, rights).value;
            // A link at the name takes the name like any file; a linked folder is refused.
            QCOMPARE(result, atName ? CopyResult::TargetExists : CopyResult::Failed);
        } else if (operation == u"move"_s) {
            wrote = moveFileReplacing(source, target, rights).value;
            // A link at the name is itself replaced; a linked folder is refused.
            QCOMPARE(wrote, atName);
        } else {
            QCOMPARE(copyBundledDictionaries(m_program, treeFolder), 0);
        }

        QCOMPARE(fileBytes(victim()), kVictimText);
        QCOMPARE(modeOf(victim()), 0600);
        if (const std::optional<bool> granted = usersMayWrite(victim()))
            QVERIFY(!*granted);
        QCOMPARE(outsideEntries(), outsideBefore);
        if (wrote) {
            QVERIFY(!QFileInfo(target).isSymLink());
            QCOMPARE(fileBytes(target), QByteArray("new bytes"));
            QVERIFY(!(modeOf(target) & S_IWUSR));
            QVERIFY(!QFileInfo::exists(source));
        } else {
            QCOMPARE(fileBytes(source), QByteArray("new bytes"));
        }
        // No temporary file is left in the tree's folder either.
        if (atName)
            QCOMPARE(QDir(treeFolder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
    }

    // The folder grant of the import's retry walks the folder as the copies do.
    void folderGrantRefusesALinkedFolder()
    {
        const QString folder = m_root + u"Dictionary"_s;
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(m_outside.chopped(1), folder));
        QCOMPARE(grantFolderAccess(folder + u'/').value, 0);
        if (const std::optional<bool> granted = usersMayWrite(m_outside))
            QVERIFY(!*granted);
    }

    // What a first start and an import give the files they make, set on the descriptor.
    void rightsOnTheNewFile()
    {
        const QString bundled = m_program + u"Dictionary/Sample.dic"_s;
        QVERIFY(writeFile(bundled, "sample"));
        QVERIFY(QFile::setPermissions(bundled, QFile::ReadOwner));
        QVERIFY(writeFile(m_root + u"Dictionary/Kept.dic"_s, "kept"));
        QVERIFY(writeFile(m_program + u"Dictionary/Kept.dic"_s, "bundled"));
        QCOMPARE(copyBundledDictionaries(m_program, m_root + u"Dictionary/"_s), 1);
        QCOMPARE(modeOf(m_root + u"Dictionary/Sample.dic"_s), 0664);
        QCOMPARE(fileBytes(m_root + u"Dictionary/Sample.dic"_s), QByteArray("sample"));
        QCOMPARE(fileBytes(m_root + u"Dictionary/Kept.dic"_s), QByteArray("kept"));

        // An import keeps the source's bits, less the owner's write bit when asked.
        const QString source = m_sources + u"Birds.dic"_s;
        QVERIFY(writeFile(source, "birds"));
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(copyFileNoReplace(source, m_root + u"Dictionary/Birds.dic"_s, {.readOnly = true}).value,
            CopyResult::Copied);
        QCOMPARE(modeOf(m_root + u"Dictionary/Birds.dic"_s), 0440);
    }
};

QTEST_GUILESS_MAIN(TreeFileImportTest)
#include "tst_treefile_import.moc"
