/*
 * Drives TestSession and its question timer through a scripted view that plays both the screen and
 * the record keeper, then compares the two logs it gathers. The session calls back into the view,
 * and the view's Next() calls StartQuestionTimer() in turn, so a whole run goes round without a
 * window or a clock. Time passes only through steps(), which ticks while the session keeps
 * stepping true. A non-modal pop-up's callback is held until closePopup(), so a test can put a
 * click, the end of the run or a closing window between showing an answer and recording it.
 */
#include "core/study/TestFrontEnd.h"
#include "core/study/TestRecorder.h"
#include "core/study/TestSession.h"

#include <QTest>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The main view and the document as test mode sees them: every call is logged, pop-ups stay
// open until the test closes them (or close at once, as a modal dialog's exec() would).
class ScriptedView final : public TestFrontEnd, public TestRecorder
{
public:
    // Declared first, so it is constructed before the members below and destroyed after them. A
    // callback into the view from the session's constructor or destructor would meet logs that are
    // not alive.
    TestSession session{*this, *this};

    QuestionKind kind = QuestionKind::ForeignToJapanese;
    // Next() adds one, so the first question of a view is word 1 and the one that startTimedRun()
    // leaves being timed is word 2. Expected records and pop-up texts count on these numbers.
    std::int32_t word = 1;
    QStringList log; // the view's side
    QStringList records; // the document's side
    QList<int> progress;
    // Written by startSteps() and stopSteps() alone, so it shows what the session last asked for.
    bool stepping = false;
    // A modal pop-up: whatever runs in its event loop, then closed before ShowAnswer returns.
    bool modal = false;
    std::function<void()> whileOpen;
    // The callbacks of the pop-ups still open, oldest first. More than one can wait when a run
    // moves on without closing the first.
    std::vector<std::function<void()>> openPopups;

    // What the view's step timer does: tick while the timer asks for steps.
    void steps(int n)
    {
        // The flag is looked at before each tick, so a tick that stops the timer also ends the
        // loop, and a count larger than needed does no harm: steps(5) on an answered question
        // ticks once.
        for (int i = 0; i < n && stepping; ++i)
            session.questionTimer().tick();
    }
    void closePopup()
    {
        QVERIFY(!openPopups.empty());
        // The callback leaves the list before it runs, because it leads back into the session,
        // which may call ShowAnswer() again and add to the same vector.
        auto closed = openPopups.front();
        openPopups.erase(openPopups.begin());
        closed();
    }
    // A run whose untimed first question is passed by, with the second one being timed.
    void startTimedRun()
    {
        // StartTest() leaves the word on display untimed, so it takes Next() to get a running
        // timer. Both logs are emptied afterwards, but progress is not: timeOut() counts its
        // entries from the view's creation and so also notices a bar update made before the first
        // step.
        session.StartTest();
        Next();
        log.clear();
        records.clear();
    }
    // Counts from the last time the log was cleared and matches whole entries, so judgement sounds
    // are not included.
    int beeps() const { return static_cast<int>(log.count(u"beep"_s)); }

    QuestionKind selectedKind() const override { return kind; }
    std::int32_t currentWordNumber() const override { return word; }
    // Both answer texts carry the word number, so the logged pop-up shows which question it
    // belongs to: 意味2 is word 2, 意味3 the one after it.
    QString correctChoiceText() const override { return u"意味%1"_s.arg(word); }
    QString spellingAnswerWord() const override { return u"word%1"_s.arg(word); }
    void startSteps() override { stepping = true; }
    void stopSteps() override { stepping = false; }
    void setProgress(int position) override { progress.append(position); }
    void beep() override { log.append(u"beep"_s); }
    void PlayJudgementSound(int result) override { log.append(u"sound %1"_s.arg(result)); }
    void clearSpellingInput() override { log.append(u"clear input"_s); }
    void ShowAnswer(const QString& text, int judgement, std::function<void()> closed) override
    {
        log.append(u"popup %1 %2"_s.arg(text).arg(judgement));
        if (!modal) {
            openPopups.push_back(std::move(closed));
            return;
        }
        // Emptied before it is called, so the script runs for one pop-up only, even if it brings
        // up another one itself.
        if (whileOpen)
            std::exchange(whileOpen, {})();
        closed();
    }
    void Next() override
    {
        // The word changes before the timer starts, so the session finds the new number if it asks
        // during the start. StartQuestionTimer() is called outside a run as well; leaving the
        // question untimed there is up to the session.
        log.append(u"next"_s);
        ++word;
        session.StartQuestionTimer();
    }
    void showTestControls(bool testing) override { log.append(testing ? u"bar shown"_s : u"bar hidden"_s); }
    void ApplyKindVisibility() override { log.append(u"kinds"_s); }

