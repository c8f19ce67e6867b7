/*
 * Runs the import of dictionaries and wallpapers into the study document's folders and checks the
 * tally, the messages and the bytes that end up on disk. A test usually writes sources into a
 * Downloads folder of the fixture, queues the answer of the file dialog, calls the document's
 * import and then compares both sides. The answer has to be queued first, because the import asks
 * for its files before it returns. Two tests call copyFileNoReplace and moveFileReplacing
 * directly, one works in Qt's own file dialog, and one starts from the main window's action.
 */
#include "core/authoring/DictionaryWriter.h"
#include "core/platform/FileImport.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "lexfolio/StudyFixture.h"
#include "support/AclProbe.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"
#include "support/TestWords.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;

namespace {

// Looks at the mode bit itself, which reads the same whoever runs the test, whereas an access
// check would let root write a read-only file. A path that stat cannot reach gives false as well,
// so a caller expecting false has to show by other means that the file exists, as the byte
// comparisons in the tests do.
bool ownerMayWrite(const QString& path)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & S_IWUSR);
}

// Files a failed or refused copy might leave in a folder.
QStringList leftovers(const QString& folder)
{
    // Both patterns begin with a dot, so without QDir::Hidden the list would be empty whatever lay
    // in the folder. A folder that no longer exists gives an empty list too, so the result says
    // nothing there.
    return QDir(folder).entryList({u".import-*"_s, u".lexfolio-*"_s}, QDir::Files | QDir::Hidden);
}

// %1 takes the files that succeeded and %2 those that failed. Chained arg calls fill the lowest
// marker first, so the order must stay .arg(succeeded).arg(failed).
const QString kSummary = u"成功数…%1，失敗数…%2"_s;

} // namespace

// One object serves all the tests, so the fixture sits in an optional that init fills and cleanup
// empties. The folder helpers dereference it and may be called only between those two.
class TestImport final : public QObject
{
    Q_OBJECT

    std::optional<StudyFixture<>> m_study;
    // Ends in a slash, because the tests append file names to it directly.
    QString m_sources;

