/*
 * Tests how the viewer's document finds a learner, loads that learner's record files and reports
 * trouble. Apart from the refusal of document files, each case fills a ViewerTree with record
 * files, points a CMarkscopeDoc at it with setPathsForTesting and then loads through
 * OnNewDocument, reload or chooseLearner. OnNewDocument takes the learner from the last user name
 * in a settings store shared by the cases, so a case that starts that way sets or removes the name
 * first. Scripted objects catch messages and dialogs; a dialog's answer has to be queued before
 * the call that opens it.
 */
#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "gui/CDlgUserChoice.h"
#include "gui/DialogForm.h"
#include "gui/ScriptedDialogService.h"
#include "Markscope/CDlgFile.h"
#include "Markscope/CMarkscopeDoc.h"
#include "support/ScriptedMessages.h"
#include "support/ViewerTree.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace markscope;

namespace {

UserProfile learner(const QString& first, const QString& last, const QString& grade = {})
{
    UserProfile p;
    p.firstName = first;
    p.lastName = last;
    p.grade = grade;
    return p;
}

// A null key removes the entry, which is how a case asks for a start without a learner; an empty
// but non-null string would still be written. The sync pushes the change out of this QSettings
// object, so that the document's own look at the store finds it.
void setLastUserName(const QString& key)
{
    const std::unique_ptr<QSettings> opened = SettingsStore::studyProgram();
    QSettings& store = *opened;
    if (key.isNull())
        store.remove(u"User/LastUserName"_s);
    else
        writeLastUserName(store, key);
    store.sync();
}

// Keeps the order of results().files, so comparing the list checks the load order as well as the
// names.
QStringList dictionaries(const CMarkscopeDoc& doc)
{
    QStringList names;
    for (const ViewerFileRange& f : doc.results().files)
        names.append(f.dictionaryName);
    return names;
}

} // namespace

class ViewerDocumentTest final : public QObject
{
    Q_OBJECT

private slots:
    void startReadsTheLastLearnersRecords();
    void withoutLearnerTheDataFolderIsRead();
    void firstNameThatLeavesTheDataFolderReadsNothing();
    void choosingALearnerReloads();
    void neverWaitsForAStalledWriter();
    void documentFileIsRefused();
    void fileListShowsTheRecordFolder();
    void readingMessagesAreShownAsTheFilesLoad();
};

void ViewerDocumentTest::startReadsTheLastLearnersRecords()
{
    ViewerTree tree;
    tree.dictionary(u"Colours"_s, 5);
    // The stored profile is the one source of the grade checked below: the settings hold just the
    // key "Ann_Lee", first and last name joined by an underscore, while the record folder is named
    // by the first name alone.
    tree.profile(learner(u"Ann"_s, u"Lee"_s, u"2"_s));
    tree.records(u"Ann"_s, u"Colours"_s, ViewerTree::block(1000, {{1, true}, {2, false}}));
    tree.records(u"Ann"_s, u"Animals"_s, ViewerTree::block(5000, {{3, false}}));
    setLastUserName(u"Ann_Lee"_s);

    ScriptedMessages messages;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    // Attached before the load, so the count of 1 covers the whole start: two files read, one
    // redraw.
    QSignalSpy redraws(&doc, &CMarkscopeDoc::allViewsChanged);
    QVERIFY(doc.OnNewDocument());

    QCOMPARE(doc.learner().grade, u"2"_s);
    QCOMPARE(doc.recordFolder(), tree.paths().dataFolder + u"Ann/"_s);
    // Sorted by name, so blocks keep their places between starts.
    QCOMPARE(dictionaries(doc), (QStringList{u"Animals"_s, u"Colours"_s}));
    QCOMPARE(doc.recordFileCount(), 2);
    // Index 1 is Colours, since Animals sorts before it. Its first answer is for word 1 and sits
    // at firstRecord + 1, so the file's range opens with a record that is not an answer.
    QCOMPARE(doc.results().recordWordText(doc.results().files.at(1).firstRecord + 1), u"w1"_s);
    QCOMPARE(redraws.count(), 1);
    QVERIFY(messages.shown().isEmpty());
    setLastUserName({});
}

void ViewerDocumentTest::withoutLearnerTheDataFolderIsRead()
{
    ViewerTree tree;
    tree.records({}, u"Loose"_s, ViewerTree::block(1000, {{1, true}}));
    // A file in a learner's subfolder: reading the data folder must not descend into it, so just
    // Loose is expected.
    tree.records(u"Ann"_s, u"Colours"_s, ViewerTree::block(1000, {{1, true}}));
    setLastUserName({});

    ScriptedMessages messages;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    // A learner left over from before the start. OnNewDocument has to clear it when the store
    // names nobody, or the record folder would still be that of "old".
    doc.setLearner(learner(u"old"_s, u"x"_s));
    QVERIFY(doc.OnNewDocument());
    QCOMPARE(doc.learner().firstName, QString());
    QCOMPARE(doc.recordFolder(), tree.paths().dataFolder);
    QCOMPARE(dictionaries(doc), QStringList{u"Loose"_s});
    QVERIFY(messages.shown().isEmpty());
}

