#pragma once

#include "core/study/QuestionKind.h"
#include "core/study/QuestionTimer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>

class TestFrontEnd;
class TestRecorder;

// Test mode of the main view: starting and stopping a run, timing the questions and the
// sequence that follows every answer on a question page. Everything runs on the GUI thread;
// each question ends in exactly one record (or none outside a run), whatever order an answer,
// a time-out, the end of the run and the window closing come in.
class TestSession
{
public:
    TestSession(TestFrontEnd& frontEnd, TestRecorder& recorder);
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    const TestFlags& flags() const { return m_flags; }
    bool testMode() const { return m_flags.testMode; }
    void setBuzzer(bool on) { m_flags.buzzer = on; }
    // The view connects its step timer here.
    QuestionTimer& questionTimer() { return m_timer; }
    // An answer pop-up is open and its answer not yet handed on.
    bool answerShowing() const { return m_open.has_value(); }

    // The two halves of the test-mode command. The word on display when a run starts is asked
    // without a time limit.
    void StartTest();
    void StopTest();
    // Called by Next after it has moved to a new word; does nothing outside a run or on the
    // example page.
    void StartQuestionTimer();
    // A question page has judged an answer (result 1 right, 0 wrong); answerText is what the
    // pop-up shows. After a time-out the click only moves on. A click while the pop-up of an
    // earlier answer is still open is ignored.
    void AnswerGiven(int result, QuestionKind kind, const QString& answerText);
    // Esc on a question page.
    void escapePressed();
    // The main window is closing: an open timed question is recorded as wrong at once (what the
    // timer's next step would do), so a run written afterwards by StopTest holds it. A view that
    // goes away during a run calls this and then StopTest(), which then leaves its widgets alone.
    void windowClosing();

private:
    struct OpenAnswer
    {
        int result;
        QuestionKind kind;
        std::int32_t wordNumber;
        bool toRecord; // given during a run and not yet recorded
    };

    void answerClosed();
    void settleOpenAnswer();

    TestFrontEnd& m_frontEnd;
    TestRecorder& m_recorder;
    TestFlags m_flags;
    QuestionTimer m_timer;
    std::optional<OpenAnswer> m_open;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
