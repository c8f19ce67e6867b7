/*
 * Plays question runs in the assembled study window and compares the record file byte for byte
 * with what was answered. Time has two separate hands: the mock clock gives the stamps in the
 * records, and steps() moves the question timer. An answer or a time-out opens a modal pop-up, so
 * answerPopup() has to be called before the click or step that causes it. The test mode command is
 * a toggle, which is why the same trigger() starts and ends a run. Cases end with
 * expectNoSurprises(), which finds pop-ups that came unasked or never came.
 */
#include "core/authoring/DictionaryWriter.h"
#include "core/platform/TreeFile.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgPopup.h"
#include "Lexfolio/CDlgRecord.h"
#include "Lexfolio/CDlgTab02.h"
#include "Lexfolio/CDlgTab03.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/JudgementSound.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "Lexfolio/StartViewer.h"
#include "lexfolio/StudyFixture.h"
#include "support/MockClock.h"
#include "support/RecordBytes.h"
#include "support/RecordingSoundOutput.h"
#include "support/ScriptedMessages.h"
#include "support/TestWords.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;
using View = CLexfolioView;
using Channel = SoundOutput::Channel;

namespace {

// 2026-12-20 03:26:21 UTC.
constexpr std::int64_t kStart = 0x6B274ADD;

// One record as the file holds it, seconds after the run's start.
QByteArray record(std::int64_t secondsAfterStart, int word, int result, int kind)
{
    return recordBytes(static_cast<std::uint32_t>(kStart + secondsAfterStart), static_cast<std::uint32_t>(word),
        static_cast<std::uint32_t>(result), static_cast<std::uint32_t>(kind));
}

// A marker stands at the start and at the end of a run in the file, with the answers between the
// two.
QByteArray marker(std::int64_t secondsAfterStart)
{
    return markerBytes(static_cast<std::uint32_t>(kStart + secondsAfterStart));
}

} // namespace

// Qt Test runs all cases on this one object, so its members outlive a case; init and cleanup have
// to bring them back to the start.
class TestTestMode final : public QObject
{
    Q_OBJECT

    struct Popup
    {
        QString text;
        // 1 for a right answer, 0 for a wrong one and also for a time-out.
        int judgement;
    };

    RecordingSoundOutput m_sounds;
    QList<Popup> m_popups;
    // Optional so that each case can build a new window and document in place. Pointers to
    // controls taken from it are good for one case only.
    std::optional<StudyFixture<View>> m_study;

    // The command states are refreshed first, so the action is triggered in the state it has at
    // this moment of the run and not in the one left by an earlier step.
    void trigger(int id)
    {
        m_study->frame->commands().updateAll();
        m_study->frame->commands().action(id)->trigger();
    }
    // Loads the dictionary, selects a tab page and starts a run.
    void startRun(int tab = 1)
    {
        m_study->view->control<QComboBox>(View::kDictionaryChoiceId)->setEditText(u"Alpha"_s);
        m_study->view->control<QPushButton>(View::kLoadId)->click();
        // Tab 1 is the page with the choice buttons, whose answers are recorded with kind 2; tab 2
        // is the spelling page with kind 3.
        m_study->view->tabs()->setCurrentIndex(tab);
        trigger(Cmd::kTestMode);
        QVERIFY(m_study->view->testMode());
    }

    int currentWord() const { return m_study->doc->words().current().number; }
    void clickChoice(bool right)
    {
        // Positions count from 1. The wrong button is the one after the correct one, going round
        // at the end: with kCount 8, correct 3 gives 4 and correct 8 gives 8 % 8 + 1 = 1.
        const int correct = m_study->view->choices().correctPosition;
        m_study->view->choicePage()->button(right ? correct : correct % ChoiceSet::kCount + 1)->click();
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_study->view->stepQuestionTimer();
    }
    int progress() const { return m_study->view->control<QProgressBar>(View::kProgressId)->value(); }

