// The editor as a teacher uses it: open, edit, check, save, and the study program's loader
// loading the result; the save dialog as Qt shows it; refusals; the questions asked.

#include "EditorFixture.h"

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/VocabularyImport.h"
#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "Lexedit/LexeditCommands.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace lexedit;
namespace Cmd = LexeditCommands;

namespace {

// A table as lexdic build reads it: the header, then words w1..wN meaning m1..mN.
QByteArray csvTable(int words)
{
    QByteArray csv = DictionaryTable::columnNames().join(u',').toUtf8() + '\n';
    for (int i = 1; i <= words; ++i)
        csv += QByteArray::number(i) + ",w" + QByteArray::number(i) + ",,m" + QByteArray::number(i) + ",0,0,,0,,,,,0\n";
    return csv;
}

// Types name into the real save dialog's file name field and presses Enter.
ScriptedDialogService::Handler typeFileName(const QString& name, const QString& filter = {})
{
    return [name, filter](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        if (!filter.isEmpty())
            files->selectNameFilter(filter);
        auto* edit = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
        if (!edit)
            return int(QDialog::Rejected);
        edit->clear();
        EditorFixture::typeText(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        return dialog.result();
    };
}

} // namespace

class LexeditFlowTest final : public QObject
{
    Q_OBJECT

private slots:
    void openEditCheckSaveLoads();
    void newListPastedTitledSavedIsListed();
    void savesEncodedAndOpensItAgain();
    void opensOtherTrainersLists_data();
    void opensOtherTrainersLists();
    void damagedDictionaryIsNamedBeforeItIsRefused();
    void languageTextsChooseTheKvtmlLanguages();
    void refusesWhatTheLoaderRefuses_data();
    void refusesWhatTheLoaderRefuses();
    void asksBeforeReplacingAnotherDictionary();
    void asksAboutUnsavedChangesOnClosing();
    void refusesANumberColumnThatIsNoNumber();
    void warnsButSavesNumbersUsedTwice();
    void exportsATableThatReadsBack();
    void exportsToTheOtherTrainers_data();
    void exportsToTheOtherTrainers();
};

void LexeditFlowTest::openEditCheckSaveLoads()
{
    EditorFixture f;
    const QString table = f.writeFile(u"words.csv"_s, csvTable(8));
    QVERIFY(f.window->openPath(table));
    QCOMPARE(f.model().count(), 8);
    QCOMPARE(f.doc().title(), u"words"_s);
    QVERIFY(f.doc().filePath().isEmpty());

    // Edit in place through the view's model, as the cell editor commits; add a row and fill it.
    QAbstractItemModel* model = f.view().table()->model();
    QVERIFY(model->setData(model->index(0, WordTableModel::kWord), u"apple"_s));
    QVERIFY(model->setData(model->index(0, WordTableModel::kExample), u"I ^ate^ an apple.\nIt was red."_s));
    f.view().selectRows({7});
    QVERIFY(f.trigger(Cmd::kAddRow));
    QCOMPARE(f.model().count(), 9);
    QVERIFY(model->setData(model->index(8, WordTableModel::kWord), u"zebra"_s));
    QVERIFY(model->setData(model->index(8, WordTableModel::kMeaning), u"シマウマ"_s));
    auto* title = f.view().findChild<QLineEdit*>(u"titleEdit"_s);
    QVERIFY(title);
    title->clear();
    f.doc().changeTitle({});
    EditorFixture::typeText(title, u"果物と動物"_s);
    QCOMPARE(f.doc().title(), u"果物と動物"_s);
    QVERIFY(f.doc().isModified());

    // Check: nothing the study program would refuse.
    QVERIFY(f.trigger(Cmd::kCheck));
    QCOMPARE(f.messages.texts().value(0), u"問題は見つかりませんでした。学習プログラムはこの単語集を読み込めます。"_s);

    f.dialogs.onNextDialog(typeFileName(u"果物"_s));
    QVERIFY(f.trigger(Cmd::kSave));
    QCOMPARE(f.dialogs.unexpectedDialogs(), 0);
    const QString saved = f.paths.dictionaryFolder + u"果物.dic"_s;
    QVERIFY2(QFileInfo::exists(saved), qPrintable(f.messages.texts().join(u" | "_s)));
    QVERIFY(!f.doc().isModified());
    QCOMPARE(f.doc().filePath(), QFileInfo(saved).absoluteFilePath());

    WordList words;
    QString loadedTitle;
    QCOMPARE(EditorFixture::studyLoad(saved, words, loadedTitle), 0);
    QCOMPARE(loadedTitle, u"果物と動物"_s);
    QCOMPARE(words.count(), 9);
    QCOMPARE(words.at(1).word, u"apple"_s);
    QCOMPARE(words.at(1).example, u"I ^ate^ an apple.\r\nIt was red."_s);
    QCOMPARE(words.at(9).word, u"zebra"_s);
    QCOMPARE(words.at(9).meaning, u"シマウマ"_s);
    QCOMPARE(words.at(9).number, 9);

    // Saving again goes to the same file without a dialog or a question.
    QVERIFY(f.view().table()->model()->setData(model->index(1, WordTableModel::kMeaning), u"二"_s));
    f.messages.clear();
    QVERIFY(f.trigger(Cmd::kSave));
    QCOMPARE(f.dialogs.dialogTitles().size(), 1);
    QVERIFY(f.messages.texts().isEmpty());
    QCOMPARE(EditorFixture::studyLoad(saved, words, loadedTitle), 0);
    QCOMPARE(words.at(2).meaning, u"二"_s);
}

void LexeditFlowTest::newListPastedTitledSavedIsListed()
{
    // The teacher's whole road: a new list, two columns pasted, a title, saved under the offered
    // name; the study program's list of dictionaries then holds it.
    EditorFixture f;
    QVERIFY(f.trigger(Cmd::kNew));
    QString text;
    for (int i = 1; i <= 10; ++i)
        text += u"word%1\t意味%1\r\n"_s.arg(i);
    QMimeData data;
    data.setText(text);
    QVERIFY(f.view().pasteFrom(data));
    QCOMPARE(f.model().count(), 10);
    auto* title = f.view().findChild<QLineEdit*>(u"titleEdit"_s);
    EditorFixture::typeText(title, u"第1課"_s);
    // The dialog offers the title as name, in the tree's Dictionary/ folder: accept it as it is.
    const QString folder = QDir(f.paths.dictionaryFolder).canonicalPath();
    f.dialogs.onNextDialog([folder](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files || files->directory().canonicalPath() != folder)
            return int(QDialog::Rejected);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        box->button(QDialogButtonBox::Save)->click();
        return dialog.result();
    });
    QVERIFY(f.trigger(Cmd::kSave));
    QStringList names;
    listDictionaries(f.paths.dictionaryFolder, names);
    QVERIFY2(names.contains(u"第1課"_s), qPrintable(names.join(u", "_s)));
    WordList words;
    QString loadedTitle;
    QCOMPARE(EditorFixture::studyLoad(f.paths.dictionaryFolder + u"第1課.dic"_s, words, loadedTitle), 0);
    QCOMPARE(words.count(), 10);
    QCOMPARE(words.at(10).word, u"word10"_s);
    QCOMPARE(words.at(10).meaning, u"意味10"_s);
    QCOMPARE(words.at(10).number, 10);
}

