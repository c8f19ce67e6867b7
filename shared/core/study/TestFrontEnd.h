#pragma once

#include "core/study/QuestionKind.h"

#include <cstdint>
#include <functional>
#include <QString>

// What test mode asks of the main view and its pages. The view implements it; tests script it.
class TestFrontEnd
{
public:
    virtual ~TestFrontEnd() = default;

    virtual QuestionKind selectedKind() const = 0;
    // The number of the word on the card.
    virtual std::int32_t currentWordNumber() const = 0;
    // The right choice of the eight-choice page and the answer word of the spelling page.
    virtual QString correctChoiceText() const = 0;
    virtual QString spellingAnswerWord() const = 0;

    // From startSteps() until stopSteps(), QuestionTimer::tick() is to be called every
    // QuestionTimer::kStepMs milliseconds. A second startSteps() restarts the interval.
    virtual void startSteps() = 0;
    virtual void stopSteps() = 0;
    // Position of the progress bar, 0 to QuestionTimer::kBarSteps.
    virtual void setProgress(int position) = 0;
    virtual void beep() = 0;

    virtual void PlayJudgementSound(int result) = 0;
    virtual void clearSpellingInput() = 0;
    // The answer pop-up with its text and judgement (1 right, 0 wrong). closed is to be called
    // once when the learner has closed it; calling it before returning is fine.
    virtual void ShowAnswer(const QString& text, int judgement, std::function<void()> closed) = 0;
    // Moves on by the step count and shows the new card; in test mode it is expected to call
    // TestSession::StartQuestionTimer() after moving.
    virtual void Next() = 0;

    // The progress bar in place of the "読込み" button while testing, and back.
    virtual void showTestControls(bool testing) = 0;
    virtual void ApplyKindVisibility() = 0;
};