    // The next answer pop-up: noted, whileOpen run, the clock moved on, then "OK".
    void answerPopup(std::function<void()> whileOpen = {}, std::int64_t openMs = 0)
    {
        // The handler runs later, when the dialog opens, so it holds copies of whileOpen and
        // openMs. It works inside the pop-up: what whileOpen does happens while the click or step
        // that opened it has not yet returned.
        m_study->dialogs->onNextDialog([this, whileOpen, openMs](QDialog& d) {
            auto* popup = qobject_cast<CDlgPopup*>(&d);
            if (!popup)
                return int(QDialog::Rejected);
            // Text and judgement are read before whileOpen runs, so that nothing done meanwhile
            // can change what is noted.
            m_popups.append({popup->answerText(), popup->judgement()});
            if (whileOpen)
                whileOpen();
            // Moved before "OK", because an answer is stamped after its pop-up has closed: 3 s of
            // thinking and 1 s of pop-up give a record at second 4.
            m_study->clock->advanceMs(openMs);
            findControl<QPushButton>(d, 1)->click();
            return int(QDialog::Accepted);
        });
    }

    // A file that is missing and one that is empty both come back as an empty array;
    // recordFileExists() tells the two apart.
    QByteArray recordFile() const
    {
        QFile f(m_study->doc->recordPlace().filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool recordFileExists() const { return QFileInfo::exists(m_study->doc->recordPlace().filePath()); }

    // Three ways a case can go astray: a dialog nobody scripted, a scripted one that never opened,
    // and a message left unread. A case that expects messages must clear them before calling this.
    void expectNoSurprises()
    {
        QCOMPARE(m_study->dialogs->unexpectedDialogs(), 0);
        QCOMPARE(m_study->dialogs->pendingHandlers(), 0);
        QCOMPARE(m_study->messages.texts(), QStringList());
    }

private slots:
    void initTestCase() { QVERIFY2(actAsStudyProgram(), "run through CTest (XDG_CONFIG_HOME unset)"); }

    void init()
    {
        m_study.emplace(kStart);
        // Sounds are compared by name, so four bytes are enough for each file.
        for (const QString& name : {u"Quiz_Right01.wav"_s, u"Quiz_False01.wav"_s, u"beep.wav"_s}) {
            QFile f(m_study->programFolder() + u"BGM/"_s + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
        m_sounds.clear();
        m_popups.clear();
        // Assembled only after the sound files are in the BGM folder and the lists of the previous
        // case are empty.
        QVERIFY(m_study->assembleForTesting(m_sounds));
        // Messages from the assembly would otherwise be counted against the case by
        // expectNoSurprises().
        m_study->messages.clear();
    }

    void cleanup() { m_study.reset(); }

    void wholeRunReachesTheRecordFile()
    {
        auto* bar = m_study->view->control<QProgressBar>(View::kProgressId);
        auto* loadButton = m_study->view->control<QPushButton>(View::kLoadId);
        startRun();
        QVERIFY(m_study->frame->testMode());
        QVERIFY(bar->isVisible());
        QVERIFY(!loadButton->isVisible());
        // The word on the card when the run starts is asked without a time limit.
        QVERIFY(!m_study->view->questionStepsRunning());

        // Untimed first answer, right.
        m_study->clock->advanceMs(3000);
        answerPopup({}, 1000);
        clickChoice(true);
        QCOMPARE(currentWord(), 2);
        QVERIFY(m_study->view->questionStepsRunning());

        // Timed answer, wrong; the timer's next step ends the question while the pop-up shows.
        // Each step shows the steps taken before it.
        steps(40);
        QCOMPARE(progress(), 39);
        m_study->clock->advanceMs(2000);
        // The answer does not stop the timer by itself: the step taken under the pop-up ends the
        // question, with a beep and no time-out.
        answerPopup([this] { steps(1); }, 1000);
        clickChoice(false);
        QCOMPARE(progress(), 0);
        QCOMPARE(currentWord(), 3);

        // Left unanswered: the bar is full after 200 steps, the time-out comes at 210.
        steps(209);
        // Step 209 is still one short of the limit, so no third pop-up has come, while the bar has
        // stood at its full value since step 200.
        QCOMPARE(m_popups.size(), 2);
        QCOMPARE(progress(), QuestionTimer::kBarSteps);
        m_study->clock->advanceMs(10000);
        answerPopup({}, 1000);
        steps(1);
        QCOMPARE(m_popups.size(), 3);
        QCOMPARE(progress(), 0);
        // After a time-out the timer rests and the word stays on the card until the learner
        // clicks.
        QVERIFY(!m_study->view->questionStepsRunning());

        // The click after the time-out only moves on.
        m_study->clock->advanceMs(2000);
        clickChoice(true);
        QCOMPARE(m_popups.size(), 3);
        QCOMPARE(currentWord(), 4);

        // A spelling answer, typed in capitals with a trailing blank.
        m_study->view->tabs()->setCurrentIndex(2);
        m_study->view->spellingPage()->input()->setText(u"W4 "_s);
        QLineEdit* input = m_study->view->spellingPage()->input();
        answerPopup(
            [this, input] {
                // The field is emptied as soon as the answer is taken, before the pop-up closes.
                QCOMPARE(input->text(), QString());
                steps(1);
            },
            1000);
        m_study->view->spellingPage()->decideButton()->click();
        QCOMPARE(currentWord(), 5);

        // Esc on the question page ends the run; the running timer still ends with its beep.
        m_study->clock->advanceMs(4000);
        // Word 5 is open and timed at this moment. Leaving with Esc drops it without a record,
        // unlike closing the window, which enters the open question as wrong.
        QTest::keyClick(m_study->view->spellingPage(), Qt::Key_Escape);
        QVERIFY(!m_study->view->testMode());
        QVERIFY(!m_study->frame->testMode());
        QVERIFY(!bar->isVisible());
        QVERIFY(loadButton->isVisible());
        steps(1);
        QVERIFY(!m_study->view->questionStepsRunning());

        // Each entry is eight hex digits of time, six of word number, one of result and one of
        // kind; a marker has FFFFFF00 after its time. Word 1 was answered after 3 s and its pop-up
        // took 1 s, so it stands at 6B274ADD + 4 = 6B274AE1. Word 2 follows at second 7, the
        // time-out of word 3 at 18, the spelled word 4 at 21 and the closing marker at 25.
        QCOMPARE(recordFile(), QByteArray("6B274ADDFFFFFF00"
                                          "6B274AE100000112"
                                          "6B274AE400000202"
                                          "6B274AEF00000302"
                                          "6B274AF200000413"
                                          "6B274AF6FFFFFF00"));
        // The choice page is answered with the meaning, the spelling page with the word. The last
        // text is the dictionary's "w4", not the "W4 " that was typed.
        const QList<std::pair<QString, int>> popups = {{u"m1"_s, 1}, {u"m2"_s, 0}, {u"m3"_s, 0}, {u"w4"_s, 1}};
        QCOMPARE(m_popups.size(), popups.size());
        for (qsizetype i = 0; i < popups.size(); ++i) {
            QCOMPARE(m_popups[i].text, popups[i].first);
            QCOMPARE(m_popups[i].judgement, popups[i].second);
        }
        // In order: word 1 right; word 2 wrong, then the beep ending its time; the time-out of
        // word 3, which has a beep but no judgement sound; word 4 right with its beep; the beep
        // after Esc.
        QCOMPARE(m_sounds.names(), (QStringList{u"Quiz_Right01.wav"_s, u"Quiz_False01.wav"_s, u"beep"_s, u"beep"_s,
                                       u"Quiz_Right01.wav"_s, u"beep"_s, u"beep"_s}));
        QCOMPARE(m_study->dialogs->dialogTitles(), QStringList(4, u"答え"_s));
        expectNoSurprises();
    }

    // An answer and the time-out meeting in one step record the question once.
    void answerAndTimeoutInOneStep_data()
    {
        QTest::addColumn<bool>("answerFirst");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QStringList>("sounds");

        QTest::addRow("answer, then the step that would time out")
            << true << 1 << QStringList{u"Quiz_Right01.wav"_s, u"beep"_s};
        QTest::addRow("time-out, then a click while its pop-up shows") << false << 0 << QStringList{u"beep"_s};
    }
    void answerAndTimeoutInOneStep()
    {
        QFETCH(bool, answerFirst);
        QFETCH(int, recorded);
        QFETCH(QStringList, sounds);

        startRun();
        answerPopup();
        clickChoice(true);
        // The sounds of the untimed first question are not part of the comparison.
        m_sounds.clear();
        // One step short of the time-out, so the next step decides which of the two comes first.
        steps(QuestionTimer::kTimeoutSteps - 1);
        if (answerFirst) {
            // The step that would have timed the question out falls under the pop-up of the
            // answer. It only ends the question with a beep, and the answer stays recorded as
            // right.
            answerPopup([this] { steps(1); });
            clickChoice(true);
        } else {
            // The click lands while the time-out is being shown. It is not judged and makes no
            // sound, but it does move on to word 3.
            answerPopup([this] { clickChoice(true); });
            steps(1);
        }
        QCOMPARE(m_popups.size(), 2);
        QCOMPARE(currentWord(), 3);
        QCOMPARE(m_sounds.names(), sounds);

        trigger(Cmd::kTestMode);
        // The clock is never moved in this case, so every stamp is second 0.
        QCOMPARE(recordFile(), marker(0) + record(0, 1, 1, 2) + record(0, 2, recorded, 2) + marker(0));
        expectNoSurprises();
    }

    void timeoutPopupOpenWhenTheRunStops()
    {
        startRun();
        answerPopup();
        clickChoice(true);
        steps(QuestionTimer::kTimeoutSteps - 1);
        QByteArray writtenMeanwhile;
        answerPopup(
            [this, &writtenMeanwhile] {
                // The run is ended from inside the time-out's pop-up, at second 2. Both the
                // time-out and the closing marker have to carry that second, and the one that
                // passes afterwards must appear nowhere.
                m_study->clock->advanceMs(2000);
                trigger(Cmd::kTestMode);
                writtenMeanwhile = recordFile();
            },
            1000);
        steps(1);

        // The time-out went into the run before it was closed, and only there.
        QCOMPARE(writtenMeanwhile, marker(0) + record(0, 1, 1, 2) + record(2, 2, 0, 2) + marker(2));
        QCOMPARE(recordFile(), writtenMeanwhile);
        // Nothing may stay in memory, or the next run would write it again.
        QCOMPARE(m_study->doc->testRecords().count(), 0);
        QVERIFY(!m_study->view->testMode());
        QVERIFY(!m_study->view->questionStepsRunning());
        expectNoSurprises();
    }

    // A time-out belongs to its run: the first answer after the run is stopped (in the next run
    // or in practice) is shown, sounded and, in a run, recorded.
    void timeoutDoesNotOutliveItsRun_data()
    {
        QTest::addColumn<bool>("nextRun");
        QTest::addColumn<QByteArray>("secondRun");

        QTest::addRow("the next run's first answer") << true << marker(0) + record(0, 2, 1, 2) + marker(0);
        QTest::addRow("a practice answer") << false << QByteArray();
    }
    void timeoutDoesNotOutliveItsRun()
    {
        QFETCH(bool, nextRun);
        QFETCH(QByteArray, secondRun);

        startRun();
        answerPopup();
        clickChoice(true);
        answerPopup();
        // Leaves word 2 timed out with its pop-up closed, but without the click that would move
        // on.
        steps(QuestionTimer::kTimeoutSteps);
        QCOMPARE(m_popups.size(), 2);
        trigger(Cmd::kTestMode);
        const QByteArray firstRun = marker(0) + record(0, 1, 1, 2) + record(0, 2, 0, 2) + marker(0);
        QCOMPARE(recordFile(), firstRun);

        // Either a second run begins or the learner is back in practice; in both cases word 2 is
        // still on the card.
        if (nextRun)
            trigger(Cmd::kTestMode);
        QCOMPARE(m_study->view->testMode(), nextRun);
        m_sounds.clear();
        answerPopup();
        clickChoice(true);
        // A third pop-up shows that the click was judged. Had the time-out survived the end of its
        // run, the click would only have moved on.
        QCOMPARE(m_popups.size(), 3);
        QCOMPARE(m_popups.last().judgement, 1);
        // No beep, since the first question of a run and a practice answer have no time limit.
        QCOMPARE(m_sounds.names(), QStringList{u"Quiz_Right01.wav"_s});
        QCOMPARE(currentWord(), 3);
        if (nextRun)
            trigger(Cmd::kTestMode);
        QCOMPARE(recordFile(), firstRun + secondRun);
        expectNoSurprises();
    }

    void closingDuringARun_data()
    {
        QTest::addColumn<bool>("timedQuestionOpen");
        QTest::addColumn<QByteArray>("written");

        QTest::addRow("a timed question open")
            << true << marker(0) + record(0, 1, 1, 2) + record(5, 2, 0, 2) + marker(6);
        // The first question has no time limit: closing leaves it unrecorded, and a run
        // without answers leaves no trace.
        QTest::addRow("the first question open") << false << QByteArray();
    }
    void closingDuringARun()
    {
        QFETCH(bool, timedQuestionOpen);
        QFETCH(QByteArray, written);

        startRun();
        if (timedQuestionOpen) {
            answerPopup();
            clickChoice(true);
            // Well short of the time-out, so the question is still open when the window closes.
            steps(30);
        }
        m_sounds.clear();
        m_study->clock->advanceMs(5000);
        // Closing enters the open timed question as wrong at second 5; the closing marker is
        // written a second later, when the view is destroyed.
        QVERIFY(m_study->frame->close());
        QVERIFY(!m_study->frame->isVisible());
        QVERIFY(!m_study->view->questionStepsRunning());
        // No beep while the window closes.
        QVERIFY(m_sounds.names().isEmpty());

        // The run is written as the view goes with the frame.
        m_study->clock->advanceMs(1000);
        // From here on only the document may be used, since view and frame are gone.
        m_study->closeWindow();
        QCOMPARE(recordFile(), written);
        QCOMPARE(recordFileExists(), !written.isEmpty());
        QCOMPARE(m_study->doc->testRecords().count(), 0);
        expectNoSurprises();
    }

    // Outside a run answers are judged, sounded and shown but neither timed nor recorded; with
    // the buzzer off a run shows its answers silently and still beeps at the end of a timed one.
    void answersOutsideARunAndWithoutBuzzer_data()
    {
        QTest::addColumn<bool>("testing");
        QTest::addColumn<bool>("buzzer");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QByteArray>("written");

        QTest::addRow("practice") << false << true << QStringList{u"Quiz_Right01.wav"_s, u"Quiz_False01.wav"_s}
                                  << QByteArray();
        QTest::addRow("test, buzzer off") << true << false << QStringList{u"beep"_s}
                                          << marker(0) + record(0, 1, 1, 2) + record(0, 2, 0, 2) + marker(0);
    }
    void answersOutsideARunAndWithoutBuzzer()
    {
        QFETCH(bool, testing);
        QFETCH(bool, buzzer);
        QFETCH(QStringList, sounds);
        QFETCH(QByteArray, written);

        if (!buzzer)
            trigger(Cmd::kBuzzer);
        QCOMPARE(m_study->view->buzzer(), buzzer);
        // Practice goes through startRun() as well, because that also loads the dictionary. The
        // run is ended again without an answer and so leaves nothing in the file.
        startRun();
        if (!testing)
            trigger(Cmd::kTestMode);
        QCOMPARE(m_study->view->testMode(), testing);

        // The step under each pop-up would beep if a timed question were open. In the run without
        // buzzer that is so for the second answer only, hence the single beep expected.
        answerPopup([this] { steps(1); });
        clickChoice(true);
        QCOMPARE(m_study->view->questionStepsRunning(), testing);
        answerPopup([this] { steps(1); });
        clickChoice(false);
        QCOMPARE(m_popups.size(), 2);
        QCOMPARE(currentWord(), 3);
        QCOMPARE(m_sounds.names(), sounds);

        if (testing)
            trigger(Cmd::kTestMode);
        QCOMPARE(recordFile(), written);
        // Practice must not even create the record file.
        QCOMPARE(recordFileExists(), !written.isEmpty());
        expectNoSurprises();
    }

    void resultsDialogShowsTheRun()
    {
        startRun();
        answerPopup();
        clickChoice(true);
        answerPopup();
        clickChoice(false);
        trigger(Cmd::kTestMode);

        QStringList rows;
        QString summary;
        m_study->dialogs->onNextDialog([&](QDialog& d) {
            auto* dialog = qobject_cast<CDlgRecord*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            summary = dialog->summary()->text();
            for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = dialog->list()->topLevelItem(i);
                QStringList cells;
                // Column 0 is left out of the comparison.
                for (int c = 1; c < 5; ++c)
                    cells.append(item->text(c));
                rows.append(cells.join(u'|'));
            }
            return int(QDialog::Accepted);
        });
        trigger(Cmd::kResults);
        // The newest entry comes first, so the closing marker leads and the opening one ends the
        // list; markers have empty cells.
        QCOMPARE(rows, (QStringList{u"|||"_s, u"2|w2|×|外→日"_s, u"1|w1|○|外→日"_s, u"|||"_s}));
        // One right answer out of two gives 50.0 %.
        QCOMPARE(summary, u"正解数：1個　正解率：50.0%"_s);
        expectNoSurprises();
    }

    void viewerCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("programThere");
        QTest::addRow("viewer beside the program") << Cmd::kResultsViewer << true;
        QTest::addRow("no viewer") << Cmd::kResultsViewer << false;
        QTest::addRow("editor beside the program") << Cmd::kWordListEditor << true;
        QTest::addRow("no editor") << Cmd::kWordListEditor << false;
    }
    void viewerCommand()
    {
        QFETCH(int, command);
        QFETCH(bool, programThere);
        const bool viewer = command == Cmd::kResultsViewer;
        const QString started = m_study->dir.filePath(u"started"_s);
        if (programThere) {
            QFile program(
                viewer ? viewerProgramPath(m_study->programFolder()) : editorProgramPath(m_study->programFolder()));
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write(u"#!/bin/sh\ntouch '%1'\n"_s.arg(started).toUtf8());
            // Closed before it is started, since the system refuses to execute a file that is
            // still open for writing.
            program.close();
            QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Enabled with no dictionary loaded.
        trigger(command);
        if (programThere) {
            // The started program is a process of its own; the command does not wait for it.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 10000);
            QVERIFY(m_study->messages.shown().isEmpty());
        } else {
            QCOMPARE(m_study->messages.texts(),
                QStringList{viewer ? u"Markscope を起動できません。"_s : u"単語集エディタを起動できません。"_s});
            QCOMPARE(m_study->messages.shown().first().caption, u"エラー"_s);
        }
    }

    // A message of the program shown during a timed question stops its clock until it closes.
    void messageBoxPausesTheQuestion()
    {
        startRun();
        answerPopup();
        clickChoice(true);
        steps(10);
        const int before = progress();
        int stepsInBox = -1;
        bool timerInBox = true;
        // The callback runs while the message is open, and it captures local variables by
        // reference.
        m_study->messages.whileShown([&](const MessageRequest&) {
            // Long enough to time out the question several times over.
            steps(QuestionTimer::kTimeoutSteps * 2);
            stepsInBox = progress();
            // Handing the steps back to the view's own timer shows whether that timer really
            // rests, and not only that steps made by hand are ignored.
            m_study->view->setManualQuestionSteps(false);
            timerInBox = m_study->view->questionStepTimer().isActive();
        });
        // Jumping is refused during a run, which is an easy way to get a message on the screen.
        m_study->view->control<QPushButton>(View::kJumpId)->click();
        // Takes the callback away before the locals it refers to are gone.
        m_study->messages.whileShown({});
        QCOMPARE(m_study->messages.texts(), QStringList{u"テストモードでは無効です。"_s});
        QVERIFY(before > 0);
        QCOMPARE(stepsInBox, before);
        QVERIFY(!timerInBox);
        QCOMPARE(progress(), before);
        QVERIFY(m_popups.size() == 1);
        // Closed: the clock goes on.
        QVERIFY(m_study->view->questionStepTimer().isActive());
        // Back to steps by hand, so that real ticks cannot mix with the five that follow.
        m_study->view->setManualQuestionSteps(true);
        steps(5);
        QVERIFY(progress() > before);
        m_study->messages.clear();
        expectNoSurprises();
    }

    // A full disk during a run is told at its first answer and at its end, on the error icon; the
    // answers reach the record file with the next run once there is room again.
    void fullDiskIsToldAndTheRunKept()
    {
        TreeFile::setFreeSpaceForTesting(0);
        // The pretended free space is shared by the whole program. The guard resets it even when a
        // check fails and leaves the case early, so later cases can write again.
        const auto room = qScopeGuard([] { TreeFile::setFreeSpaceForTesting(-1); });
        startRun();
        m_study->clock->advanceMs(3000);
        answerPopup();
        clickChoice(true);
        QCOMPARE(m_study->messages.texts().size(), 1);
        QVERIFY(m_study->messages.texts().constFirst().startsWith(u"解答を記録するファイルに書き込めませんでした。"_s));
        answerPopup();
        clickChoice(false);
        // The second answer cannot be written either, but the learner is told once per run and not
        // at every answer.
        QCOMPARE(m_study->messages.texts().size(), 1);
        trigger(Cmd::kTestMode);
        QVERIFY(!m_study->view->testMode());
        QCOMPARE(m_study->messages.texts().size(), 2);
        QVERIFY(m_study->messages.texts().constLast().startsWith(u"ファイルに書き込めませんでした。"_s));
        QCOMPARE(m_study->messages.icons(), QList<MessageIcon>(2, MessageIcon::Error));
        QCOMPARE(recordFile(), QByteArray());

        TreeFile::setFreeSpaceForTesting(-1);
        m_study->messages.clear();
        trigger(Cmd::kTestMode);
        QVERIFY(m_study->view->testMode());
        answerPopup();
        clickChoice(true);
        trigger(Cmd::kTestMode);
        // The kept run comes first with its own stamps: start at 0, words 1 and 2 and the end at
        // 3. The new run follows, all at second 3, and continues with word 3.
        QCOMPARE(recordFile(), marker(0) + record(3, 1, 1, 2) + record(3, 2, 0, 2) + marker(3) + marker(3)
                                   + record(3, 3, 1, 2) + marker(3));
        expectNoSurprises();
    }

    // The keyboard answers only what the learner chooses: no button keeps the focus for the
    // next question, keys 1 to 8 choose the buttons in order.
    void keyboardOnTheQuestionPages()
    {
        // Switching pages puts the keyboard where the page is answered.
        m_study->view->tabs()->setCurrentIndex(2);
        QCOMPARE(m_study->frame->focusWidget(), m_study->view->spellingPage()->input());
        m_study->view->tabs()->setCurrentIndex(0);
        startRun(1);
        QCOMPARE(m_study->frame->focusWidget(), m_study->view->choicePage());

        const int correct = m_study->view->choices().correctPosition;
        const int wrong = correct % ChoiceSet::kCount + 1;
        // The learner clicked a wrong button last: it has the focus, and the digit key goes
        // from it to the page.
        m_study->view->choicePage()->button(wrong)->setFocus();
        answerPopup();
        QTest::keyClick(m_study->view->choicePage()->button(wrong), Qt::Key(Qt::Key_0 + correct));
        QCOMPARE(m_popups.size(), 1);
        QCOMPARE(m_popups.last().judgement, 1);
        // Read again after the answer, because moving to the next question may have moved the
        // focus.
        QWidget* focus = m_study->frame->focusWidget();
        for (int position = 1; position <= ChoiceSet::kCount; ++position)
            QVERIFY2(focus != m_study->view->choicePage()->button(position), qPrintable(QString::number(position)));

        // Space on the next question answers nothing; a keypad digit does.
        QTest::keyClick(focus, Qt::Key_Space);
        // No pop-up is scripted for the space key, so an answer would also show up as an
        // unexpected dialog.
        QCOMPARE(m_popups.size(), 1);
        const int next = m_study->view->choices().correctPosition % ChoiceSet::kCount + 1;
        answerPopup();
        // The button after the correct one is wrong, hence judgement 0 below. The key code works
        // because the digit keys follow Key_0 in order.
        QTest::keyClick(m_study->frame->focusWidget(), Qt::Key(Qt::Key_0 + next), Qt::KeypadModifier);
        QCOMPARE(m_popups.size(), 2);
        QCOMPARE(m_popups.last().judgement, 0);
        // Keys beyond 8 choose nothing.
        QTest::keyClick(m_study->frame->focusWidget(), Qt::Key_9);
        QCOMPARE(m_popups.size(), 2);
        trigger(Cmd::kTestMode);
        expectNoSurprises();
    }

    // Without the test's hand on the steps, the view's own timer takes them every 50 ms.
    void stepTimerDrivesTheQuestion()
    {
        m_study->view->setManualQuestionSteps(false);
        startRun();
        // The first question of a run is untimed, so the timer starts only after it is answered.
        QVERIFY(!m_study->view->questionStepTimer().isActive());
        answerPopup();
        clickChoice(true);
        QVERIFY(m_study->view->questionStepTimer().isActive());
        QCOMPARE(m_study->view->questionStepTimer().interval(), QuestionTimer::kStepMs);
        QTRY_VERIFY(progress() > 0);
        trigger(Cmd::kTestMode);
        // Ending the run does not stop the timer at once: its next tick ends the open question
        // with a beep, so the test has to wait for it.
        QTRY_VERIFY(!m_study->view->questionStepTimer().isActive());
        QCOMPARE(progress(), 0);
        QCOMPARE(m_sounds.names().last(), u"beep"_s);
    }
};

QTEST_MAIN(TestTestMode)
#include "tst_testmode.moc"
