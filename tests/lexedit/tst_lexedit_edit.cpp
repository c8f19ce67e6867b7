// Editing in the editor: rows pasted from a spreadsheet's clipboard in both of its forms, every
// kind of change undone and redone, find and replace.

#include "EditorFixture.h"

#include "Lexedit/LexeditCommands.h"
#include "Lexedit/SpreadsheetPaste.h"
#include "Lexedit/WordFind.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace lexedit;
namespace Cmd = LexeditCommands;

namespace {

// Each word as its record columns and the list's title: what a change must put back exactly.
QStringList snapshot(const EditorFixture& f)
{
    QStringList out{f.doc().title()};
    // Rows go in by position, so a move or a sort changes the snapshot even when no word does.
    for (const WordEntry& e : f.model().entries())
        out.append(recordColumns(e).join(u'|'));
    return out;
}

// Words are numbered from 1 to count, so row 3 holds word4 and 意味4. The tests rely on this offset
// of one between row and number.
QList<WordEntry> words(int count)
{
    QList<WordEntry> list;
    for (int i = 1; i <= count; ++i) {
        WordEntry e;
        e.number = i;
        e.word = u"word%1"_s.arg(i);
        e.wordKey = e.word;
        e.meaning = u"意味%1"_s.arg(i);
        list.append(e);
    }
    return list;
}

} // namespace

// Tests that need the window build a fixture of their own, so no rows, undo steps or messages pass
// from one to the next. Commands go through the window's actions, and the results are read from
// the model.
class LexeditEditTest final : public QObject
{
    Q_OBJECT

private slots:
    void pastesBothClipboardForms_data();
    void pastesBothClipboardForms();
    void pastesFromTheClipboard();
    void undoesEveryKindOfChange_data();
    void undoesEveryKindOfChange();
    void findsAndReplaces();
    void sortsByAColumn();
    void readsSpreadsheetHtml_data();
    void readsSpreadsheetHtml();
};

void LexeditEditTest::pastesBothClipboardForms_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("expected"); // word|meaning|example per row

    const QStringList twoColumns{u"dog|犬|"_s, u"cat|猫|"_s};
    QTest::addRow("text, two columns") << u"text/plain"_s << u"dog\t犬\r\ncat\t猫\r\n"_s << twoColumns;
    // The style text, the fragment comments and the line breaks between tags must not turn into
    // cells.
    QTest::addRow("html of Excel, two columns")
        << u"text/html"_s
        << u"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><style>td {mso-number-format:General;}"
           u"</style></head><body><table border=0 width=128><!--StartFragment--><tr height=19>\n"
           u"<td height=19 class=xl65 width=64>dog</td>\n<td class=xl65 width=64>犬</td></tr>\n"
           u"<tr height=19><td height=19>cat</td><td>猫</td></tr><!--EndFragment--></table></body></html>"_s
        << twoColumns;
    QTest::addRow("html of Calc, two columns")
        << u"text/html"_s
        << u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head><meta charset=\"utf-8\"/>"
           u"</head><body><table cellspacing=\"0\" border=\"0\"><colgroup width=\"85\"></colgroup>\n<tr>\n"
           u"\t\t<td height=\"17\" align=\"left\"><font face=\"IPAPGothic\">dog</font></td>\n"
           u"\t\t<td align=\"left\">犬</td>\n\t</tr>\n<tr>\n\t\t<td height=\"17\" align=\"left\">cat</td>\n"
           u"\t\t<td align=\"left\">猫</td>\n\t</tr>\n</table></body></html>"_s
        << twoColumns;

    // A header names the columns in any order; a cell with a line break and quotes is quoted in
    // the text form and has <br> in the HTML form.
    const QStringList named{u"take|取る|I ^take^ the bus.\r\nEvery day \"early\"."_s, u"go|行く|"_s};
    // The columns come as meaning, example, word, and the case of the headings varies. A doubled
    // quote stands for one quote, and the line break inside the cell is stored as a carriage
    // return and line feed, though the clipboard has a line feed only.
    QTest::addRow("text with a header")
        << u"text/plain"_s
        << u"Meaning\texample\tWORD\n取る\t\"I ^take^ the bus.\nEvery day \"\"early\"\".\"\ttake\n行く\t\tgo\n"_s
        << named;
    QTest::addRow("html with a header")
        << u"text/html"_s
        << u"<table><tr><th>Meaning</th><th>example</th><th>WORD</th></tr><tr><td>取る</td>"
           u"<td>I ^take^ the bus.<br>Every day &quot;early&quot;.</td><td>take</td></tr>"
           u"<tr><td>行く</td><td></td><td>go</td></tr></table>"_s
        << named;
    // Thirteen cells without a header are read as a full record: the word is the second, the
    // meaning the fourth and the example the eleventh. The first is a number of its own, 7.
    QTest::addRow("thirteen-column records")
        << u"text/plain"_s << u"7\tsee\t\t見る\t1\t5\t\t3\tUnit 2\tp.14\tI ^see^.\t私は^見る^。\t0\n"_s
        << QStringList{u"see|見る|I ^see^."_s};
    // Both the empty line and the line with only a tab are dropped, and the last row counts
    // without a closing line break.
    QTest::addRow("blank rows skipped") << u"text/plain"_s << u"\r\ndog\t犬\r\n\t\r\ncat\t猫"_s << twoColumns;
}

