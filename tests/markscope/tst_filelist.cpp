/*
 * Tests the list of record files in CDlgFile and the deletion behind it. The dialog tests fill a
 * temporary folder, open the dialog on it, tick rows with check() and click the delete button,
 * while ScriptedMessages answers the question and records what was asked. They then compare
 * rowNames() with the files left on disk. The last tests call deleteTestDataFile() directly with
 * names and links that lead out of the learner's folder, and check that it refuses and that the
 * file outside remains.
 */
#include "core/platform/TreeFile.h"
#include "core/viewer/ViewerLoad.h"
#include "gui/DialogForm.h"
#include "gui/ScriptedDialogService.h"
#include "Markscope/CDlgFile.h"
#include "Markscope/TestDataFiles.h"
#include "support/Files.h"
#include "support/RecordBytes.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace markscope;

namespace {

QStringList rowNames(const CDlgFile& dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i)
        names.append(dialog.list()->topLevelItem(i)->text(0));
    return names;
}

// The row must exist, since topLevelItem() returns nullptr beyond the end.
void check(CDlgFile& dialog, int row)
{
    dialog.list()->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

} // namespace

class FileListTest final : public QObject
{
    Q_OBJECT

private slots:
    void groupedSizes_data();
    void groupedSizes();
    void rowsJudgeEachFile();
    void deletesTheCheckedRowsAfterAsking();
    void nothingCheckedOrNoAnswerDeletesNothing();
    void fileThatStaysIsListedAgain();
    void neverDeletesOutsideTheFolder();
    void deletionRefusesLinks_data();
    void deletionRefusesLinks();
};

// Commas start with the fourth digit: 999 stays whole and 1000 becomes 1,000. A minus sign stays
// in front of the grouped digits.
void FileListTest::groupedSizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::addRow("short") << qint64(999) << u"999"_s;
    QTest::addRow("four digits") << qint64(1000) << u"1,000"_s;
    QTest::addRow("seven digits") << qint64(1234567) << u"1,234,567"_s;
    QTest::addRow("twelve digits") << qint64(123456789012) << u"123,456,789,012"_s;
    QTest::addRow("zero") << qint64(0) << u"0"_s;
    QTest::addRow("negative") << qint64(-1234) << u"-1,234"_s;
}

void FileListTest::groupedSizes()
{
    QFETCH(qint64, size);
    QTEST(groupedSize(size), "text");
}

void FileListTest::rowsJudgeEachFile()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_s;
    const QByteArray start = markerBytes(1000);
    const QByteArray answer = recordBytes(1005, 7, 1, 2);
    const QByteArray end = markerBytes(1010);
    const QByteArray block = start + answer + answer + end; // 64 bytes
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(u"zero.dat"_s, {});
    // 64 + 36 = 100 bytes: a whole block, two more records and 4 bytes of a third, so the file
    // ends inside a record.
    write(u"hundred.dat"_s, block + block.first(36));
    write(u"a16.dat"_s, start); // a block torn after its start marker: nothing to show
    write(u"b32.dat"_s, start + answer); // torn after its first answer: shown up to it
    write(u"big.dat"_s, block.repeated(64)); // 4,096 bytes
    write(u"other.txt"_s, block);
    // The suffix counts in capitals too, while other.txt and the directory folder.dat get no row.
    write(u"Upper.DAT"_s, block);
    write(u"noStart.dat"_s, answer + block); // does not begin with a block
    write(u"Same.DAT"_s, block);
    // This needs a file system that tells the two names apart. The bytes equal those of Same.DAT,
    // yet this row is judged 異常, since only the first of the two is shown by the view.
    write(u"Same.dat"_s, block); // a second file of the dictionary "Same"
    QVERIFY(QDir().mkpath(folder + u"folder.dat"_s));

    CDlgFile dialog(folder);
    dialog.show();
    QTreeWidget* list = dialog.list();
    QStringList headers;
    for (int i = 0; i < list->columnCount(); ++i)
        headers.append(list->headerItem()->text(i));
    QCOMPARE(headers, (QStringList{u"ファイル名"_s, u"更新日時"_s, u"サイズ(byte)"_s, u"判断"_s}));
    // Capitals sort before small letters, so Same and Upper precede a16.
    const QStringList names = {u"Same.DAT"_s, u"Same.dat"_s, u"Upper.DAT"_s, u"a16.dat"_s, u"b32.dat"_s, u"big.dat"_s,
        u"hundred.dat"_s, u"noStart.dat"_s, u"zero.dat"_s};
    QCOMPARE(rowNames(dialog), names);
    QStringList judged, sizes, sound;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        judged.append(list->topLevelItem(i)->text(3));
        sizes.append(list->topLevelItem(i)->text(2));
        if (list->topLevelItem(i)->text(3) == u"正常"_s)
            sound.append(names.at(i));
        QCOMPARE(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    QCOMPARE(judged, (QStringList{u"正常"_s, u"異常"_s, u"正常"_s, u"異常"_s, u"正常"_s, u"正常"_s, u"異常"_s,
                         u"異常"_s, u"異常"_s}));
    QCOMPARE(sizes, (QStringList{u"64"_s, u"64"_s, u"64"_s, u"16"_s, u"32"_s, u"4,096"_s, u"100"_s, u"80"_s, u"0"_s}));
    const QDateTime written = QFileInfo(folder + u"a16.dat"_s).lastModified().toLocalTime();
    QCOMPARE(list->topLevelItem(3)->text(1), written.toString(u"yyyy/MM/dd HH:mm:ss"_s));

    // Sound is exactly what the view shows, block after block in the rows' order.
    QStringList shown;
    for (const ViewerFileRange& f : loadViewerResults(folder, folder).value.files)
        shown.append(f.fileName);
    QCOMPARE(shown, sound);
}