void LexeditFlowTest::savesEncodedAndOpensItAgain()
{
    EditorFixture f;
    {
        CodexaLibrary library;
        if (!library.isLoaded())
            QSKIP("the decoding library is not beside the test");
    }
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(12))));
    f.dialogs.onNextDialog(typeFileName(u"secret"_s, QString::fromUtf16(LexeditWindow::kEncodedFilter)));
    QVERIFY(f.trigger(Cmd::kSaveAs));
    const QString saved = f.paths.dictionaryFolder + u"secret.dic"_s;
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(DicHeader::read(file.readAll()).encoded);
    QCOMPARE(f.doc().storage(), DictionaryStorage::Encoded);

    EditorFixture other;
    QVERIFY(other.window->openPath(saved));
    QCOMPARE(other.doc().storage(), DictionaryStorage::Encoded);
    QCOMPARE(other.model().count(), 12);
    QCOMPARE(other.model().entries().at(11).meaning, u"m12"_s);
}

void LexeditFlowTest::opensOtherTrainersLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstWord");
    QTest::addColumn<QString>("firstMeaning");
    QTest::addColumn<int>("count");

    QByteArray tsv = DictionaryTable::columnNames().join(u'\t').toUtf8() + '\n';
    tsv += "1\tcat\t\t猫\t0\t0\t\t0\t\t\tA cat.\\nTwo lines.\t\t0\n";
    QTest::addRow("tsv table") << u"list.tsv"_s << tsv << u"cat"_s << u"猫"_s << 1;
    QTest::addRow("kvtml 2") << u"list.kvtml"_s
                             << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">"
                                           "<information><title>Animals</title></information><identifiers>"
                                           "<identifier id=\"0\"><locale>en</locale></identifier>"
                                           "<identifier id=\"1\"><locale>ja</locale></identifier></identifiers>"
                                           "<entries><entry id=\"0\"><translation id=\"0\"><text>dog</text>"
                                           "</translation><translation id=\"1\"><text>犬</text></translation>"
                                           "</entry></entries></kvtml>")
                             << u"dog"_s << u"犬"_s << 1;
    QTest::addRow("anki text") << u"deck.txt"_s << QByteArray("#separator:tab\n#html:true\nbird\t<b>鳥</b>\nfish\t魚\n")
                               << u"bird"_s << u"鳥"_s << 2;
}