    void BeginTestRecord() override { records.append(u"begin"_s); }
    void AddTestAnswer(QuestionKind k, int result, std::int32_t number) override
    {
        records.append(u"kind %1 result %2 word %3"_s.arg(static_cast<int>(k)).arg(result).arg(number));
    }
    void EndTestRecord() override { records.append(u"end"_s); }
};

using Script = std::function<void(ScriptedView&)>;

} // namespace

// QTest columns need types known to Qt's meta-type system. The macro specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QuestionKind)
Q_DECLARE_METATYPE(Script)

class TestQuestionTimer : public QObject
{
    Q_OBJECT

private slots:
    void startAndStop()
    {
        ScriptedView view;
        view.session.StartTest();
        QCOMPARE(view.records, QStringList{u"begin"_s});
        QCOMPARE(view.log, (QStringList{u"bar shown"_s, u"kinds"_s}));
        QVERIFY(!view.stepping); // the word on display when the run starts is not timed

        // Stopping goes through the page visibility again after the bar is hidden, which is why a
        // second "kinds" entry is expected.
        view.session.StopTest();
        QCOMPARE(view.records, (QStringList{u"begin"_s, u"end"_s}));
        QCOMPARE(view.log, (QStringList{u"bar shown"_s, u"kinds"_s, u"bar hidden"_s, u"kinds"_s}));
        QVERIFY(!view.session.testMode());
    }