void LexeditEditTest::pastesBothClipboardForms()
{
    QFETCH(QString, format);
    QFETCH(QString, content);
    QFETCH(QStringList, expected);
    EditorFixture f;
    // Two rows with the first selected let the test tell a paste below the selection from one at
    // the end: the new rows must come between word1 and word2.
    f.model().resetEntries(words(2));
    f.view().selectRows({0});
    QMimeData data;
    if (format == u"text/html"_s)
        data.setHtml(content);
    else
        data.setText(content);
    QVERIFY(f.view().pasteFrom(data));
    QCOMPARE(f.model().count(), 2 + expected.size());
    // Pasted below the selected row, numbered on from the largest number unless given.
    QCOMPARE(f.model().entries().at(0).word, u"word1"_s);
    QCOMPARE(f.model().entries().last().word, u"word2"_s);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const WordEntry& e = f.model().entries().at(1 + i);
        QCOMPARE(QStringList({e.word, e.meaning, e.example}).join(u'|'), expected.at(i));
        QCOMPARE(e.wordKey, e.word.toLower());
        // The numbering check leaves out the one-row case, the thirteen-column record, because
        // that brings its number 7. In the others the largest number is 2, so the new rows get 3
        // and 4.
        if (expected.size() > 1)
            QCOMPARE(e.number, 3 + i);
    }
    QCOMPARE(f.view().selectedRows().size(), expected.size());
    QVERIFY(f.messages.texts().isEmpty());
}

void LexeditEditTest::pastesFromTheClipboard()
{
    // Through the command, with the HTML form preferred to the text when both are there.
    EditorFixture f;
    auto* data = new QMimeData;
    data->setHtml(u"<table><tr><td>dog</td><td>犬</td></tr></table>"_s);
    // This form has two cells as well, so a paste of the wrong one would also add one row; only
    // the meaning checked below tells the forms apart.
    data->setText(u"wrong\tform"_s);
    // The clipboard takes ownership of data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    f.view().table()->setFocus();
    QVERIFY(f.trigger(Cmd::kPaste));
    QCOMPARE(f.model().count(), 1);
    QCOMPARE(f.model().entries().at(0).meaning, u"犬"_s);

    // One cell goes into the current cell, undoably.
    f.view().goToCell(0, WordTableModel::kMeaning);
    // The closing line break does not make a second row: this is still a single cell, and the
    // count stays 1.
    QApplication::clipboard()->setText(u"いぬ\n"_s);
    QVERIFY(f.trigger(Cmd::kPaste));
    QCOMPARE(f.model().count(), 1);
    QCOMPARE(f.model().entries().at(0).meaning, u"いぬ"_s);
    QVERIFY(f.trigger(Cmd::kUndo));
    QCOMPARE(f.model().entries().at(0).meaning, u"犬"_s);

    // Nothing to paste: said, nothing changed.
    QApplication::clipboard()->setText(u"\n\n"_s);
    // trigger tells only that the action exists, so the outcome is read from the row count and the
    // message.
    QVERIFY(f.trigger(Cmd::kPaste));
    QCOMPARE(f.model().count(), 1);
    QVERIFY(f.messages.texts().value(0).contains(u"貼り付ける単語がありません"_s));
}