void LexeditFlowTest::opensOtherTrainersLists()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    EditorFixture f;
    QVERIFY2(f.window->openPath(f.writeFile(name, bytes)), qPrintable(f.messages.texts().join(u" | "_s)));
    QTEST(int(f.model().count()), "count");
    QTEST(f.model().entries().at(0).word, "firstWord");
    QTEST(f.model().entries().at(0).meaning, "firstMeaning");
    // Too few words to save: the problem list says so at once.
    QVERIFY(f.view().problemList()->count() > 0);
    QVERIFY(f.view().problemList()->item(0)->text().contains(u"8 件以上"_s));
}

void LexeditFlowTest::damagedDictionaryIsNamedBeforeItIsRefused()
{
    EditorFixture f;
    // A header without body: the loader's own message first, then the editor's.
    const QString path = f.writeFile(u"Broken.dic"_s, QByteArray("\xFF\xFE", 2) + QByteArray(382, 'x'));
    QVERIFY(!f.window->openPath(path));
    QCOMPARE(f.messages.texts(), (QStringList{u"データが壊れています。"_s,
                                     u"辞書を開けませんでした。ファイルが辞書ではないか、壊れています。\n%1"_s.arg(
                                         QDir::toNativeSeparators(path))}));
    QCOMPARE(f.messages.icons(), QList<MessageIcon>(2, MessageIcon::Error));
}

void LexeditFlowTest::languageTextsChooseTheKvtmlLanguages()
{
    EditorFixture f;
    const QString path = f.writeFile(u"three.kvtml"_s,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>"
        "<identifier id=\"0\"><locale>en</locale></identifier><identifier id=\"1\"><locale>de</locale></identifier>"
        "<identifier id=\"2\"><locale>ja</locale></identifier></identifiers><entries><entry id=\"0\">"
        "<translation id=\"0\"><text>dog</text></translation><translation id=\"1\"><text>Hund</text>"
        "</translation><translation id=\"2\"><text>犬</text></translation></entry></entries></kvtml>");
    // Without language texts: the first two languages.
    QVERIFY(f.window->openPath(path));
    QCOMPARE(f.model().entries().at(0).word, u"dog"_s);
    QCOMPARE(f.model().entries().at(0).meaning, u"Hund"_s);
    EditorFixture::typeText(f.view().findChild<QLineEdit*>(u"wordLanguageEdit"_s), u"de"_s);
    EditorFixture::typeText(f.view().findChild<QLineEdit*>(u"meaningLanguageEdit"_s), u"ja"_s);
    f.messages.answerNext(MessageAnswer::No); // the language texts count as a change
    QVERIFY(f.window->maySetAside());
    QVERIFY(f.window->openPath(path));
    QCOMPARE(f.model().entries().at(0).word, u"Hund"_s);
    QCOMPARE(f.model().entries().at(0).meaning, u"犬"_s);
}

void LexeditFlowTest::refusesWhatTheLoaderRefuses_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    QTest::addRow("seven words") << 7 << -1 << -1 << QString() << u"単語が 7 件しかありません"_s;
    QTest::addRow("empty word") << 9 << 3 << int(WordTableModel::kWord) << QString() << u"4 行目: 単語が空です"_s;
    QTest::addRow("empty meaning") << 9 << 5 << int(WordTableModel::kMeaning) << QString() << u"6 行目: 意味が空です"_s;
    QTest::addRow("tab in the example") << 9 << 2 << int(WordTableModel::kExample) << u"a\tb"_s
                                        << u"3 行目: 「例文」にタブ文字があります"_s;
    QTest::addRow("a meaning too long") << 9 << 8 << int(WordTableModel::kMeaning) << QString(1000, u'あ')
                                        << u"9 行目: 「意味」が長すぎます"_s;
}