    void answerSequence_data()
    {
        QTest::addColumn<QuestionKind>("kind");
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<bool>("buzzer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("records");

        // "closed" is written by the test itself just before it closes the pop-up. Its place in
        // the list proves that "next" comes after the closing and the rest before it.
        const QStringList shown = {u"clear input"_s, u"popup 答え %1"_s, u"closed"_s, u"next"_s};
        // Works on a copy of the list, so shown can be used for every row. Lines without a place
        // marker are left alone, since QString::arg warns when it finds none. With result 0,
        // "sound %1" becomes "sound 0" and "next" stays as it is.
        const auto withResult = [](QStringList log, int result) {
            for (QString& line : log)
                line = line.contains(u"%1"_s) ? line.arg(result) : line;
            return log;
        };
        const auto spelling = QuestionKind::JapaneseToForeign;
        QTest::addRow("right in a run") << spelling << true << true << 1
                                        << withResult(QStringList{u"sound %1"_s} + shown, 1)
                                        << QStringList{u"kind 3 result 1 word 1"_s};
        QTest::addRow("wrong in a run") << spelling << true << true << 0
                                        << withResult(QStringList{u"sound %1"_s} + shown, 0)
                                        << QStringList{u"kind 3 result 0 word 1"_s};
        // Without the buzzer only the sound entry is missing; the pop-up and the record are the
        // same.
        QTest::addRow("buzzer off") << spelling << true << false << 1 << withResult(shown, 1)
                                    << QStringList{u"kind 3 result 1 word 1"_s};
        QTest::addRow("practice") << spelling << false << true << 1 << withResult(QStringList{u"sound %1"_s} + shown, 1)
                                  << QStringList{};
        // shown.mid(1) drops the leading "clear input", which is expected for the spelling kind
        // alone.
        QTest::addRow("eight-choice page leaves the spelling input")
            << QuestionKind::ForeignToJapanese << true << true << 1
            << withResult(QStringList{u"sound %1"_s} + shown.mid(1), 1) << QStringList{u"kind 2 result 1 word 1"_s};
    }

    // Sound, input cleared, pop-up; the record only when the pop-up has closed, then Next.
    void answerSequence()
    {
        QFETCH(QuestionKind, kind);
        QFETCH(bool, testMode);
        QFETCH(bool, buzzer);
        QFETCH(int, result);
        QFETCH(QStringList, log);
        QFETCH(QStringList, records);

        ScriptedView view;
        view.kind = kind;
        view.session.setBuzzer(buzzer);
        if (testMode)
            view.session.StartTest();
        // Starting the run has already logged the bar, the kinds and "begin"; the rows list only
        // what the answer causes.
        view.log.clear();
        view.records.clear();

        view.session.AnswerGiven(result, kind, u"答え"_s);
        QVERIFY(view.records.isEmpty());
        view.log.append(u"closed"_s);
        view.closePopup();
        QCOMPARE(view.log, log);
        QCOMPARE(view.records, records);
        QCOMPARE(view.stepping, testMode); // Next times the following question in a run only
    }

    void timeOut_data()
    {
        QTest::addColumn<QuestionKind>("kind");
        QTest::addColumn<QString>("shown");

        QTest::addRow("eight-choice page") << QuestionKind::ForeignToJapanese << u"意味2"_s;
        QTest::addRow("spelling page") << QuestionKind::JapaneseToForeign << u"word2"_s;
        // The learner went to the example page while the question was timed.
        QTest::addRow("example page") << QuestionKind::Browse << QString();
    }

    void timeOut()
    {
        QFETCH(QuestionKind, kind);
        QFETCH(QString, shown);

        ScriptedView view;
        // A question on the example page is never timed, so that row starts on the eight-choice
        // page and changes the page once the timer runs.
        view.kind = kind == QuestionKind::Browse ? QuestionKind::ForeignToJapanese : kind;
        view.startTimedRun();
        QVERIFY(view.stepping);
        view.kind = kind;

        view.steps(QuestionTimer::kTimeoutSteps - 1);
        QVERIFY(view.log.isEmpty());
        // One bar position per step: the first is 0, entry kBarSteps equals kBarSteps, and the
        // last is no higher. As the values never fall, the bar fills, then stays full until the
        // time-out.
        QCOMPARE(view.progress.size(), QuestionTimer::kTimeoutSteps - 1);
        QCOMPARE(view.progress.first(), 0);
        QCOMPARE(view.progress[QuestionTimer::kBarSteps], QuestionTimer::kBarSteps);
        QCOMPARE(view.progress.last(), QuestionTimer::kBarSteps);
        QVERIFY(std::is_sorted(view.progress.begin(), view.progress.end()));

        view.steps(1);
        QCOMPARE(view.log, (QStringList{u"beep"_s, u"popup %1 0"_s.arg(shown)}));
        QCOMPARE(view.progress.last(), 0);
        QVERIFY(!view.stepping);
        QVERIFY(view.records.isEmpty()); // recorded when the learner has seen the answer
        view.closePopup();
        // The kind recorded is that of the page shown when the time ran out, not of the page where
        // the question began: the example page row expects Browse here.
        QCOMPARE(view.records, QStringList{u"kind %1 result 0 word 2"_s.arg(static_cast<int>(kind))});
        QVERIFY(view.session.flags().timedOut);

        // The next click only moves on: no sound, no pop-up, no record.
        view.log.clear();
        // The click comes with result 1, yet the question already has its record with result 0.
        // The click uses up the timedOut flag, so the answer after it counts normally.
        view.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
        QCOMPARE(view.log, QStringList{u"next"_s});
        QCOMPARE(view.records.size(), 1);
        QVERIFY(!view.session.flags().timedOut);
        // The next question is timed again, unless it is asked on the example page.
        QCOMPARE(view.stepping, kind != QuestionKind::Browse);
    }

    void timerEndsWithTheQuestion_data()
    {
        QTest::addColumn<Script>("end");
        QTest::addColumn<QStringList>("records");

        QTest::addRow("answered") << Script([](ScriptedView& v) {
            v.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
        }) << QStringList{u"kind 2 result 1 word 2"_s};
        // Stopping the run or pressing Esc drops the open question: only "end" is expected, with
        // no result for word 2.
        QTest::addRow("run stopped") << Script([](ScriptedView& v) { v.session.StopTest(); }) << QStringList{u"end"_s};
        QTest::addRow("Esc") << Script([](ScriptedView& v) { v.session.escapePressed(); }) << QStringList{u"end"_s};
    }

    // The timer notices within one step, beeps, empties the bar and records nothing itself.
    void timerEndsWithTheQuestion()
    {
        QFETCH(Script, end);
        QFETCH(QStringList, records);

        ScriptedView view;
        // The buzzer setting covers the judgement sound only; the timer's own beep is still
        // expected below.
        view.session.setBuzzer(false);
        view.startTimedRun();
        view.steps(50);
        end(view);
        // Ending the question does not stop the steps by itself. The view has to keep ticking
        // until the timer has seen the change and calls stopSteps().
        QVERIFY(view.stepping);
        view.steps(1);
        QVERIFY(!view.stepping);
        QCOMPARE(view.beeps(), 1);
        QCOMPARE(view.progress.last(), 0);
        // Only the answered row has a pop-up open here, and its record waits for the closing.
        if (!view.openPopups.empty())
            view.closePopup();
        QCOMPARE(view.records, records);
    }

    // Whatever order an answer, a time-out, the end of the run and closing come in, the timed
    // question is recorded once, for its own word, inside its run.
    void oneRecordPerQuestion_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<int>("beeps");

        // steps(last) stops one tick before the time-out, steps(last + 1) reaches it.
        const int last = QuestionTimer::kTimeoutSteps - 1;
        // The tick that would have timed out finds the question answered: it beeps and stops, but
        // opens no second pop-up, so the one record keeps result 1.
        QTest::addRow("answer, then the step that would time out") << Script([last](ScriptedView& v) {
            v.steps(last);
            v.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
            v.steps(1);
            v.closePopup();
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 1 word 2"_s, u"end"_s} << 1;
        QTest::addRow("time-out, then a click while its pop-up is open") << Script([last](ScriptedView& v) {
            v.steps(last + 1);
            v.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
            v.closePopup();
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 0 word 2"_s, u"end"_s} << 1;
        // The record has to stand before "end" although the pop-up closes after StopTest(), and
        // that late closing must not add a second one.
        QTest::addRow("run stopped with the time-out pop-up open") << Script([last](ScriptedView& v) {
            v.steps(last + 1);
            v.session.StopTest();
            v.closePopup();
        }) << QStringList{u"kind 2 result 0 word 2"_s, u"end"_s} << 1;
        // The last step is there for the beep: the timer notices the answer only on a tick. The
        // window-closing row with the same kind of pop-up takes no step and expects 0.
        QTest::addRow("run stopped with the answer pop-up open") << Script([](ScriptedView& v) {
            v.session.AnswerGiven(0, QuestionKind::ForeignToJapanese, u"x"_s);
            v.session.StopTest();
            v.closePopup();
            v.steps(1);
        }) << QStringList{u"kind 2 result 0 word 2"_s, u"end"_s} << 1;
        // Unlike a stopped run, a closing window counts the open question as wrong: result 0 is
        // recorded with no pop-up and no beep.
        QTest::addRow("window closing on an open question") << Script([](ScriptedView& v) {
            v.steps(30);
            v.session.windowClosing();
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 0 word 2"_s, u"end"_s}
                                                            << 0;
        QTest::addRow("window closing with the answer pop-up open") << Script([](ScriptedView& v) {
            v.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
            v.session.windowClosing();
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 1 word 2"_s, u"end"_s} << 0;
        QTest::addRow("window closing with the time-out pop-up open") << Script([last](ScriptedView& v) {
            v.steps(last + 1);
            v.session.windowClosing();
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 0 word 2"_s, u"end"_s} << 1;
        QTest::addRow("run stopped, then the window closing") << Script([](ScriptedView& v) {
            v.session.StopTest();
            v.session.windowClosing();
        }) << QStringList{u"end"_s} << 0;
        // Two pop-ups are open at once and close oldest first. The first record still says word 2
        // although the view is on word 3 by then, so the number must belong to the question and
        // not be read from the view at closing time.
        QTest::addRow("moving on with the time-out pop-up open, the next question timing out too") << Script(
            [last](ScriptedView& v) {
                v.steps(last + 1);
                v.Next();
                v.steps(last + 1);
                v.closePopup();
                v.closePopup();
                v.session.StopTest();
            }) << QStringList{u"kind 2 result 0 word 2"_s, u"kind 2 result 0 word 3"_s, u"end"_s} << 2;
        QTest::addRow("moving on after a time-out, the next question answered") << Script([last](ScriptedView& v) {
            v.steps(last + 1);
            v.closePopup();
            v.Next();
            v.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
            v.closePopup();
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 0 word 2"_s, u"kind 2 result 1 word 3"_s, u"end"_s}
                                                                                << 1;
        // The steps run inside ShowAnswer(), before its callback. The first of the five ticks sees
        // the answer, beeps and stops, so the other four never happen. Closing then records word 2
        // and moves on to word 3, which StopTest() drops without a record.
        QTest::addRow("modal answer pop-up with steps in its event loop") << Script([](ScriptedView& v) {
            v.modal = true;
            v.whileOpen = [&v] { v.steps(5); };
            v.session.AnswerGiven(1, QuestionKind::ForeignToJapanese, u"x"_s);
            v.modal = false;
            v.session.StopTest();
        }) << QStringList{u"kind 2 result 1 word 2"_s, u"end"_s} << 1;
    }

    void oneRecordPerQuestion()
    {
        QFETCH(Script, script);
        QFETCH(QStringList, records);
        QFETCH(int, beeps);

        ScriptedView view;
        view.startTimedRun();
        script(view);
        QCOMPARE(view.records, records);
        // Compared before the extra steps below, because a timer still running beeps once more
        // when it notices that the run is over.
        QCOMPARE(view.beeps(), beeps);
        // Nothing is left to be recorded by a later step or pop-up.
        view.steps(QuestionTimer::kTimeoutSteps);
        while (!view.openPopups.empty())
            view.closePopup();
        QCOMPARE(view.records, records);
        QVERIFY(!view.session.answerShowing());
    }

    // Moving on without answering drops the question and times the new one from the start.
    void movingOnRestartsTheTimer()
    {
        ScriptedView view;
        view.startTimedRun();
        // Without a restart the second question would time out 200 steps early, within the steps
        // that follow Next().
        view.steps(200);
        view.Next();
        view.steps(QuestionTimer::kTimeoutSteps - 1);
        QVERIFY(view.log.filter(u"popup"_s).isEmpty());
        view.steps(1);
        QCOMPARE(view.log.filter(u"popup"_s), QStringList{u"popup 意味3 0"_s});
        view.closePopup();
        QCOMPARE(view.records, QStringList{u"kind 2 result 0 word 3"_s});
    }

    void noTimerOutsideARunOrOnTheExamplePage()
    {
        ScriptedView view;
        // Two separate reasons to refuse: here no run has begun, further down a run is on but the
        // example page is shown.
        view.session.StartQuestionTimer();
        QVERIFY(!view.stepping);
        view.session.StartTest();
        view.kind = QuestionKind::Browse;
        view.session.StartQuestionTimer();
        QVERIFY(!view.stepping);
    }
};

// Steps are made by hand, so an application object without a GUI is enough. The .moc include
// supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQuestionTimer)
#include "tst_questiontimer.moc"