void ViewerDocumentTest::firstNameThatLeavesTheDataFolderReadsNothing()
{
    ViewerTree tree;
    // Record files one level up, in the tree's root, and in the Data folder itself.
    QFile outside(tree.paths().dataRoot + u"Stray.dat"_s);
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write(ViewerTree::block(1000, {{1, true}}));
    outside.close();
    tree.records({}, u"Loose"_s, ViewerTree::block(1000, {{1, true}}));

    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    // The name ".." leads to the tree's root, where Stray.dat lies; "a/.." and "." lead back to
    // the data folder itself, where Loose.dat lies. Both places hold a readable file, so a count
    // of 0 shows that the folder was refused and not merely found empty.
    for (const QString& first : {u".."_s, u"a/.."_s, u"."_s}) {
        doc.setLearner(learner(first, u"x"_s));
        doc.reload();
        QCOMPARE(doc.recordFolder(), QString());
        QCOMPARE(doc.recordFileCount(), 0);
    }
    // Qt takes an empty directory path as the working directory, so the file list must treat an
    // empty record folder as no folder at all.
    CDlgFile list(doc.recordFolder());
    list.show();
    QCOMPARE(list.files().size(), 0);
}

void ViewerDocumentTest::choosingALearnerReloads()
{
    ViewerTree tree;
    tree.profile(learner(u"Ann"_s, u"Lee"_s));
    tree.profile(learner(u"Bob"_s, u"Roe"_s, u"3"_s));
    tree.records(u"Ann"_s, u"A"_s, ViewerTree::block(1000, {{1, true}}));
    tree.records(u"Bob"_s, u"B1"_s, ViewerTree::block(1000, {{1, true}}));
    tree.records(u"Bob"_s, u"B2"_s, ViewerTree::block(1000, {{1, true}}));

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    doc.setLearner(learner(u"Ann"_s, u"Lee"_s));
    doc.reload();
    QCOMPARE(doc.recordFileCount(), 1);

    // OK without a checked row: the information message, and the same dialog again.
    dialogs.onNextDialog([](QDialog& d) {
        findControl<QPushButton>(d, TemplateDialog::kOkId)->click();
        return d.result();
    });
    // Queued answers are used up in order, one per dialog, so this one meets the dialog that comes
    // back after the message. Row 1 is Bob, as the grade "3" checked below confirms.
    dialogs.onNextDialog([](QDialog& d) {
        auto* list = findControl<QTreeWidget>(d, CDlgUserChoice::kViewerListId);
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        findControl<QPushButton>(d, TemplateDialog::kOkId)->click();
        return d.result();
    });
    // Attached after the first reload, so it counts redraws from chooseLearner alone: the refused
    // OK adds none, the accepted choice adds one.
    QSignalSpy redraws(&doc, &CMarkscopeDoc::allViewsChanged);
    doc.chooseLearner(nullptr);
    QCOMPARE(dialogs.dialogTitles(), (QStringList{u"ユーザー選択"_s, u"ユーザー選択"_s}));
    QCOMPARE(messages.texts(), QStringList{u"チェックが付いていません。"_s});
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Information});
    QCOMPARE(doc.learner().grade, u"3"_s);
    QCOMPARE(dictionaries(doc), (QStringList{u"B1"_s, u"B2"_s}));
    QCOMPARE(redraws.count(), 1);

    // Cancelled: the learner stays, the records are read again all the same.
    tree.records(u"Bob"_s, u"B3"_s, ViewerTree::block(1000, {{1, true}}));
    dialogs.onNextDialog([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    doc.chooseLearner(nullptr);
    QCOMPARE(doc.learner().firstName, u"Bob"_s);
    // B3 was written after the previous load, so three files can only come from a fresh read of
    // the folder.
    QCOMPARE(doc.recordFileCount(), 3);
    QCOMPARE(redraws.count(), 2);
    QCOMPARE(dialogs.unexpectedDialogs(), 0);
}

void ViewerDocumentTest::neverWaitsForAStalledWriter()
{
    if (QStandardPaths::findExecutable(u"flock"_s).isEmpty())
        QSKIP("flock (util-linux) is not installed");
    ViewerTree tree;
    tree.profile(learner(u"Ann"_s, u"Lee"_s));
    tree.records(u"Ann"_s, u"A"_s, ViewerTree::block(1000, {{1, true}}));
    // A study program stopped in its append: its exclusive lock held, half a block written.
    tree.records(u"Ann"_s, u"A"_s, ViewerTree::block(2000, {{2, false}, {3, true}}).first(32));
    const QString path = tree.paths().dataFolder + u"Ann/A.dat"_s;
    QProcess writer;
    // flock takes the lock before it runs its command, so the first output proves that the lock is
    // held. The sleep then keeps it far longer than the reloads should take.
    writer.start(u"flock"_s, {u"-x"_s, path, u"-c"_s, u"echo locked; sleep 60"_s});
    QVERIFY(writer.waitForReadyRead(10000));
    // A failing check returns from the test at once; the guard still ends the writer then, instead
    // of leaving it with the lock.
    const auto stop = qScopeGuard([&] {
        writer.kill();
        writer.waitForFinished();
    });

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    doc.setLearner(learner(u"Ann"_s, u"Lee"_s));
    doc.reload();
    // A reload that waited for the lock would come back only after the writer had ended, so a
    // writer still running shows that the reload did not wait.
    QCOMPARE(writer.state(), QProcess::Running);
    // The whole test, and the torn one up to its last answer that reached the disk.
    QCOMPARE(doc.results().testEntries.size(), 2);
    // The second block was made with two answers but cut to 32 bytes, which leaves one complete
    // answer to count.
    QCOMPARE(doc.results().testEntries.at(1).questions, 1);

    // The learner-choice reload reads it the same way.
    dialogs.onNextDialog([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    doc.chooseLearner(nullptr);
    QCOMPARE(writer.state(), QProcess::Running);
    QCOMPARE(doc.recordFileCount(), 1);
    QVERIFY(messages.shown().isEmpty());
}

// No paths or learner are needed: Serialize answers with a message and leaves the document without
// records.
void ViewerDocumentTest::documentFileIsRefused()
{
    ScriptedMessages messages;
    CMarkscopeDoc doc;
    doc.Serialize();
    QCOMPARE(messages.texts(), QStringList{u"現在は未対応です。"_s});
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Information});
    QCOMPARE(doc.recordFileCount(), 0);
}

void ViewerDocumentTest::fileListShowsTheRecordFolder()
{
    ViewerTree tree;
    tree.records(u"Ann"_s, u"A"_s, ViewerTree::block(1000, {{1, true}}));
    ScriptedDialogService dialogs;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    doc.setLearner(learner(u"Ann"_s, u"Lee"_s));
    doc.reload();
    QStringList rows;
    // Runs while the dialog is open and copies the row texts out, so the checks can follow once
    // showFileList has returned. Returning Accepted ends the dialog without a click.
    dialogs.onNextDialog([&](QDialog& d) {
        auto* list = findControl<QTreeWidget>(d, CDlgFile::kListId);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0));
        return int(QDialog::Accepted);
    });
    doc.showFileList(nullptr);
    QCOMPARE(dialogs.dialogTitles(), QStringList{u"テストデータのファイル"_s});
    QCOMPARE(rows, QStringList{u"A.dat"_s});
}

