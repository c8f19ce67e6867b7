#include "core/study/QuestionTimer.h"

#include "core/study/TestFrontEnd.h"
#include "core/study/TestRecorder.h"

#include <algorithm>

QuestionTimer::QuestionTimer(TestFlags& flags, TestFrontEnd& frontEnd, TestRecorder& recorder)
    : m_flags(flags)
    , m_frontEnd(frontEnd)
    , m_recorder(recorder)
{
}

void QuestionTimer::start()
{
    settleTimeout();
    m_flags.answered = false;
    // A time-out lets one click move on from its own question; left standing, it would swallow
    // the answer to this one, which would then go unrecorded.
    m_flags.timedOut = false;
    m_step = 0;
    m_running = true;
    ++m_question;
    m_frontEnd.startSteps();
}

void QuestionTimer::tick()
{
    if (!m_running)
        return;
    // The bar's range ends at kBarSteps; the last steps keep it full.
    m_frontEnd.setProgress(std::min(m_step, kBarSteps));
    if (m_flags.answered) {
        endAnswered();
        return;
    }
    if (m_flags.closing) {
        recordOpenQuestion();
        return;
    }
    if (++m_step >= kTimeoutSteps)
        timeOut();
}

void QuestionTimer::stop()
{
    m_running = false;
    m_frontEnd.stopSteps();
}

void QuestionTimer::endAnswered()
{
    stop();
    m_flags.answered = false;
    // The answer (or the end of the run) is recorded by whoever ended the question; the timer
    // adding a wrong answer here would count the question twice.
    if (m_flags.closing)
        return;
    m_frontEnd.beep();
    m_frontEnd.setProgress(0);
}

void QuestionTimer::recordOpenQuestion()
{
    stop();
    m_recorder.AddTestAnswer(m_frontEnd.selectedKind(), 0, m_frontEnd.currentWordNumber());
}

void QuestionTimer::timeOut()
{
    stop();
    m_frontEnd.beep();
    m_frontEnd.setProgress(0);

    const QuestionKind kind = m_frontEnd.selectedKind();
    QString text;
    if (kind == QuestionKind::ForeignToJapanese)
        text = m_frontEnd.correctChoiceText();
    else if (kind == QuestionKind::JapaneseToForeign)
        text = m_frontEnd.spellingAnswerWord();
    m_timeout = PendingTimeout{m_question, kind, m_frontEnd.currentWordNumber()};
    // Set before the pop-up shows, so that a click while it is open only moves on.
    m_flags.timedOut = true;
    m_flags.answered = false;
    m_frontEnd.ShowAnswer(text, 0, [this, alive = std::weak_ptr<bool>(m_alive), question = m_question] {
        if (!alive.expired())
            settleTimeoutOf(question);
    });
}

void QuestionTimer::settleTimeout()
{
    if (m_timeout)
        settleTimeoutOf(m_timeout->question);
}

void QuestionTimer::settleTimeoutOf(std::uint64_t question)
{
    if (!m_timeout || m_timeout->question != question)
        return;
    const PendingTimeout timeout = *m_timeout;
    m_timeout.reset();
    m_recorder.AddTestAnswer(timeout.kind, 0, timeout.wordNumber);
}
