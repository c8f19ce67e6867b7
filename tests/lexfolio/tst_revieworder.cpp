/*
 * Checks the command that puts the loaded words in the order in which they need review, judged
 * from a learner's earlier test records. Each test gets a fresh StudyFixture whose clock starts at
 * kNow. The ordering tests write raw record bytes, load the dictionary through the view's controls
 * and trigger commands through their actions. They then read the outcome from the word list, the
 * status bar, the actions' checked states and, after a test run, the record file.
 */
#include "core/authoring/DictionaryWriter.h"
#include "core/records/RecordEntry.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgPopup.h"
#include "Lexfolio/CDlgTab02.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "lexfolio/StudyFixture.h"
#include "support/MenuLookup.h"
#include "support/MockClock.h"
#include "support/RecordBytes.h"
#include "support/RecordingSoundOutput.h"
#include "support/ScriptedMessages.h"
#include "support/TestWords.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;
using View = CLexfolioView;

namespace {

// 2026-12-20 03:26:21 UTC.
constexpr std::int64_t kNow = 0x6B274ADD;
// In seconds, like kNow, so the two can be combined directly.
constexpr std::int64_t kDay = 86400;

// Serves both to set up a file and to state the bytes expected after a run. The result is 1 for a
// right answer and 0 for a wrong one. The casts need values that are not negative and fit 32 bits.
QByteArray record(std::int64_t time, int word, int result)
{
    return recordBytes(
        static_cast<std::uint32_t>(time), static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(result), 2);
}

// A run is an opening marker, its answers and a closing marker. A marker carries a time but no
// word.
QByteArray marker(std::int64_t time)
{
    return markerBytes(static_cast<std::uint32_t>(time));
}

// Ann's earlier tests: word 7 wrong and word 3 right ten days ago, word 5 right an hour ago.
QByteArray earlierTests()
{
    // Seven records in two closed runs, four from ten days ago and three from an hour ago. The
    // index checks on the file read back depend on this number.
    return marker(kNow - 10 * kDay) + record(kNow - 10 * kDay + 5, 7, 0) + record(kNow - 10 * kDay + 9, 3, 1)
           + marker(kNow - 10 * kDay + 20) + marker(kNow - 3600) + record(kNow - 3590, 5, 1) + marker(kNow - 3580);
}

} // namespace

class TestReviewOrder final : public QObject
{
    Q_OBJECT

    RecordingSoundOutput m_sounds;
    // The optional lets init build a fixture for each test and cleanup destroy it. m_sounds is
    // declared earlier and so outlives the fixture it is passed to.
    std::optional<StudyFixture<View>> m_study;

    // No separator is put before the first name, so dataFolder has to end with one. The file is
    // named after the dictionary that load chooses.
    QString recordPath(const QString& firstName) const
    {
        return m_study->doc->paths().dataFolder + firstName + u"/Alpha.dat"_s;
    }