    // Stops the whole run when the file cannot be written. QVERIFY is no choice here: it returns
    // without a value, which a function returning a QString does not allow.
    QString source(const QString& name, const QByteArray& bytes = "bytes")
    {
        const QString path = m_sources + name;
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Callers append a file name directly, so both folder paths have to end in a slash.
    QString dictionaryFolder() const { return m_study->doc->paths().dictionaryFolder; }
    QString wallpaperFolder() const { return m_study->doc->paths().wallpaperFolder; }

private slots:
    void initTestCase() { registerFontSubstitutes(); }

    // The order matters: m_sources is derived from the fixture's directory, so the fixture is
    // built first. The messages are cleared last, so that whatever was shown during the set-up
    // does not enter a test's comparison of the complete list.
    void init()
    {
        m_study.emplace();
        m_sources = m_study->dir.path() + u"/Downloads/"_s;
        QDir().mkpath(m_sources);
        m_study->messages.clear();
    }

    // Ends the document and its helpers with their test, also after the last one, when no further
    // init would replace them.
    void cleanup() { m_study.reset(); }

    // Several files at once, each by itself: a capital extension, a read-only source, a file of
    // another kind in between.
    void dictionariesOneByOne()
    {
        const QString a = source(u"Animals.dic"_s, "A-bytes");
        const QString notes = source(u"notes.txt"_s);
        // Built by writeDictionary and not by source, since the end of the test loads it by name,
        // which needs a real dictionary and not arbitrary bytes.
        const QString b = m_sources + u"BIRDS.DIC"_s;
        QCOMPARE(writeDictionary(b, u"鳥"_s, numberedWords(8, u"bird"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        const QByteArray birds = fileBytes(b);
        const QString c = source(u"cats.dic"_s, "C-bytes");
        // Not even the owner may write this source, yet it must be gone after the import. Removing
        // a file depends on the permissions of its folder, not on those of the file.
        QVERIFY(QFile::setPermissions(c, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        m_study->doc->dictionaryListChanged = false;
        m_study->dialogs->answerOpenFiles({a, notes, b, c});

        const auto tally = m_study->doc->importDictionaries();
        QVERIFY(tally);
        // Four files were answered: a, b and c arrive, and notes is refused for its extension.
        QCOMPARE(tally->succeeded, 3);
        QCOMPARE(tally->failed, 1);
        QCOMPARE(m_study->messages.texts(),
            (QStringList{u"辞書ファイル(*.dic)を選択してください。\r\n"_s + notes, kSummary.arg(3).arg(1)}));
        QCOMPARE(m_study->messages.icons(), (QList<MessageIcon>{MessageIcon::Warning, MessageIcon::Information}));

        // value(0) gives a default request if none was recorded, so the comparisons fail instead
        // of reading beyond the list. Binding it to a const reference keeps the returned object
        // alive to the end of the test.
        const FileDialogRequest& request = m_study->dialogs->fileRequests().value(0);
        QCOMPARE(request.caption, u"辞書データのセット"_s);
        QCOMPARE(request.filter, u"辞書 (*.dic)"_s);
        QCOMPARE(request.defaultSuffix, u"dic"_s);
        QCOMPARE(request.fileName, u".dic"_s);
        QVERIFY(request.multiple);

        // Whole copies, read-only, shared with Users; the sources have left their folder.
        const QString folder = dictionaryFolder();
        QCOMPARE(fileBytes(folder + u"Animals.dic"_s), QByteArray("A-bytes"));
        // The extension is written in small letters while the base name keeps its capitals:
        // BIRDS.DIC arrives as BIRDS.dic with unchanged bytes.
        QCOMPARE(fileBytes(folder + u"BIRDS.dic"_s), birds);
        QCOMPARE(fileBytes(folder + u"cats.dic"_s), QByteArray("C-bytes"));
        for (const QString& name : {u"Animals.dic"_s, u"BIRDS.dic"_s, u"cats.dic"_s}) {
            QVERIFY2(!ownerMayWrite(folder + name), qPrintable(name));
            if (const std::optional<bool> granted = usersMayWrite(folder + name))
                QVERIFY2(*granted, qPrintable(name));
        }
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(!QFileInfo::exists(b));
        QVERIFY(!QFileInfo::exists(c));
        // A refused file stays where it was; only sources that were copied leave their folder.
        QVERIFY(QFileInfo::exists(notes));
        QVERIFY(leftovers(folder).isEmpty());

        // The capital extension is written as the tree looks dictionaries up: listed and loadable.
        QVERIFY(m_study->doc->dictionaryListChanged);
        // No main window is open in this test to act on the flag, so the list is brought up to
        // date by hand before it is searched.
        m_study->doc->listDictionaries();
        QVERIFY(m_study->doc->dictionaryNames.contains(u"BIRDS"_s));
        QCOMPARE(m_study->doc->loadDictionaryByName(u"BIRDS"_s), CLexfolioDoc::LoadOutcome::Loaded);
        QCOMPARE(m_study->doc->dictionaryTitle, u"鳥"_s);
    }

    // A name already in the folder is refused and named; nothing is copied or deleted.
    void existingDictionaryKept()
    {
        // The two files share a name but not their bytes, so the last comparisons can tell a kept
        // target from an overwritten one and an untouched source from a moved one.
        QVERIFY(writeFile(dictionaryFolder() + u"Animals.dic"_s, "old"));
        const QString a = source(u"Animals.dic"_s, "new");
        m_study->dialogs->answerOpenFiles({a});
        const auto tally = m_study->doc->importDictionaries();
        QVERIFY(tally);
        QCOMPARE(tally->succeeded, 0);
        QCOMPARE(tally->failed, 1);
        QCOMPARE(m_study->messages.texts(),
            (QStringList{u"同じ名前の単語集が既に存在します。\n「Animals.dic」\nセットしませんでした。"_s,
                kSummary.arg(0).arg(1)}));
        QCOMPARE(m_study->messages.icons().value(0), MessageIcon::Warning);
        QCOMPARE(fileBytes(dictionaryFolder() + u"Animals.dic"_s), QByteArray("old"));
        QCOMPARE(fileBytes(a), QByteArray("new"));
    }

    // A copy that cannot be made is a failure without a message of its own; the source stays.
    void failedCopyKeepsSource_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("dictionary folder gone") << u"gone"_s;
        QTest::addRow("source is a folder") << u"folder"_s;
        // Must be refused, not waited on for a writer that never comes.
        QTest::addRow("source is a named pipe") << u"pipe"_s;
    }
    void failedCopyKeepsSource()
    {
        QFETCH(QString, kind);
        QString path = m_sources + u"Animals.dic"_s;
        if (kind == u"gone"_s) {
            path = source(u"Animals.dic"_s, "A");
            QVERIFY(QDir(dictionaryFolder()).removeRecursively());
        } else if (kind == u"folder"_s) {
            // The folder bears a dictionary's name, so the check of the extension lets it through
            // and the copy itself has to fail.
            QVERIFY(QDir().mkpath(path));
        } else {
            // Mode 0644 lets the owner read the pipe, so it is not a lack of permission that stops
            // the copy.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }
        m_study->dialogs->answerOpenFiles({path});
        const auto tally = m_study->doc->importDictionaries();
        QVERIFY(tally);
        QCOMPARE(tally->failed, 1);
        QCOMPARE(m_study->messages.texts(), QStringList{kSummary.arg(0).arg(1)});
        QVERIFY(QFileInfo::exists(path));
        // With the dictionary folder removed, leftovers would be empty in any case, so the
        // source's bytes are compared instead. The folder and the pipe have no bytes to compare,
        // and there the search for leftovers does tell something.
        if (kind == u"gone"_s)
            QCOMPARE(fileBytes(path), QByteArray("A"));
        else
            QVERIFY(leftovers(dictionaryFolder()).isEmpty());
        QVERIFY(!QFileInfo::exists(dictionaryFolder() + u"Animals.dic"_s));
    }

    // An empty answer stands for a cancelled dialog, and two are queued because each import asks
    // once. A cancelled import gives no tally at all, which differs from a tally of 0 and 0.
    void cancelledDialogSaysNothing()
    {
        m_study->dialogs->answerOpenFiles({});
        m_study->dialogs->answerOpenFiles({});
        QVERIFY(!m_study->doc->importDictionaries());
        QVERIFY(!m_study->doc->importWallpapers());
        QVERIFY(m_study->messages.shown().isEmpty());
        QCOMPARE(m_study->dialogs->fileRequests().size(), 2);
    }

    // Through Qt's own file dialog: names typed into its name field reach the import, also one
    // its filter hides, and the dialog opens in the home folder, then where the last import was.
    void typedNamesInTheRealDialog()
    {
        const QString a = source(u"A.dic"_s, "A-bytes");
        const QString bad = source(u"bad.txt"_s);
        const QString b = source(u"B.dic"_s, "B-bytes");
        // Without the scripted service the import opens a QFileDialog, which the timer below looks
        // for.
        m_study->dialogs.reset();
        QStringList folders;
        // Begins as an error and is cleared only in the last step of the handler. A dialog that
        // never came up, or a check that left the handler early, therefore ends in a failure
        // further down.
        QString problem = u"no file dialog"_s;
        // Acts once on the next file dialog that shows: notes its folder, then answer().
        const auto onNextFileDialog = [&](std::function<void(QFileDialog&)> answer) {
            // The import does not return while its dialog is open, so the test can reach the
            // dialog only from a timer that fires in the dialog's event loop. The handler must
            // therefore be set before the import is called.
            auto* poll = new QTimer(this);
            // poll and answer are captured by value, as this function has long returned when the
            // timer fires. What is captured by reference lives in the test function, which is
            // still waiting in the import.
            connect(poll, &QTimer::timeout, this, [&, poll, answer] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                poll->deleteLater();
                // Must stop before answer runs: the handler waits for the folder's listing, which
                // processes events, and a running timer would call it a second time.
                poll->stop();
                folders.append(dialog->directory().absolutePath());
                answer(*dialog);
            });
            poll->start(20);
        };
        const auto typeAndEnter = [](QFileDialog& dialog, const QString& text) {
            // The name field and the list are found by the object names they have inside Qt's own
            // dialog.
            auto* nameField = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
            nameField->clear();
            QTest::keyClicks(nameField, text);
            // What the completer offers is not taken.
            if (QCompleter* completer = nameField->completer(); completer && completer->popup())
                completer->popup()->hide();
            QTest::keyClick(nameField, Qt::Key_Return);
        };
        onNextFileDialog([&](QFileDialog& dialog) {
            // A failing QVERIFY or QTRY_COMPARE returns from the innermost function, here the
            // inner lambda. The lines after it still run and close the dialog; otherwise the
            // import would wait in it without end.
            [&] {
                QVERIFY(dialog.findChild<QLineEdit*>(u"fileNameEdit"_s));
                // The folder the dialog opened in has been noted already, so this change does not
                // disturb the comparison of folders at the end.
                dialog.setDirectory(m_sources);
                // The folder's listing comes from a thread: its files are in view before the
                // names are typed, as they would be for a person.
                auto* list = dialog.findChild<QListView*>(u"listView"_s);
                // Two rows and not three: the filter hides bad.txt, so the list holds A.dic and
                // B.dic.
                QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
                // Names in double quotes with spaces between them are read by the name field as
                // several files, so bad.txt is chosen although the list does not show it.
                typeAndEnter(dialog, u"\"A.dic\" \"bad.txt\" \"B.dic\""_s);
                problem.clear();
            }();
            if (dialog.isVisible()) {
                problem += u" (the dialog stayed open)"_s;
                dialog.reject();
            }
        });
        const auto tally = m_study->doc->importDictionaries();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(tally);
        QCOMPARE(tally->succeeded, 2);
        QCOMPARE(tally->failed, 1);
        QCOMPARE(m_study->messages.texts(),
            (QStringList{u"辞書ファイル(*.dic)を選択してください。\r\n"_s + bad, kSummary.arg(2).arg(1)}));
        QCOMPARE(fileBytes(dictionaryFolder() + u"A.dic"_s), QByteArray("A-bytes"));
        QCOMPARE(fileBytes(dictionaryFolder() + u"B.dic"_s), QByteArray("B-bytes"));
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(!QFileInfo::exists(b));

        // The next import opens where this one took its files from; Esc cancels it quietly.
        m_study->messages.clear();
        onNextFileDialog([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QVERIFY(!m_study->doc->importWallpapers());
        QVERIFY(m_study->messages.shown().isEmpty());
        // Each entry was noted as its dialog opened: home for the first import, the sources'
        // folder for the second. cleanPath removes the trailing slash of m_sources, as
        // absolutePath gives none.
        QCOMPARE(folders, (QStringList{QDir::homePath(), QDir::cleanPath(m_sources)}));
    }

    // Two imports racing for one name: exactly one wins, the file holds the winner's bytes
    // whole, and nothing else is left in the folder.
    void racingCopiesNeverOverwrite()
    {
        constexpr int kRacers = 6;
        std::vector<QString> sources;
        // Each source is 256 KiB of a single letter, from a for racer 0 to f for racer 5, so a
        // target mixed from two racers would equal none of them.
        for (int i = 0; i < kRacers; ++i)
            sources.push_back(source(u"racer%1.dic"_s.arg(i), QByteArray(256 * 1024, char('a' + i))));
        const QString target = dictionaryFolder() + u"Shared.dic"_s;
        for (int round = 0; round < 10; ++round) {
            // From the second round on the target exists and would turn every racer away. In the
            // first round there is nothing to remove, and the false that comes back does not
            // matter.
            QFile::remove(target);
            // The racers wait for this flag, so that the time it takes to start the threads does
            // not spread them out and their copies overlap.
            std::atomic<bool> go = false;
            // Filled with Failed, so a racer that stored no result is noticed below. Each thread
            // writes its own element and the vector does not grow meanwhile, so no lock is needed.
            std::vector<CopyResult> results(kRacers, CopyResult::Failed);
            std::vector<std::thread> racers;
            for (int i = 0; i < kRacers; ++i) {
                // i is captured by value, because the loop goes on changing its variable while the
                // first threads already run.
                racers.emplace_back([&, i] {
                    while (!go)
                        std::this_thread::yield();
                    results[static_cast<std::size_t>(i)] =
                        copyFileNoReplace(sources[static_cast<std::size_t>(i)], target).value;
                });
            }
            go = true;
            // All threads are joined before the results are read. The checks below may also leave
            // the function, and destroying a thread that was not joined would end the program.
            for (std::thread& t : racers)
                t.join();
            int winner = -1;
            for (int i = 0; i < kRacers; ++i) {
                const CopyResult r = results[static_cast<std::size_t>(i)];
                // Losing the race is a result of its own and not a failure. Copied marks a win,
                // and a second one fails because winner is then no longer -1.
                QVERIFY(r != CopyResult::Failed);
                if (r == CopyResult::Copied) {
                    QCOMPARE(winner, -1);
                    winner = i;
                }
            }
            QVERIFY(winner >= 0);
            QCOMPARE(fileBytes(target), fileBytes(sources[static_cast<std::size_t>(winner)]));
            QVERIFY(leftovers(dictionaryFolder()).isEmpty());
        }
    }

    // Wallpapers are moved: one of the same name is replaced without a question, a capital
    // extension is accepted, another kind is refused; every result is read-only.
    void wallpapersReplace()
    {
        const QString old = wallpaperFolder() + u"Sea.jpg"_s;
        QVERIFY(writeFile(old, "old sea"));
        // Imported wallpapers are left read-only, so a target in this state is the usual case, and
        // the replacement has to get past it.
        QVERIFY(setReadOnly(old, true));
        const QString sea = source(u"Sea.jpg"_s, "new sea");
        const QString png = source(u"Hill.png"_s);
        const QString sky = source(u"SKY.JPG"_s, "sky");
        // Cleared here so that the last check can show that a wallpaper import leaves the flag
        // alone, while a dictionary import sets it.
        m_study->doc->dictionaryListChanged = false;
        m_study->dialogs->answerOpenFiles({sea, png, sky});

        const auto tally = m_study->doc->importWallpapers();
        QVERIFY(tally);
        QCOMPARE(tally->succeeded, 2);
        QCOMPARE(tally->failed, 1);
        QCOMPARE(m_study->messages.texts(),
            (QStringList{u"壁紙ファイル(*.jpg)を選択してください。\r\n"_s + png, kSummary.arg(2).arg(1)}));
        const FileDialogRequest& request = m_study->dialogs->fileRequests().value(0);
        QCOMPARE(request.caption, u"壁紙データのセット"_s);
        QCOMPARE(request.filter, u"壁紙 (*.jpg)"_s);
        QCOMPARE(request.defaultSuffix, u"jpg"_s);
        QCOMPARE(request.fileName, u".jpg"_s);
        QVERIFY(request.multiple);

        QCOMPARE(fileBytes(old), QByteArray("new sea"));
        QCOMPARE(fileBytes(wallpaperFolder() + u"SKY.jpg"_s), QByteArray("sky"));
        QVERIFY(!ownerMayWrite(old));
        QVERIFY(!ownerMayWrite(wallpaperFolder() + u"SKY.jpg"_s));
        QVERIFY(!QFileInfo::exists(sea));
        QVERIFY(!QFileInfo::exists(sky));
        QVERIFY(QFileInfo::exists(png));
        QVERIFY(!m_study->doc->dictionaryListChanged);
    }

    // With the wallpaper folder removed the move has no place to write to. The source may go only
    // after its content has arrived, so here it has to keep its bytes.
    void failedWallpaperMoveKeepsSource()
    {
        const QString sea = source(u"Sea.jpg"_s, "sea");
        QVERIFY(QDir(wallpaperFolder()).removeRecursively());
        m_study->dialogs->answerOpenFiles({sea});
        const auto tally = m_study->doc->importWallpapers();
        QVERIFY(tally);
        QCOMPARE(tally->failed, 1);
        QCOMPARE(fileBytes(sea), QByteArray("sea"));
    }

    // Across file systems a move is a whole copy, then the source goes.
    void moveAcrossFileSystems()
    {
        QTemporaryDir other(u"/dev/shm/lexfolio-import-XXXXXX"_s);
        struct stat here
        {
        }, there{};
        // st_dev identifies the file system a path lies on. With equal numbers the move could be a
        // mere rename, which is not the case meant here, so the test is skipped and not counted as
        // passed.
        if (!other.isValid() || ::stat(QFile::encodeName(wallpaperFolder()).constData(), &here) != 0
            || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
            QSKIP("no second file system at /dev/shm");
        const QString from = other.path() + u"/Far.jpg"_s;
        const QByteArray bytes(300 * 1024, 'f');
        QVERIFY(writeFile(from, bytes));
        const QString to = wallpaperFolder() + u"Far.jpg"_s;
        QVERIFY(moveFileReplacing(from, to).value);
        QCOMPARE(fileBytes(to), bytes);
        QVERIFY(!QFileInfo::exists(from));
        QVERIFY(leftovers(wallpaperFolder()).isEmpty());
    }

    // Through the menu: the imported dictionary is offered in the choice box at once.
    void importedDictionaryInChoiceBox()
    {
        // Alpha is there before the window opens, so the end of the test can show that the refresh
        // adds Beta without dropping an older entry.
        QCOMPARE(writeDictionary(
                     dictionaryFolder() + u"Alpha.dic"_s, u"A"_s, numberedWords(8, u"a"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        // The window works on the fixture's document and therefore has to be gone before cleanup
        // destroys it, which the local owner ensures.
        const std::unique_ptr<CMainFrame> window = assembleMainWindow(*m_study->doc);
        CMainFrame& frame = *window;
        auto* view = qobject_cast<CLexfolioView*>(frame.view());
        QVERIFY(view);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The window first has to take in the list as it stands. Only then can a new entry in the
        // box be put down to the import.
        QTRY_VERIFY(!m_study->doc->dictionaryListChanged);
        auto* choice = view->control<QComboBox>(CLexfolioView::kDictionaryChoiceId);

        const QString beta = m_sources + u"Beta.dic"_s;
        QCOMPARE(writeDictionary(beta, u"B"_s, numberedWords(8, u"b"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        m_study->dialogs->answerOpenFiles({beta});
        // Brings the actions' states up to date before they are read; triggering a disabled action
        // would do nothing.
        frame.commands().updateAll();
        QAction* add = frame.commands().action(Cmd::kAddDictionary);
        QVERIFY(add->isEnabled());
        // The scripted dialog answers at once, so the import is over when trigger returns, and its
        // request and summary can be compared directly. The box follows later and is waited for;
        // findText gives -1 until the entry is there.
        add->trigger();
        QCOMPARE(m_study->dialogs->fileRequests().size(), 1);
        QCOMPARE(m_study->messages.texts().value(0), kSummary.arg(1).arg(0));
        QTRY_COMPARE(choice->findText(u"Beta"_s) >= 0, true);
        QVERIFY(choice->findText(u"Alpha"_s) >= 0);

        frame.commands().updateAll();
        QVERIFY(frame.commands().action(Cmd::kAddWallpaper)->isEnabled());
    }
};

// Provides the QApplication that the windows and the file dialog need. The moc file is included
// after the class because Q_OBJECT is used in a source file and the generated code needs the full
// definition.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
