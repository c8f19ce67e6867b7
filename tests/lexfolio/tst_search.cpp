#include "core/authoring/DictionaryWriter.h"
#include "gui/CommandTable.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CmyFindDlg.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/SearchResultsModel.h"
#include "lexfolio/StudyFixture.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;

namespace {

// Twelve words; "ent" is in six of them (one in capitals), so a search fills more than ten rows
// once repeated and the balls come round again.
const QStringList kWords = {u"rent"_s, u"apple"_s, u"CENTRE"_s, u"tent"_s, u"melon"_s, u"present"_s, u"dentist"_s,
    u"kiwi"_s, u"bent"_s, u"pear"_s, u"lemon"_s, u"fig"_s};

QList<WordEntry> words()
{
    QList<WordEntry> entries;
    for (qsizetype i = 0; i < kWords.size(); ++i) {
        WordEntry e;
        e.number = static_cast<int>(i + 1);
        e.word = kWords[i];
        e.meaning = u"意味%1"_s.arg(i + 1);
        e.frequency = static_cast<int>(i % 4);
        entries.append(e);
    }
    return entries;
}

// What one showing of the dialog held.
struct Shown
{
    QString searchText;
    QString searchCount;
    QStringList rows; // "number|word|meaning"
};

Shown read(const CmyFindDlg& dialog)
{
    Shown shown;
    shown.searchText = dialog.control<QLineEdit>(CmyFindDlg::kSearchTextId)->text();
    shown.searchCount = dialog.control<QLineEdit>(CmyFindDlg::kSearchCountId)->text();
    const QAbstractItemModel* model = dialog.list()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(r, c).data().toString());
        shown.rows.append(cells.join(u'|'));
    }
    return shown;
}

// A handler that records the dialog, types text and presses "検索" (or "閉じる" when text is null).
ScriptedDialogService::Handler step(QList<Shown>& log, const QString& text)
{
    return [&log, text](QDialog& dialog) {
        auto* find = qobject_cast<CmyFindDlg*>(&dialog);
        if (!find)
            return -1;
        log.append(read(*find));
        if (text.isNull()) {
            find->control<QPushButton>(TemplateDialog::kCancelId)->click();
        } else {
            find->control<QLineEdit>(CmyFindDlg::kSearchTextId)->setText(text);
            find->control<QPushButton>(TemplateDialog::kOkId)->click();
        }
        return dialog.result();
    };
}

} // namespace

class TestSearch final : public QObject
{
    Q_OBJECT

    std::optional<StudyFixture<>> m_study;
    QList<Shown> m_log;

    void search()
    {
        m_study->commands->updateAll();
        QAction* command = m_study->commands->action(Cmd::kWordSearch);
        QVERIFY(command->isEnabled());
        command->trigger();
    }

private slots:
    void initTestCase() { registerFontSubstitutes(); }