void FileListTest::deletesTheCheckedRowsAfterAsking()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_s;
    for (const QString& name : {u"a.dat"_s, u"b.dat"_s, u"c.dat"_s, u"d.dat"_s})
        QVERIFY(writeFile(folder + name, QByteArray(16, '0')));
    ScriptedMessages messages;
    CDlgFile dialog(folder);
    dialog.show();
    // Two neighbouring rows: if removing the first shifted the index of the second, c.dat would be
    // left behind.
    check(dialog, 1);
    check(dialog, 2);
    // No answer is queued and the deletion goes ahead, so the scripted box says Yes to this
    // question unless told otherwise.
    findControl<QPushButton>(dialog, CDlgFile::kDeleteId)->click();
    QCOMPARE(messages.texts(), QStringList{u"削除してもよろしいですか？"_s});
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Warning});
    QCOMPARE(messages.shown().first().buttons, MessageButtons::YesNo);
    QCOMPARE(rowNames(dialog), (QStringList{u"a.dat"_s, u"d.dat"_s}));
    QCOMPARE(dialog.files().size(), 2);
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"a.dat"_s, u"d.dat"_s}));
}

void FileListTest::nothingCheckedOrNoAnswerDeletesNothing()
{
    ScriptedMessages messages;
    {
        // A learner folder that does not exist: an empty list, and nothing checked.
        CDlgFile dialog(u"/nonexistent/learner/"_s);
        dialog.show();
        QCOMPARE(dialog.list()->topLevelItemCount(), 0);
        findControl<QPushButton>(dialog, CDlgFile::kDeleteId)->click();
        QCOMPARE(messages.texts(), QStringList{u"チェックが付いていません。"_s});
        QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Information});
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_s;
    QVERIFY(writeFile(folder + u"a.dat"_s, QByteArray(16, '0')));
    messages.clear();
    messages.answerNext(MessageAnswer::No);
    CDlgFile dialog(folder);
    dialog.show();
    check(dialog, 0);
    findControl<QPushButton>(dialog, CDlgFile::kDeleteId)->click();
    QCOMPARE(messages.texts(), QStringList{u"削除してもよろしいですか？"_s});
    QCOMPARE(rowNames(dialog), QStringList{u"a.dat"_s});
    QVERIFY(QFile::exists(folder + u"a.dat"_s));
}

