/*
 * Checks the results dialog and the launching of the results viewer. For the dialog, answers reach
 * the record file either through the document's own log under a mock clock or as raw bytes.
 * showResults then opens the dialog, and a scripted handler copies what it displays into a Shown
 * value and closes it, so the tests compare that copy. The viewer tests put a small shell script
 * at the path of the viewer program and judge the start by a marker file or by the message shown.
 * The temporary folder and the document are made anew before each test function and data row.
 */
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgRecord.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/StartViewer.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

constexpr std::int64_t kRunStart = 0x6B274ADD; // 2026-12-20 12:26:21 in Japan

void addWord(WordList& words, std::int32_t number, const QString& word)
{
    // The entry is filled in through the reference, so it is already part of the list while its
    // fields are set.
    WordEntry& e = words.appendEntry();
    e.number = number;
    e.word = word;
}

// What the results dialog showed: its rows as texts, the summary line, headers and widths.
struct Shown
{
    // The lists stay empty and clientWidth stays 0 if the handler never gets to read a results
    // dialog.
    QList<QStringList> rows;
    QString summary;
    QStringList headers;
    QList<int> widths;
    QList<int> textWidths; // of the header texts in the header's font
    int clientWidth = 0;
    QString title;
};

// Shows the results dialog for the document as the menu command does and reads it.
Shown showResults(const CLexfolioDoc& doc)
{
    Shown shown;
    ScriptedDialogService dialogs;
    // The handler is queued before showRecords and runs while the dialog is open. It may capture
    // shown by reference because showRecords returns before this function does.
    dialogs.onNextDialog([&shown](QDialog& dialog) {
        auto* results = qobject_cast<CDlgRecord*>(&dialog);
        if (!results)
            return -1;
        QTreeWidget* list = results->list();
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < list->columnCount(); ++c)
                texts.append(list->topLevelItem(r)->text(c));
            shown.rows.append(texts);
        }
        for (int c = 0; c < list->columnCount(); ++c) {
            shown.headers.append(list->headerItem()->text(c));
            // Measured in the header's own font, because the column widths are later compared with
            // these pixel counts.
            shown.textWidths.append(list->header()->fontMetrics().horizontalAdvance(shown.headers.last()));
            shown.widths.append(list->columnWidth(c));
        }
        // A visible vertical scroll bar takes its width from the viewport, so it is added back.
        // With a viewport of 380 pixels and a bar of 16 the result is 396.
        shown.clientWidth = list->viewport()->width()
                            + (list->verticalScrollBar()->isVisible() ? list->verticalScrollBar()->width() : 0);
        shown.summary = results->summary()->text();
        shown.title = dialog.windowTitle();
        // The click comes last because it ends the dialog; widths, texts and the scroll bar's
        // visibility have to be read while it is still open.
        QTest::mouseClick(findControl<QPushButton>(dialog, 1), Qt::LeftButton);
        return dialog.result();
    });
    const int result = CDlgRecord::showRecords(doc, nullptr);
    // QVERIFY returns without a value, so it does not fit into this function. A failure is passed
    // on through the title instead, which the callers compare with the real one.
    if (result != QDialog::Accepted || dialogs.pendingHandlers() != 0)
        shown.title = u"(not shown or not closed with 閉じる)"_s;
    return shown;
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The dialog shows local time; Japan's has no daylight time.
        qputenv("TZ", "JST-9");
        // POSIX zone strings count hours west of Greenwich, so "JST-9" is nine hours ahead of UTC.
        // tzset makes the C library take up the changed variable.
        tzset();
        registerFontSubstitutes();
    }

    void init()
    {
        // Both of the document's folders lie below this one, so records written by one test cannot
        // turn up in the next.
        m_tree.reset(new QTemporaryDir);
        QVERIFY(m_tree->isValid());
        m_doc.reset(new CLexfolioDoc(m_tree->filePath(u"public"_s), m_tree->filePath(u"program"_s)));
        m_doc->profile.firstName = u"Ann"_s;
        m_doc->currentDictionaryName = u"Sample_EN-JP"_s;
    }

    void cleanup()
    {
        // The document goes first, while the folder its paths point into still exists. Deleting
        // the QTemporaryDir then removes the folder with its files.
        m_doc.reset();
        m_tree.reset();
    }

    // One run, three answers, two right, recorded by test mode's own log.
    void oneRunOfThreeAnswers()
    {
        ScriptedMessages messages;
        // The numbers differ from the positions 1, 2 and 3, so the rows get the right texts only
        // if words are found by number.
        addWord(m_doc->words(), 42, u"answer"_s);
        addWord(m_doc->words(), 7, u"seven"_s);
        addWord(m_doc->words(), 9, u"nine"_s);
        {
            // The steps of 14, 8, 8 and 15 seconds put the answers at 12:26:35, 12:26:43 and
            // 12:26:51 in Japan and the end of the run at 12:27:06.
            MockClock clock(QDateTime::fromSecsSinceEpoch(kRunStart, Qt::UTC));
            TestRecordLog& log = m_doc->testRecords();
            log.BeginTestRecord();
            clock.advanceMs(14000);
            // In the rows expected below, a first argument of 2 appears as 外→日 and 3 as 日→外. The
            // second argument decides between ○ and ×, and the third is the word's number.
            QVERIFY(log.AddTestAnswer(2, 1, 42).value);
            clock.advanceMs(8000);
            QVERIFY(log.AddTestAnswer(3, 0, 7).value);
            clock.advanceMs(8000);
            QVERIFY(log.AddTestAnswer(2, 1, 9).value);
            clock.advanceMs(15000);
            QCOMPARE(log.EndTestRecord(m_doc->recordPlace()).value, TestRecordLog::WriteResult::Written);
        }
        // Only what the dialog says matters here, not how the file was shared.
        messages.clear();

        const Shown shown = showResults(*m_doc);
        QCOMPARE(shown.title, u"成績表示"_s);
        const QList<QStringList> rows = {
            {u"2026年12月20日(日)"_s, {}, {}, {}, {}},
            {u"12:26:51"_s, u"9"_s, u"nine"_s, u"○"_s, u"外→日"_s},
            {u"12:26:43"_s, u"7"_s, u"seven"_s, u"×"_s, u"日→外"_s},
            {u"12:26:35"_s, u"42"_s, u"answer"_s, u"○"_s, u"外→日"_s},
            {u"2026年12月20日(日)"_s, {}, {}, {}, {}},
        };
        // The answers come newest first, between two rows that carry only the date, one for each
        // end of the run. Two right out of three make the 66.7 % of the summary.
        QCOMPARE(shown.rows, rows);
        QCOMPARE(shown.summary, u"正解数：2個　正解率：66.7%"_s);

        QCOMPARE(shown.headers, (QStringList{u"時間"_s, u"No."_s, u"外国単語"_s, u"正当"_s, u"参考"_s}));
        // The shares add up to 97, so 3 % of the width is not given to a column.
        const QList<int> percent = {28, 8, 45, 5, 11};
        QVERIFY(shown.clientWidth > 300);
        // The shares of the width, but no header narrower than its text ("正当" at 5 %): the
        // others give way.
        int total = 0;
        for (int c = 0; c < 5; ++c) {
            QVERIFY2(shown.widths[c] >= shown.textWidths[c], qPrintable(shown.headers[c]));
            // A column may exceed its share only for the sake of its header. In a list 400 pixels
            // wide, 5 % is 20, so a column wider than 21 must be less than 30 pixels wider than
            // its text. The added 1 leaves room for rounding.
            if (shown.widths[c] > shown.clientWidth * percent[c] / 100 + 1)
                QVERIFY2(shown.widths[c] - shown.textWidths[c] < 30, qPrintable(shown.headers[c]));
            else
                QVERIFY2(shown.widths[c] <= shown.clientWidth * percent[c] / 100 + 1, qPrintable(shown.headers[c]));
            total += shown.widths[c];
        }
        // Within the list: no sideways scrolling.
        QVERIFY2(total <= shown.clientWidth, qPrintable(u"%1 of %2"_s.arg(total).arg(shown.clientWidth)));
        // The messages were cleared before the dialog opened, so this covers the dialog alone.
        QVERIFY(messages.shown().isEmpty());
    }

    void withoutUsableRecords_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("wordsLoaded");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("summary");

        // Four records of 16 characters with no separator between them. The same bytes give four
        // rows with a word loaded and none without. In the last data row the third record breaks
        // off after 14 characters; it is dropped, and the closing row supplied for it makes the
        // count three.
        const QByteArray run = "6B274ADDFFFFFF00"
                               "6B274AEB00002A02"
                               "6B274AFB00000703"
                               "6B274B0AFFFFFF00";
        QTest::addRow("no record file yet") << false << QByteArray() << true << 0 << u"正解数：0個　正解率：0.0%"_s;
        QTest::addRow("empty record file") << true << QByteArray() << true << 0 << u"正解数：0個　正解率：0.0%"_s;
        QTest::addRow("no words loaded") << true << run << false << 0 << u"正解数：0個　正解率：0.0%"_s;
        QTest::addRow("only wrong answers") << true << run << true << 4 << u"正解数：0個　正解率：0.0%"_s;
        // A block torn by a killed writer reads closed, as the next append leaves it.
        QTest::addRow("a partial record at the end") << true
                                                     << QByteArray("6B274ADDFFFFFF00"
                                                                   "6B274AEB00002A12"
                                                                   "6B274AFB000007")
                                                     << true << 3 << u"正解数：1個　正解率：100.0%"_s;
    }

    void withoutUsableRecords()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, file);
        QFETCH(bool, wordsLoaded);
        if (wordsLoaded)
            addWord(m_doc->words(), 42, u"answer"_s);
        if (fileExists) {
            const TestRecordPlace place = m_doc->recordPlace();
            QVERIFY(QDir().mkpath(place.folderPath()));
            // The file closes at the end of this block, so the bytes are written out before the
            // dialog opens.
            QFile f(place.filePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const Shown shown = showResults(*m_doc);
        QCOMPARE(shown.title, u"成績表示"_s);
        // QTEST compares with the named data column and needs the same type, hence the cast of the
        // list's size to int.
        QTEST(int(shown.rows.size()), "rows");
        QTEST(shown.summary, "summary");
    }

    // ---- the results viewer ----

    void viewerStartsWithoutArguments_data()
    {
        QTest::addColumn<bool>("trailingSlash");
        QTest::addRow("folder with slash") << true;
        QTest::addRow("folder without slash") << false;
    }

    void viewerStartsWithoutArguments()
    {
        QFETCH(bool, trailingSlash);
        ScriptedMessages messages;
        QTemporaryDir program;
        // The script writes to a ".part" file and renames it to this path, so the marker exists
        // only once its content is complete and the polling below cannot read half of it.
        const QString marker = program.filePath(u"started"_s);
        // The stand-in viewer notes how many arguments it was given.
        const QString script = u"#!/bin/sh\necho \"$#\" > '%1.part' && mv '%1.part' '%1'\n"_s.arg(marker);
        QFile viewer(viewerProgramPath(program.path()));
        QCOMPARE(QFileInfo(viewer).fileName(), u"Markscope"_s);
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        viewer.write(script.toUtf8());
        // Closing writes out the script and releases the file; Linux refuses to execute a file
        // that is still open for writing.
        viewer.close();
        QVERIFY(viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QVERIFY(StartViewer(program.path() + (trailingSlash ? u"/"_s : QString())));
        // The script runs in a process of its own, so the marker may appear after StartViewer has
        // returned. The wait ends as soon as it exists and fails after ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll(), QByteArray("0\n"));
        QVERIFY(messages.shown().isEmpty());
    }

    void viewerThatCannotStart_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no program file
        QTest::addRow("missing") << QByteArray();
        QTest::addRow("not executable") << QByteArray("#!/bin/sh\nexit 0\n");
    }

    // The rows fail for different reasons: nothing at the path, or a valid script that lacks only
    // the execute permission. Both must return false and show exactly one warning.
    void viewerThatCannotStart()
    {
        QFETCH(QByteArray, file);
        ScriptedMessages messages;
        QTemporaryDir program;
        if (!file.isEmpty()) {
            QFile viewer(viewerProgramPath(program.path()));
            QVERIFY(viewer.open(QIODevice::WriteOnly));
            viewer.write(file);
            viewer.close();
            QVERIFY(viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        QVERIFY(!StartViewer(program.path()));
        // A mismatch leaves the function here, before first() is called on an empty list.
        QCOMPARE(messages.shown().size(), 1);
        const MessageRequest& shown = messages.shown().first();
        QCOMPARE(shown.caption, u"エラー"_s);
        QCOMPARE(shown.text, u"Markscope を起動できません。"_s);
        QCOMPARE(shown.icon, MessageIcon::Warning);
        QCOMPARE(shown.buttons, MessageButtons::Ok);
    }

private:
    // Declared before the document so that it is destroyed after it, should both still be set when
    // the test object goes.
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<CLexfolioDoc> m_doc;
};

QTEST_MAIN(TestResults)
#include "tst_results.moc"
