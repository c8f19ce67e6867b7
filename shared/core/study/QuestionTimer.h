#pragma once

#include "core/study/QuestionKind.h"

#include <cstdint>
#include <memory>
#include <optional>

class TestFrontEnd;
class TestRecorder;

// The flags test mode shares between the view, its pages and the question timer.
struct TestFlags
{
    bool testMode = false;
    bool answered = false; // the question ended by an answer or by stopping the run
    bool timedOut = false; // the next answer click only moves on
    bool buzzer = true;
    bool closing = false; // the main window is closing
};

// The time limit of one test question, stepped by tick() every kStepMs on the GUI thread.
// The bar fills in kBarSteps steps; with neither an answer nor the window closing the question
// times out after kTimeoutSteps steps: beep, the pop-up with the right answer, a wrong answer
// recorded when the pop-up is closed. An answer or the end of the run finishes the question at
// the next step with a beep and no record; the window closing records an open question as
// wrong, without a beep.
class QuestionTimer
{
public:
    static constexpr int kStepMs = 50;
    static constexpr int kBarSteps = 200;
    static constexpr int kTimeoutSteps = 210;

    QuestionTimer(TestFlags& flags, TestFrontEnd& frontEnd, TestRecorder& recorder);
    QuestionTimer(const QuestionTimer&) = delete;
    QuestionTimer& operator=(const QuestionTimer&) = delete;

    // Times the question now on display. A question still being timed is dropped unrecorded,
    // as moving on without answering drops it; a time-out not yet recorded is recorded first,
    // and timedOut is cleared, as it belongs to the question that timed out.
    void start();
    void tick();
    // Records a time-out whose pop-up is still open, so that whatever comes next (the click
    // that moves on, the end of the run, closing) neither loses it nor records it twice.
    void settleTimeout();

    bool isRunning() const { return m_running; }
    // Steps taken by the running question.
    int steps() const { return m_step; }
    bool timeoutPending() const { return m_timeout.has_value(); }

private:
    struct PendingTimeout
    {
        std::uint64_t question;
        QuestionKind kind;
        std::int32_t wordNumber;
    };

    void stop();
    void endAnswered();
    void recordOpenQuestion();
    void timeOut();
    void settleTimeoutOf(std::uint64_t question);

    TestFlags& m_flags;
    TestFrontEnd& m_frontEnd;
    TestRecorder& m_recorder;
    bool m_running = false;
    int m_step = 0;
    std::uint64_t m_question = 0; // tells a late pop-up closing from the current question's
    std::optional<PendingTimeout> m_timeout;
    // A pop-up that closes after the timer is gone finds this expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