void FileListTest::fileThatStaysIsListedAgain()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_s;
    QVERIFY(writeFile(folder + u"kept.dat"_s, QByteArray(16, '0')));
    // An immutable file resists deletion even by root; a read-only folder only others.
    const bool immutable = QProcess::execute(u"chattr"_s, {u"+i"_s, folder + u"kept.dat"_s}) == 0;
    // execute() returns 0 only if chattr ran and succeeded. Otherwise the folder is made
    // read-only, because removing a file needs write permission on its folder, not on the file.
    // Root is not bound by that permission, so the test is skipped there.
    if (!immutable) {
        if (geteuid() == 0)
            QSKIP("no way to make an undeletable file here");
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ScriptedMessages messages;
    {
        CDlgFile dialog(folder);
        dialog.show();
        check(dialog, 0);
        findControl<QPushButton>(dialog, CDlgFile::kDeleteId)->click();
        // The row goes although the file could not be removed, and no second message follows the
        // question. Only a new dialog, which reads the folder again, shows the file.
        QCOMPARE(dialog.list()->topLevelItemCount(), 0);
    }
    QCOMPARE(messages.texts(), QStringList{u"削除してもよろしいですか？"_s});
    CDlgFile again(folder);
    again.show();
    QCOMPARE(rowNames(again), QStringList{u"kept.dat"_s});
    // Undone before dir goes out of scope, because QTemporaryDir removes its folder in its
    // destructor and would meet the same obstacle.
    if (immutable)
        QProcess::execute(u"chattr"_s, {u"-i"_s, folder + u"kept.dat"_s});
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void FileListTest::neverDeletesOutsideTheFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/learner/"_s;
    QVERIFY(QDir().mkpath(folder + u"sub.dat"_s));
    QVERIFY(writeFile(dir.path() + u"/outside.dat"_s, QByteArray(16, '0')));
    QVERIFY(writeFile(folder + u"inside.dat"_s, QByteArray(16, '0')));
    // The names include a way up, a directory, dot names, an absolute path and a name without a
    // file. outside.dat really exists, so a call that followed the path to it could delete it.
    for (const QString& name :
        {u"../outside.dat"_s, u"sub.dat"_s, u""_s, u"."_s, u".."_s, dir.path() + u"/outside.dat"_s, u"missing.dat"_s})
        QVERIFY2(!deleteTestDataFile(folder, name), qPrintable(name));
    QVERIFY(!deleteTestDataFile(QString(), u"inside.dat"_s));
    QVERIFY(QFile::exists(dir.path() + u"/outside.dat"_s));
    QVERIFY(QFileInfo(folder + u"sub.dat"_s).isDir());
    // A plain name in the folder is deleted, so the refusals above do not come from a function
    // that refuses everything.
    QVERIFY(deleteTestDataFile(folder, u"inside.dat"_s));
    QVERIFY(!QFile::exists(folder + u"inside.dat"_s));
}

// QTest finds the slots through the class's meta-object, so the two members defined below this
// line run as well.
QTEST_MAIN(FileListTest)
// A record file that is a link, or a learner's folder that is a link out of the tree, planted
// before the deletion or between the walk and the removal: refused, and nothing outside is touched.
void FileListTest::deletionRefusesLinks_data()
{
    QTest::addColumn<bool>("atName");
    QTest::addColumn<bool>("late");
    // Gives four rows: each kind of link, planted once before the call and once during it.
    for (const bool late : {false, true}) {
        QTest::addRow("record file link%s", late ? ", planted during the deletion" : "") << true << late;
        QTest::addRow("learner folder link%s", late ? ", planted during the deletion" : "") << false << late;
    }
}

void FileListTest::deletionRefusesLinks()
{
    QFETCH(bool, atName);
    QFETCH(bool, late);
    QTemporaryDir dir;
    const QString learner = dir.path() + u"/Data/Taro"_s;
    const QString outside = dir.path() + u"/home"_s;
    QVERIFY(QDir().mkpath(learner));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + u"/dict.dat"_s, QByteArray(16, '0')));
    QVERIFY(writeFile(learner + u"/dict.dat"_s, QByteArray(16, '0')));
    // Swaps the record file or the learner's folder for a link to its counterpart under outside.
    // That folder holds a dict.dat of its own, so the old path still leads to a file that could be
    // deleted.
    const auto plant = [&] {
        if (atName) {
            QVERIFY(QFile::remove(learner + u"/dict.dat"_s));
            QVERIFY(QFile::link(outside + u"/dict.dat"_s, learner + u"/dict.dat"_s));
        } else {
            QVERIFY(QDir(learner).removeRecursively());
            QVERIFY(QFile::link(outside, learner));
        }
    };
    if (late) {
        const QString component = atName ? u"dict.dat"_s : u"Taro"_s;
        // When the name about to be opened is the wanted one, the hook swaps in the link and then
        // removes itself, so the swap happens once. component is captured by value because it goes
        // out of scope before the deletion runs; plant lives until the end of the function.
        TreeFile::setBeforeOpenHookForTesting([&plant, component](const QString& opened) {
            if (opened == component) {
                plant();
                TreeFile::setBeforeOpenHookForTesting({});
            }
        });
    } else {
        plant();
    }
    QVERIFY(!deleteTestDataFile(learner + u'/', u"dict.dat"_s));
    // The hook outlasts this function unless it is cleared, and it refers to the local plant.
    TreeFile::setBeforeOpenHookForTesting({});
    // size() is 0 for a missing file, so 16 shows that the file is still there with its full
    // length.
    QCOMPARE(QFileInfo(outside + u"/dict.dat"_s).size(), 16);
    // Shows that the link was really planted and that the refused call left it in place.
    QVERIFY(QFileInfo(learner + u"/dict.dat"_s).isSymLink() || QFileInfo(learner).isSymLink());
}

#include "tst_filelist.moc"