void LexeditEditTest::undoesEveryKindOfChange_data()
{
    QTest::addColumn<QString>("change");
    // The names select the branches of the test. A name without a branch would change nothing and
    // fail at the comparison of the two snapshots.
    for (const char* change : {"edit cell", "edit example", "add row", "delete rows", "move up", "move down", "paste",
             "replace all", "replace one", "renumber", "title", "sort"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void LexeditEditTest::undoesEveryKindOfChange()
{
    QFETCH(QString, change);
    EditorFixture f;
    QList<WordEntry> list = words(10);
    // One number out of line serves three cases: an added row gets 41, renumbering turns 40 back
    // into 4, and sorting by number moves this row to the end.
    list[3].number = 40;
    f.model().resetEntries(list);
    // Starting from an empty, clean stack, one undo must lead back to the unmodified state.
    f.doc().undoStack().clear();
    const QStringList before = snapshot(f);
    QAbstractItemModel* model = f.view().table()->model();

    if (change == u"edit cell"_s) {
        QVERIFY(model->setData(model->index(2, WordTableModel::kWord), u"Changed"_s));
    } else if (change == u"edit example"_s) {
        QVERIFY(model->setData(model->index(2, WordTableModel::kExample), u"one\ntwo"_s));
    } else if (change == u"add row"_s) {
        f.view().selectRows({4});
        QVERIFY(f.trigger(Cmd::kAddRow));
        QCOMPARE(f.model().entries().at(5).number, 41);
    } else if (change == u"delete rows"_s) {
        f.view().selectRows({1, 4, 5, 9});
        QVERIFY(f.trigger(Cmd::kDeleteRows));
        QCOMPARE(f.model().count(), 6);
    } else if (change == u"move up"_s) {
        // word4 passes word3, while word6 and word7 move together past word5: the order from row 2
        // becomes word4, word3, word6, word7, word5, and the selection goes with the moved words.
        f.view().selectRows({3, 5, 6});
        QVERIFY(f.trigger(Cmd::kMoveUp));
        QCOMPARE(f.model().entries().at(2).word, u"word4"_s);
        QCOMPARE(f.model().entries().at(4).word, u"word6"_s);
        QCOMPARE(f.model().entries().at(5).word, u"word7"_s);
        QCOMPARE(f.model().entries().at(6).word, u"word5"_s);
        QCOMPARE(f.view().selectedRows(), QList<int>({2, 4, 5}));
    } else if (change == u"move down"_s) {
        f.view().selectRows({8});
        QVERIFY(f.trigger(Cmd::kMoveDown));
        QCOMPARE(f.model().entries().at(9).word, u"word9"_s);
        QCOMPARE(f.model().entries().at(8).word, u"word10"_s);
    } else if (change == u"paste"_s) {
        f.view().selectRows({0});
        QMimeData data;
        data.setText(u"a\tあ\nb\tい\n"_s);
        QVERIFY(f.view().pasteFrom(data));
    } else if (change == u"replace all"_s) {
        QVERIFY(f.trigger(Cmd::kReplace));
        f.view().findChild<QLineEdit*>(u"findText"_s)->setText(u"word1"_s);
        f.view().findChild<QLineEdit*>(u"replaceText"_s)->setText(u"WORD-ONE"_s);
        QCOMPARE(f.view().replaceAll(), 2); // word1 and word10
    } else if (change == u"replace one"_s) {
        QVERIFY(f.trigger(Cmd::kReplace));
        f.view().findChild<QLineEdit*>(u"findText"_s)->setText(u"意味"_s);
        f.view().findChild<QLineEdit*>(u"replaceText"_s)->setText(u"meaning "_s);
        // The replace button works on the current cell: 意味6 becomes "meaning 6", and row 4, which
        // matches as well, stays.
        f.view().goToCell(5, WordTableModel::kMeaning);
        f.view().findChild<QPushButton*>(u"replaceButton"_s)->click();
        QCOMPARE(f.model().entries().at(5).meaning, u"meaning 6"_s);
        QCOMPARE(f.model().entries().at(4).meaning, u"意味5"_s);
    } else if (change == u"renumber"_s) {
        QVERIFY(f.trigger(Cmd::kRenumber));
        QCOMPARE(f.model().entries().at(3).number, 4);
    } else if (change == u"sort"_s) {
        f.view().sortByColumn(WordTableModel::kNumber);
        // Numbers by value: 40 goes last.
        QCOMPARE(f.model().entries().last().number, 40);
    } else if (change == u"title"_s) {
        auto* title = f.view().findChild<QLineEdit*>(u"titleEdit"_s);
        // Three characters arrive as three key presses, yet they must make up one undo step, or
        // the single undo below would leave part of the title.
        EditorFixture::typeText(title, u"第2課"_s);
        // Typing is one step.
        QCOMPARE(f.doc().undoStack().count(), 1);
    }
    const QStringList after = snapshot(f);
    QVERIFY(after != before);
    QVERIFY(f.doc().isModified());

    QVERIFY(f.trigger(Cmd::kUndo));
    QCOMPARE(snapshot(f), before);
    QVERIFY(!f.doc().isModified());
    // The snapshot reads the title from the document, so the edit field on screen needs a check of
    // its own.
    if (change == u"title"_s)
        QCOMPARE(f.view().findChild<QLineEdit*>(u"titleEdit"_s)->text(), QString());
    QVERIFY(f.trigger(Cmd::kRedo));
    QCOMPARE(snapshot(f), after);
}

void LexeditEditTest::findsAndReplaces()
{
    QList<WordEntry> list = words(5);
    list[1].example = u"The CAT sat."_s;
    list[3].meaning = u"猫"_s;
    const QList<int> columns{WordTableModel::kWord, WordTableModel::kMeaning, WordTableModel::kExample};
    using Cell = WordFind::Cell;
    // The search starts in row 0 and matches inside a text: CAT in the example of row 1 is the
    // first hit.
    auto at = WordFind::next(list, columns, Cell{0, WordTableModel::kWord}, u"cat"_s, Qt::CaseInsensitive);
    QVERIFY(at);
    QCOMPARE(at->row, 1);
    QCOMPARE(at->column, int(WordTableModel::kExample));
    QVERIFY(!WordFind::next(list, columns, Cell{0, 1}, u"cat"_s, Qt::CaseSensitive));
    // Round past the end, and backwards.
    at = WordFind::next(list, columns, Cell{4, WordTableModel::kExample}, u"word"_s, Qt::CaseSensitive);
    QCOMPARE(at->row, 0);
    // The last argument turns the search round: from the first cell it goes to the last row.
    at = WordFind::next(list, columns, Cell{0, WordTableModel::kWord}, u"word"_s, Qt::CaseSensitive, true);
    QCOMPARE(at->row, 4);
    // A column not shown is not searched.
    QVERIFY(!WordFind::next(list, {WordTableModel::kWord}, Cell{0, 1}, u"猫"_s, Qt::CaseSensitive));

    // Through the bar: found cell becomes current; nothing found is said.
    EditorFixture f;
    f.model().resetEntries(list);
    QVERIFY(f.trigger(Cmd::kFind));
    f.view().findChild<QLineEdit*>(u"findText"_s)->setText(u"猫"_s);
    QVERIFY(f.view().findNext());
    QCOMPARE(f.view().table()->currentIndex().row(), 3);
    f.view().findChild<QLineEdit*>(u"findText"_s)->setText(u"dog"_s);
    QVERIFY(!f.view().findNext());
    QVERIFY(f.messages.texts().value(0).contains(u"見つかりませんでした"_s));
    // Numbers are not replaced.
    const QList<CellsChange::Cell> changes = WordFind::replaceAll(
        list, {WordTableModel::kNumber, WordTableModel::kWord}, u"1"_s, u"x"_s, Qt::CaseSensitive);
    // Row 0 has a 1 both as its number and in word1; only the word gives a change.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).after, u"wordx"_s);
}

void LexeditEditTest::sortsByAColumn()
{
    EditorFixture f;
    QList<WordEntry> list = words(10);
    list[2].word = u"Apple"_s;
    list[5].word = u"apple"_s;
    f.model().resetEntries(list);
    // A click on the heading sorts; texts without regard to case, equal ones in their order.
    emit f.view().table()->horizontalHeader()->sectionClicked(WordTableModel::kWord);
    QCOMPARE(f.model().entries().at(0).word, u"Apple"_s);
    QCOMPARE(f.model().entries().at(1).word, u"apple"_s);
    QCOMPARE(f.model().entries().at(2).word, u"word1"_s);
    // Words are compared as text, so word10 comes before word2.
    QCOMPARE(f.model().entries().at(3).word, u"word10"_s);
    // Again: the other way round.
    f.view().sortByColumn(WordTableModel::kWord);
    QCOMPARE(f.model().entries().at(0).word, u"word9"_s);
    // Apple still comes before apple: the descending order keeps equal words as they stood and is
    // not simply the ascending list reversed.
    QCOMPARE(f.model().entries().at(8).word, u"Apple"_s);
    QCOMPARE(f.model().entries().at(9).word, u"apple"_s);
    QCOMPARE(f.doc().undoStack().count(), 2);
}

void LexeditEditTest::readsSpreadsheetHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("cells"); // rows split by '/', cells by '|'

    // Spaces at the ends go and a run inside becomes one. Hex 3042 is あ and decimal 12356 is い.
    QTest::addRow("entities and spaces")
        << u"<table><tr><td> a&amp;b  c </td><td>&lt;x&gt;&#x3042;&#12356;</td></tr></table>"_s << u"a&b c|<x>あい"_s;
    // A cell over two columns leaves an empty one after it, so c keeps its third column.
    QTest::addRow("merged cell") << u"<table><tr><td colspan=\"2\">wide</td><td>c</td></tr></table>"_s << u"wide||c"_s;
    QTest::addRow("paragraphs in a cell")
        << u"<table><tr><td><p>one</p><p>two</p></td></tr></table>"_s << u"one\ntwo"_s;
    QTest::addRow("comments and style skipped")
        << u"<style>td{x:y}</style><table><!-- <tr><td>no</td></tr> --><tr><td>yes</td></tr></table>"_s << u"yes"_s;
    // An empty cell or one with just a space still counts, since dropping it would move b into the
    // first column.
    QTest::addRow("empty cells kept") << u"<table><tr><td></td><td>b</td></tr><tr><td>c</td><td> </td></tr></table>"_s
                                      << u"|b/c|"_s;
}

void LexeditEditTest::readsSpreadsheetHtml()
{
    QFETCH(QString, html);
    QFETCH(QString, cells);
    QStringList rows;
    // Joining the cells with the same two marks as the table lets one comparison check the row
    // count, the cell count and the texts.
    for (const QStringList& row : SpreadsheetPaste::parseHtml(html))
        rows.append(row.join(u'|'));
    QCOMPARE(rows.join(u'/'), cells);
}

QTEST_MAIN(LexeditEditTest)
#include "tst_lexedit_edit.moc"
