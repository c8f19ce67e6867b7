#pragma once

#include "core/study/ChoiceSet.h"
#include "gui/DialogForm.h"

#include <array>
#include <QWidget>

class CrtRandom;
class QPushButton;
class WordList;

namespace lexfolio {

// The eight-choice page of the main view: the meaning of the word on the card is to be picked
// among eight buttons. The page judges a click and hands it on; the view runs the answer
// sequence of the test session.
class CDlgTab02 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgTab02)

public:
    static constexpr int kTemplateId = 314;
    // Button ids of positions 1 to 8.
    static constexpr std::array<int, ChoiceSet::kCount> kButtonIds = {1016, 1018, 1019, 1020, 1021, 1022, 1023, 1024};

    explicit CDlgTab02(int pointSize = 12, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate(int pointSize = 12);

    const ChoiceSet& choices() const { return m_choices; }
    // Takes the choices for the card and shows them on the buttons.
    void setChoices(const ChoiceSet& choices);
    // Draws the choices for the list's current word from the generator and shows them.
    void BuildChoiceSet(const WordList& words, CrtRandom& random);
    // No word: the buttons spell "正解はこの中から" again and clicks do nothing.
    void clearChoices() { setChoices(ChoiceSet()); }

    QPushButton* button(int position) const;

signals:
    // A button was clicked while a word is loaded: result 1 right, 0 wrong; answerText is the
    // meaning on the right button, which the answer pop-up shows.
    void answered(int result, const QString& answerText);
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refresh();
    void choicePressed(int position);

    DialogForm m_form;
    ChoiceSet m_choices;
};

} // namespace lexfolio