void LexeditFlowTest::refusesWhatTheLoaderRefuses()
{
    QFETCH(int, words);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    EditorFixture f;
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(words))));
    if (row >= 0)
        QVERIFY(f.view().table()->model()->setData(f.view().table()->model()->index(row, column), text));
    // Hide the column, so that reaching the problem must show it again.
    if (column == WordTableModel::kExample)
        f.view().setColumnShown(column, false);

    QVERIFY(f.trigger(Cmd::kSaveAs));
    // No dialog: the teacher is told why before choosing a name, and nothing is written.
    QCOMPARE(f.dialogs.dialogTitles().size(), 0);
    QVERIFY(f.messages.texts().join(u'\n').contains(u"保存できません"_s));
    QCOMPARE(QDir(f.paths.dictionaryFolder).entryList({u"*.dic"_s}).size(), 0);
    QVERIFY(f.doc().isModified() || row < 0);

    // The problem is listed with its row; clicking it goes to the cell.
    QListWidget* list = f.view().problemList();
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(problem))
            item = list->item(i);
    QVERIFY2(item, qPrintable(problem));
    QVERIFY(item->text().startsWith(u"エラー"_s));
    emit list->itemClicked(item);
    if (row >= 0) {
        // The faulty cell is coloured in the table.
        QVERIFY(f.model().data(f.model().index(row, column), Qt::BackgroundRole).isValid());
        QVERIFY(!f.model().data(f.model().index(row == 0 ? 1 : 0, column), Qt::BackgroundRole).isValid());
        QCOMPARE(f.view().table()->currentIndex().row(), row);
        QCOMPARE(f.view().table()->currentIndex().column(), column);
        QVERIFY(!f.view().table()->isColumnHidden(column));
    }
    // The same list saved directly is refused too (Save to a file it already has).
    f.messages.clear();
    QCOMPARE(f.doc().saveDictionary(f.paths.dictionaryFolder + u"x.dic"_s, DictionaryStorage::Plain),
        CLexeditDoc::SaveResult::Refused);
    QVERIFY(!QFileInfo::exists(f.paths.dictionaryFolder + u"x.dic"_s));
}

void LexeditFlowTest::asksBeforeReplacingAnotherDictionary()
{
    EditorFixture f;
    const QString other = f.paths.dictionaryFolder + u"Other.dic"_s;
    const QByteArray before = "not touched";
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(8))));
    // "No": back to the dialog, which is cancelled; the other file stays as it was.
    f.messages.answerNext(MessageAnswer::No);
    f.dialogs.onNextDialog(typeFileName(u"Other"_s));
    f.dialogs.onNextDialog([](QDialog&) { return int(QDialog::Rejected); });
    QVERIFY(f.trigger(Cmd::kSaveAs));
    QCOMPARE(f.dialogs.dialogTitles().size(), 2);
    QVERIFY(f.messages.texts().value(0).contains(u"「Other.dic」はすでにあります。"_s));
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    QVERIFY(f.doc().filePath().isEmpty());

    // "Yes": replaced.
    f.messages.answerNext(MessageAnswer::Yes);
    f.dialogs.onNextDialog(typeFileName(u"Other"_s));
    QVERIFY(f.trigger(Cmd::kSaveAs));
    WordList words;
    QString title;
    QCOMPARE(EditorFixture::studyLoad(other, words, title), 0);
    QCOMPARE(words.count(), 8);
}

void LexeditFlowTest::asksAboutUnsavedChangesOnClosing()
{
    EditorFixture f;
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(8))));
    // Nothing changed: closes without a question.
    QVERIFY(f.window->frame().close());
    QVERIFY(f.messages.texts().isEmpty());
    f.window->frame().show();

    QVERIFY(f.view().table()->model()->setData(f.view().table()->model()->index(0, 1), u"x"_s));
    f.messages.answerNext(MessageAnswer::Cancel);
    QVERIFY(!f.window->frame().close());
    QVERIFY(f.window->frame().isVisible());
    QCOMPARE(f.messages.shown().value(0).buttons, MessageButtons::YesNoCancel);
    // A new list asks too; "No" throws the changes away.
    f.messages.answerNext(MessageAnswer::No);
    QVERIFY(f.trigger(Cmd::kNew));
    QCOMPARE(f.model().count(), 0);
    QVERIFY(!f.doc().isModified());
    QVERIFY(f.window->frame().close());
}