void ViewerDocumentTest::readingMessagesAreShownAsTheFilesLoad()
{
    ViewerTree tree;
    tree.dictionary(u"B"_s, 3);
    tree.records({}, u"A"_s, ViewerTree::block(1000, {{1, true}}));
    tree.records({}, u"B"_s, ViewerTree::block(1000, {{1, true}}));
    tree.records({}, u"C"_s, ViewerTree::block(1000, {{1, false}}));
    // Two dictionaries without body: each is named damaged once, as its file is read.
    for (const QString& name : {u"A"_s, u"C"_s}) {
        QFile f(tree.paths().dictionaryFolder + name + u".dic"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Filler in place of a dictionary, so A and C are damaged while B between them is sound.
        // The two messages therefore show that loading goes on after the first damaged file.
        QCOMPARE(f.write(QByteArray(384, 'x')), 384);
    }
    setLastUserName({});

    ScriptedMessages messages;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    QVERIFY(doc.OnNewDocument());
    QCOMPARE(messages.texts(), QStringList(2, u"データが壊れています。"_s));
    QCOMPARE(messages.icons(), QList<MessageIcon>(2, MessageIcon::Error));
    // A damaged dictionary does not cost the learner the records: all three files are listed, and
    // only the word text falls back to a placeholder for A, while B still finds its word.
    QCOMPARE(dictionaries(doc), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    QCOMPARE(doc.results().recordWordText(doc.results().files.at(0).firstRecord + 1), u"# No Word!"_s);
    QCOMPARE(doc.results().recordWordText(doc.results().files.at(1).firstRecord + 1), u"w1"_s);
}

// Makes a QApplication, which the dialogs need. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ViewerDocumentTest)
#include "tst_viewer_document.moc"
