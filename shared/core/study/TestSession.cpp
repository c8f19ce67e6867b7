#include "core/study/TestSession.h"

#include "core/study/TestFrontEnd.h"
#include "core/study/TestRecorder.h"

TestSession::TestSession(TestFrontEnd& frontEnd, TestRecorder& recorder)
    : m_frontEnd(frontEnd)
    , m_recorder(recorder)
    , m_timer(m_flags, frontEnd, recorder)
{
}

void TestSession::StartTest()
{
    if (m_flags.testMode)
        return;
    m_flags.testMode = true;
    // A time-out of an earlier run is settled and belongs to it: the new run's first answer counts.
    m_flags.timedOut = false;
    m_recorder.BeginTestRecord();
    m_frontEnd.showTestControls(true);
    if (!m_flags.closing)
        m_frontEnd.ApplyKindVisibility();
}

void TestSession::StopTest()
{
    if (!m_flags.testMode)
        return;
    // A running timer sees this at its next step and ends without recording.
    m_flags.answered = true;
    m_flags.testMode = false;
    if (!m_flags.closing)
        m_frontEnd.showTestControls(false);
    // A pop-up still open belongs to this run: its answer goes in before the run is closed.
    m_timer.settleTimeout();
    // The time-out went into this run; a practice answer after it is answered as any other.
    m_flags.timedOut = false;
    settleOpenAnswer();
    m_recorder.EndTestRecord();
    if (!m_flags.closing)
        m_frontEnd.ApplyKindVisibility();
}

void TestSession::StartQuestionTimer()
{
    if (!m_flags.testMode || m_frontEnd.selectedKind() == QuestionKind::Browse)
        return;
    m_timer.start();
}

void TestSession::AnswerGiven(int result, QuestionKind kind, const QString& answerText)
{
    if (m_open)
        return;
    m_flags.answered = true;
    if (m_flags.timedOut) {
        m_flags.timedOut = false;
        // Recorded for the word that timed out, before the card moves on.
        m_timer.settleTimeout();
        m_frontEnd.Next();
        return;
    }
    if (m_flags.buzzer)
        m_frontEnd.PlayJudgementSound(result);
    if (kind == QuestionKind::JapaneseToForeign)
        m_frontEnd.clearSpellingInput();
    m_open = OpenAnswer{result, kind, m_frontEnd.currentWordNumber(), m_flags.testMode};
    m_frontEnd.ShowAnswer(answerText, result, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            answerClosed();
    });
}

void TestSession::answerClosed()
{
    if (!m_open)
        return;
    // The record's time is the moment the pop-up closed.
    settleOpenAnswer();
    m_open.reset();
    m_frontEnd.Next();
}

void TestSession::settleOpenAnswer()
{
    if (!m_open || !m_open->toRecord)
        return;
    m_open->toRecord = false;
    m_recorder.AddTestAnswer(m_open->kind, m_open->result, m_open->wordNumber);
}

void TestSession::escapePressed()
{
    m_flags.answered = true;
    if (m_flags.testMode)
        StopTest();
}

void TestSession::windowClosing()
{
    m_flags.closing = true;
    m_timer.tick();
    m_timer.settleTimeout();
}