    void init()
    {
        m_study.emplace();
        QCOMPARE(writeDictionary(m_study->doc->paths().dictionaryFolder + u"Words.dic"_s, u"単語"_s, words(),
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);
        QCOMPARE(m_study->doc->loadDictionaryByName(u"Words"_s), CLexfolioDoc::LoadOutcome::Loaded);
        m_study->plainWindow();
        m_study->messages.clear();
        m_log.clear();
    }

    void cleanup() { m_study.reset(); }

    // The whole loop: a refused short text, two searches whose results accumulate, and the end.
    void searchesAccumulate()
    {
        QList<Shown> log;
        m_study->dialogs->onNextDialog(step(log, u"en"_s));
        m_study->dialogs->onNextDialog(step(log, u"ent"_s));
        m_study->dialogs->onNextDialog(step(log, u"LEMO"_s));
        m_study->dialogs->onNextDialog(step(log, u"zzzzzz"_s));
        m_study->dialogs->onNextDialog(step(log, {}));
        search();

        QCOMPARE(m_study->dialogs->dialogTitles(), QStringList(5, u"検索"_s));
        QCOMPARE(m_study->dialogs->unexpectedDialogs(), 0);
        QCOMPARE(log.size(), 5);
        // First showing: nothing yet.
        QCOMPARE(log[0].searchText, QString());
        QCOMPARE(log[0].searchCount, u"0"_s);
        QVERIFY(log[0].rows.isEmpty());
        // Too short: one warning, the text stays, the count still grows, no rows.
        QCOMPARE(m_study->messages.shown().size(), 1);
        QCOMPARE(m_study->messages.shown()[0].caption, u"注意"_s);
        QCOMPARE(m_study->messages.shown()[0].text, u"３文字以上でお願いします。"_s);
        QCOMPARE(m_study->messages.shown()[0].icon, MessageIcon::Warning);
        QCOMPARE(log[1].searchText, u"en"_s);
        QCOMPARE(log[1].searchCount, u"1"_s);
        QVERIFY(log[1].rows.isEmpty());

        const QStringList ent = {u"   1|rent|意味1"_s, u"   3|CENTRE|意味3"_s, u"   4|tent|意味4"_s,
            u"   6|present|意味6"_s, u"   7|dentist|意味7"_s, u"   9|bent|意味9"_s};
        QCOMPARE(log[2].searchText, u"ent"_s);
        QCOMPARE(log[2].searchCount, u"2"_s);
        QCOMPARE(log[2].rows, ent);
        // The second search's rows come after the first's; a search finding nothing leaves them.
        QCOMPARE(log[3].rows, ent + QStringList{u"  11|lemon|意味11"_s});
        QCOMPARE(log[4].rows, log[3].rows);
        QCOMPARE(log[4].searchCount, u"4"_s);
        QCOMPARE(m_study->messages.shown().size(), 1);
        // The search shows words and never changes the card.
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
    }

    // Esc ends the loop like "閉じる"; Enter searches like "検索".
    void keysEndOrSearch()
    {
        QList<Shown> log;
        m_study->dialogs->onNextDialog([&](QDialog& dialog) {
            auto* edit = findControl<QLineEdit>(dialog, CmyFindDlg::kSearchTextId);
            edit->setFocus();
            QTest::keyClicks(edit, u"tent"_s);
            QTest::keyClick(edit, Qt::Key_Return);
            return dialog.result();
        });
        m_study->dialogs->onNextDialog([&](QDialog& dialog) {
            log.append(read(static_cast<CmyFindDlg&>(dialog)));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        QCOMPARE(CmyFindDlg::runSearchLoop(m_study->doc->words(), m_study->view), 2);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].rows, QStringList{u"   4|tent|意味4"_s});
        QCOMPARE(m_study->dialogs->pendingHandlers(), 0);
    }

    // The results follow the list's current order.
    void followsFrequencyOrder()
    {
        m_study->view->ByFrequency(FrequencyOrder::HighFirst);
        QList<Shown> log;
        m_study->dialogs->onNextDialog(step(log, u"ent"_s));
        m_study->dialogs->onNextDialog(step(log, {}));
        search();
        QCOMPARE(log.size(), 2);
        QStringList numbers;
        for (const QString& row : std::as_const(log[1].rows))
            numbers.append(row.section(u'|', 0, 0).trimmed());
        // Frequencies 3 (word 4), 2 (3, 7), 1 (6), 0 (1, 9): highest first, ties in number order.
        QCOMPARE(numbers, (QStringList{u"4"_s, u"3"_s, u"7"_s, u"6"_s, u"1"_s, u"9"_s}));
    }

    // The list: three columns of 10, 25 and 62 % of its client width, the balls in turn as row
    // icons (row i has ball i mod 10), white made transparent, no editing.
    void listColumnsAndIcons()
    {
        CmyFindDlg dialog;
        QTreeView* list = dialog.list();
        QCOMPARE(list->objectName(), u"ctl1014"_s);
        QCOMPARE(findControl<QTreeView>(dialog, CmyFindDlg::kListId), list);
        QCOMPARE(dialog.windowTitle(), u"検索"_s);
        const QAbstractItemModel* model = list->model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"No."_s);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"英単語"_s);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), u"日本語"_s);
        const int client = list->contentsRect().width();
        QVERIFY(client > 200);
        QCOMPARE(list->columnWidth(0), client * 10 / 100);
        QCOMPARE(list->columnWidth(1), client * 25 / 100);
        QCOMPARE(list->columnWidth(2), client * 62 / 100);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);

        QCOMPARE(dialog.smallImages().size(), 10);
        QCOMPARE(dialog.normalImages().size(), 4);
        for (const QPixmap& ball : dialog.smallImages())
            QCOMPARE(ball.size(), QSize(16, 16));
        for (const QPixmap& picture : dialog.normalImages())
            QCOMPARE(picture.size(), QSize(32, 32));
        // The corners are the strip's white background: transparent; the centre is painted.
        const QImage first = dialog.smallImages().front().toImage();
        QCOMPARE(qAlpha(first.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(first.pixel(8, 8)), 255);
        QVERIFY(dialog.smallImages()[0].toImage() != dialog.smallImages()[1].toImage());

        // Twelve rows: the eleventh shows ball 1 again.
        QList<Shown> log;
        m_study->dialogs->onNextDialog(step(log, u"ent"_s));
        m_study->dialogs->onNextDialog(step(log, u"ENT"_s));
        QString problem = u"not shown"_s;
        m_study->dialogs->onNextDialog([&problem](QDialog& shown) {
            auto& find = static_cast<CmyFindDlg&>(shown);
            const QAbstractItemModel* rows = find.list()->model();
            problem.clear();
            if (rows->rowCount() != 12)
                problem = u"%1 rows"_s.arg(rows->rowCount());
            for (int r = 0; r < rows->rowCount(); ++r) {
                const auto icon = rows->index(r, 0).data(Qt::DecorationRole).value<QPixmap>();
                if (icon.toImage() != find.smallImages()[r % 10].toImage())
                    problem += u" row %1 has the wrong ball"_s.arg(r);
                if (!rows->index(r, 1).data(Qt::DecorationRole).isNull())
                    problem += u" row %1 has an icon in column 1"_s.arg(r);
            }
            return int(QDialog::Rejected);
        });
        search();
        QCOMPARE(m_study->dialogs->dialogTitles().size(), 3);
        QCOMPARE(m_study->dialogs->pendingHandlers(), 0);
        QCOMPARE(log[1].rows.size(), 6);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The number column keeps its share while the numbers fit, and widens to the widest number
    // with its ball when they do not; the three columns still fill the list's width.
    void numberColumnFitsItsNumbers_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addRow("short numbers") << QList<int>{7, 12};
        QTest::addRow("thousands") << QList<int>{999, 1000, 4321};
        QTest::addRow("a hundred thousand among small ones") << QList<int>{3, 123456, 88};
    }
    void numberColumnFitsItsNumbers()
    {
        QFETCH(QList<int>, numbers);
        WordList list;
        for (int number : numbers) {
            WordEntry& entry = list.appendEntry();
            entry.number = number;
            entry.word = u"word%1"_s.arg(number);
            entry.meaning = u"意味"_s;
        }
        int share = 0;
        int width = 0;
        int needed = 0;
        int total = 0;
        int client = 0;
        int rows = 0;
        m_study->dialogs->onNextDialog(step(m_log, u"word"_s));
        m_study->dialogs->onNextDialog([&](QDialog& shown) {
            QTreeView* view = static_cast<CmyFindDlg&>(shown).list();
            client = view->contentsRect().width();
            share = client * CmyFindDlg::kColumnPercent[0] / 100;
            width = view->columnWidth(0);
            // What the view itself needs for each row's number and ball.
            for (int r = 0; r < view->model()->rowCount(); ++r)
                needed = std::max(needed, view->sizeHintForIndex(view->model()->index(r, 0)).width());
            for (int c = 0; c < 3; ++c)
                total += view->columnWidth(c);
            rows = view->model()->rowCount();
            return int(QDialog::Rejected);
        });
        CmyFindDlg::runSearchLoop(list, nullptr);
        QCOMPARE(m_study->dialogs->pendingHandlers(), 0);
        QCOMPARE(rows, numbers.size());
        QVERIFY2(width >= needed, qPrintable(u"%1 < %2"_s.arg(width).arg(needed)));
        QCOMPARE(width, std::max(share, needed));
        QVERIFY2(total <= client, qPrintable(u"%1 > %2"_s.arg(total).arg(client)));
    }

    // Long words and meanings, and line breaks inside them, stay whole in their cells.
    void rowsOfAnyLength()
    {
        WordList list;
        WordEntry& entry = list.appendEntry();
        entry.number = 123456;
        entry.word = u"pneumonoultramicroscopicsilicovolcanoconiosis"_s.repeated(40);
        entry.meaning = u"一行目\r\n二行目\r"_s + QString(3000, u'語');
        QList<Shown> log;
        m_study->dialogs->onNextDialog(step(log, u"VOLCANO"_s));
        m_study->dialogs->onNextDialog(step(log, {}));
        CmyFindDlg::runSearchLoop(list, nullptr);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[1].rows, QStringList{u"123456|"_s + entry.word + u'|' + entry.meaning});
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