void LexeditFlowTest::refusesANumberColumnThatIsNoNumber()
{
    EditorFixture f;
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(8))));
    QAbstractItemModel* model = f.view().table()->model();
    QVERIFY(!model->setData(model->index(0, WordTableModel::kNumber), u"12a"_s));
    QCOMPARE(f.model().entries().at(0).number, 1);
    QVERIFY(f.messages.texts().value(0).contains(u"「番号」には数を入力してください。"_s));
    QVERIFY(!f.doc().isModified());
    QVERIFY(model->setData(model->index(0, WordTableModel::kNumber), u" 42 "_s));
    QCOMPARE(f.model().entries().at(0).number, 42);
}

void LexeditFlowTest::warnsButSavesNumbersUsedTwice()
{
    EditorFixture f;
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(8))));
    QAbstractItemModel* model = f.view().table()->model();
    QVERIFY(model->setData(model->index(5, WordTableModel::kNumber), u"2"_s));
    QVERIFY(f.trigger(Cmd::kCheck));
    QListWidget* list = f.view().problemList();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(),
        u"注意  6 行目: 番号 2 は 2 行目と同じです。テストの記録で二つの単語を区別できません。"_s);
    // Only a warning: the study program loads it, so it is saved.
    QCOMPARE(f.doc().saveDictionary(f.paths.dictionaryFolder + u"Twice.dic"_s, DictionaryStorage::Plain),
        CLexeditDoc::SaveResult::Saved);
    WordList words;
    QString title;
    QCOMPARE(EditorFixture::studyLoad(f.paths.dictionaryFolder + u"Twice.dic"_s, words, title), 0);
}

void LexeditFlowTest::exportsATableThatReadsBack()
{
    EditorFixture f;
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(9))));
    QAbstractItemModel* model = f.view().table()->model();
    QVERIFY(model->setData(model->index(0, WordTableModel::kExample), u"a, \"quoted\"\nline"_s));
    const QString out = f.dir.path() + u"/out.csv"_s;
    f.dialogs.onNextDialog(typeFileName(out));
    QVERIFY(f.trigger(Cmd::kExportTable));
    QList<TableRow> rows;
    const auto error = DictionaryTable::readFile(out, rows);
    QVERIFY2(!error, qPrintable(error ? error->toString(out) + f.messages.texts().join(u'|') : QString()));
    QCOMPARE(rows.size(), 9);
    QCOMPARE(rows.at(0).entry.example, u"a, \"quoted\"\r\nline"_s);
    QCOMPARE(rows.at(8).entry.meaning, u"m9"_s);
    // An export changes nothing of the list's own file.
    QVERIFY(f.doc().isModified());
}

void LexeditFlowTest::exportsToTheOtherTrainers_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A name typed without its extension takes the chosen format's.
    QTest::newRow("KVTML") << u"KVTML (Parley, KWordQuiz) (*.kvtml)"_s << u"out"_s << u"out.kvtml"_s;
    QTest::newRow("Anki") << u"Anki のテキスト (*.txt)"_s << u"notes"_s << u"notes.txt"_s;
}

void LexeditFlowTest::exportsToTheOtherTrainers()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    EditorFixture f;
    QVERIFY(f.window->openPath(f.writeFile(u"words.csv"_s, csvTable(9))));
    QAbstractItemModel* model = f.view().table()->model();
    QVERIFY(model->setData(model->index(0, WordTableModel::kExample), u"I ate it.\nIt was red."_s));
    QVERIFY(model->setData(model->index(0, WordTableModel::kExampleTranslation), u"食べた。"_s));
    f.dialogs.onNextDialog(typeFileName(f.dir.path() + u'/' + typed, filter));
    QVERIFY(f.trigger(Cmd::kExportTable));
    QFile file(f.dir.path() + u'/' + written);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();

    QList<TableRow> rows;
    if (written.endsWith(u".kvtml"_s)) {
        KvtmlDocument document;
        const auto error = importKvtml(bytes, {}, document);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
        QCOMPARE(document.title, f.doc().title());
        rows = document.rows;
    } else {
        const auto error = importAnkiText(bytes, {}, rows);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
    }
    QCOMPARE(rows.size(), 9);
    QCOMPARE(rows.at(0).entry.word, u"w1"_s);
    QCOMPARE(rows.at(0).entry.meaning, u"m1"_s);
    QVERIFY2(rows.at(0).entry.example.contains(u"It was red."_s), qPrintable(rows.at(0).entry.example));
    QCOMPARE(rows.at(0).entry.exampleTranslation, u"食べた。"_s);
    QCOMPARE(rows.at(8).entry.meaning, u"m9"_s);
}

QTEST_MAIN(LexeditFlowTest)
#include "tst_lexedit_flow.moc"