    // A failed check in a helper leaves only the helper: the test is marked as failed, but its
    // function runs on.
    void writeRecords(const QString& firstName, const QByteArray& bytes)
    {
        QVERIFY(QDir().mkpath(m_study->doc->paths().dataFolder + firstName));
        QFile f(recordPath(firstName));
        // Opening this way replaces earlier content. The file is flushed and closed when f goes
        // out of scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // A missing file gives the same empty array as an empty one, so the caller's byte comparison
    // is what reports it.
    QByteArray recordFile(const QString& firstName) const
    {
        QFile f(recordPath(firstName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void trigger(int id)
    {
        // Brings the enabled state up to date before it is checked. The check matters because
        // trigger() on a disabled action does nothing, and the test would go on as if the command
        // had run.
        m_study->frame->commands().updateAll();
        QAction* action = m_study->frame->commands().action(id);
        QVERIFY(action->isEnabled());
        action->trigger();
    }

    void load()
    {
        m_study->view->control<QComboBox>(View::kDictionaryChoiceId)->setEditText(u"Alpha"_s);
        m_study->view->control<QPushButton>(View::kLoadId)->click();
        QCOMPARE(m_study->doc->words().count(), 10);
    }

    // Positions count from 1, so the loop includes count() itself.
    QList<int> order() const
    {
        QList<int> numbers;
        for (int position = 1; position <= m_study->doc->words().count(); ++position)
            numbers.append(m_study->doc->words().at(position).number);
        return numbers;
    }

    QString statusText() const { return m_study->frame->statusBar()->currentMessage(); }

    // Answers the current question. The handler is queued first because the click on the choice
    // opens the dialog that it has to close.
    void answer(bool right)
    {
        m_study->dialogs->onNextDialog([](QDialog& d) {
            findControl<QPushButton>(d, 1)->click();
            return int(QDialog::Accepted);
        });
        // Read before the click, since answering moves on to the next word. Positions start at 1,
        // and a wrong answer takes the next one, wrapping at the end: correct position 2 presses
        // 3, and correct position kCount presses 1.
        const int correct = m_study->view->choices().correctPosition;
        m_study->view->choicePage()->button(right ? correct : correct % ChoiceSet::kCount + 1)->click();
    }

private slots:
    void initTestCase() { QVERIFY2(actAsStudyProgram(), "run through CTest (XDG_CONFIG_HOME unset)"); }

    void init()
    {
        m_study.emplace(kNow);
        QVERIFY(m_study->assembleForTesting(m_sounds));
        // Drops whatever assembling the window reported, so that later checks for no messages
        // cover only the test itself.
        m_study->messages.clear();
    }

    void cleanup() { m_study.reset(); }

    void menuAndToolbar()
    {
        QMenu* menu = menuTitled(m_study->frame->menuBar(), u"並び替え(&S)"_s);
        QVERIFY(menu);
        // Menu and toolbar must hold this very action, not a copy, so that its checked and enabled
        // states agree in both places.
        QAction* review = m_study->frame->commands().action(Cmd::kReviewNeed);
        QVERIFY(menu->actions().contains(review));
        QCOMPARE(review->text(), u"復習が必要な順(&R)"_s);
        QVERIFY(review->isCheckable());
        // Among the primary orderings, before the frequency ones.
        const QList<QAction*> items = menu->actions();
        // Directly after means without a separator, which is an action too and would take up an
        // index.
        QVERIFY(items.indexOf(review) == items.indexOf(m_study->frame->commands().action(Cmd::kRandom2)) + 1);
        bool onToolbar = false;
        for (QToolBar* bar : m_study->frame->findChildren<QToolBar*>())
            onToolbar |= bar->actions().contains(review);
        QVERIFY(onToolbar);
        QVERIFY(!review->icon().pixmap(16, 16).isNull());
        QVERIFY(!review->icon().pixmap(24, 24).isNull());
        // Greyed until a dictionary is loaded, like the other orderings.
        m_study->frame->commands().updateAll();
        QVERIFY(!review->isEnabled());
    }

    void mostAtRiskFirstThenATestWritesOrdinaryRecords()
    {
        writeRecords(u"Ann"_s, earlierTests());
        load();
        trigger(Cmd::kReviewNeed);
        // 7 was wrong ten days ago, 3 right ten days ago, 5 right an hour ago; then the rest.
        QCOMPARE(order(), (QList<int>{7, 3, 5, 1, 2, 4, 6, 8, 9, 10}));
        // Sorting also returns to the first position, so the card now shows word 7.
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
        QCOMPARE(m_study->view->control<QWidget>(View::kWordId)->property("plainText").toString(), u"w7"_s);
        m_study->frame->commands().updateAll();
        QVERIFY(m_study->frame->commands().action(Cmd::kReviewNeed)->isChecked());
        QVERIFY(!m_study->frame->commands().action(Cmd::kNumberAscending)->isChecked());
        // Of the ten words, 7 and 3 are due and seven have no record. Word 5, asked an hour ago,
        // counts in neither number.
        QCOMPARE(statusText(), u"復習が必要な単語：2語　まだ出題されていない単語：7語"_s);

        // A test in this order asks 7 first, then 3; it is written as every test is.
        m_study->view->tabs()->setCurrentIndex(1);
        // The same command starts the test here and ends it further down.
        trigger(Cmd::kTestMode);
        QVERIFY(m_study->view->testMode());
        m_study->clock->advanceMs(4000);
        answer(true);
        QCOMPARE(m_study->doc->words().current().number, 3);
        m_study->clock->advanceMs(3000);
        answer(false);
        m_study->clock->advanceMs(2000);
        trigger(Cmd::kTestMode);
        QVERIFY(!m_study->view->testMode());
        // The earlier bytes must be unchanged, with one run appended. The clock steps of 4, 3 and
        // 2 seconds give kNow + 4 and kNow + 7 for the answers and kNow + 9 for the closing
        // marker.
        QCOMPARE(recordFile(u"Ann"_s),
            earlierTests() + marker(kNow) + record(kNow + 4, 7, 1) + record(kNow + 7, 3, 0) + marker(kNow + 9));

        // Recomputed when the run ends: all three asked today, so none due, ties by number.
        QCOMPARE(order(), (QList<int>{3, 5, 7, 1, 2, 4, 6, 8, 9, 10}));
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
        // Word 3 is not due although its latest answer was wrong, because it was asked only
        // moments ago.
        QCOMPARE(statusText(), u"復習が必要な単語：0語　まだ出題されていない単語：7語"_s);

        // The viewer reads the file with the new block.
        const auto entries = readViewerRecordFile(recordPath(u"Ann"_s), [](std::int32_t n) -> std::optional<QString> {
            return u"w%1"_s.arg(n);
        }).value;
        // Leaves the test if no entries came back, before the value is dereferenced.
        QVERIFY(entries);
        // Seven earlier records and four new ones. Index 7 is the new run's opening marker, so its
        // two answers are at 8 and 9.
        QCOMPARE(entries->size(), 11);
        QCOMPARE(entries->at(8).wordText(), u"w7"_s);
        QCOMPARE(entries->at(8).resultMark(), u"○"_s);
        QCOMPARE(entries->at(9).wordText(), u"w3"_s);
        QCOMPARE(entries->at(9).resultMark(), u"×"_s);
        QCOMPARE(m_study->messages.texts(), QStringList());
    }

    void frequencyOnTopAndOtherOrderingsAsBefore()
    {
        writeRecords(u"Ann"_s, earlierTests());
        load();
        trigger(Cmd::kReviewNeed);
        // Every word has the same frequency: the frequency ordering keeps the review order.
        trigger(Cmd::kFrequencyHighFirst);
        // Words of equal frequency have to keep their relative order, otherwise the review order
        // would be lost beneath the frequency ordering.
        QCOMPARE(order(), (QList<int>{7, 3, 5, 1, 2, 4, 6, 8, 9, 10}));
        m_study->frame->commands().updateAll();
        QVERIFY(m_study->frame->commands().action(Cmd::kReviewNeed)->isChecked());
        QVERIFY(m_study->frame->commands().action(Cmd::kFrequencyHighFirst)->isChecked());
        // Chosen again it is computed afresh, with the frequency ordering kept on top.
        m_study->doc->words().setCurrentPosition(4);
        trigger(Cmd::kReviewNeed);
        QCOMPARE(order(), (QList<int>{7, 3, 5, 1, 2, 4, 6, 8, 9, 10}));
        // The position was moved to 4 beforehand, so 1 shows that choosing the order again returns
        // to the first word even when the order comes out the same.
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
        QCOMPARE(m_study->doc->words().frequencyOrder(), FrequencyOrder::HighFirst);

        // A number ordering replaces both settings: the review command loses its check mark and
        // the frequency order falls back to None.
        trigger(Cmd::kNumberDescending);
        QCOMPARE(order(), (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        m_study->frame->commands().updateAll();
        QVERIFY(!m_study->frame->commands().action(Cmd::kReviewNeed)->isChecked());
        QCOMPARE(m_study->doc->words().frequencyOrder(), FrequencyOrder::None);
    }

    void withoutRecordsNumberOrderAndANote()
    {
        // Another learner's file is not Bob's.
        writeRecords(u"Ann"_s, earlierTests());
        // Ann's file stays in the data folder, but the learner is now Bob, who has no file of his
        // own.
        m_study->doc->profile.firstName = u"Bob"_s;
        load();
        // Descending order comes first, so the ascending order below must be the work of the
        // review command and not left over from loading.
        trigger(Cmd::kNumberDescending);
        trigger(Cmd::kReviewNeed);
        QCOMPARE(order(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(statusText(), u"この辞書のテストの記録がないため、番号順に並べました。"_s);
        m_study->frame->commands().updateAll();
        // The words are in plain number order, yet the review command is still the one shown as
        // chosen.
        QVERIFY(m_study->frame->commands().action(Cmd::kReviewNeed)->isChecked());
        QCOMPARE(m_study->messages.texts(), QStringList());
    }
};

QTEST_MAIN(TestReviewOrder)
#include "tst_revieworder.moc"
