#pragma once

#include "core/study/QuestionKind.h"
#include "gui/DialogForm.h"

#include <functional>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace lexfolio {

// The spelling page of the main view: the learner types the foreign word for the meaning on
// the card, helped by a hint of its first letter and its length. The page judges the input
// and hands it on; the view runs the answer sequence of the test session.
class CDlgTab03 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgTab03)

public:
    static constexpr int kTemplateId = 317;
    static constexpr int kHintId = 1002;
    static constexpr int kInputId = 1001;
    static constexpr int kDecideId = 1;

    explicit CDlgTab03(int pointSize = 18, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate(int pointSize = 18);

    // The word of the new card: the input is emptied and the hint built from the word.
    void setAnswerWord(const QString& word);
    // No card: input, hint and answer word are emptied.
    void clear() { setAnswerWord({}); }
    // The answer sequence empties the input before the answer pop-up shows.
    void clearInput();
    QString answerWord() const { return m_answerWord; }

    // Tells the page which page of the view is selected; "決定" judges only on this one.
    // Without a source the page takes itself as selected.
    void setSelectedKindSource(std::function<QuestionKind()> source) { m_selectedKind = std::move(source); }

    QLineEdit* input() const;
    QLineEdit* hint() const;
    QPushButton* decideButton() const;

signals:
    // "決定" or Enter with an answer word on the selected page: result 1 right, 0 wrong;
    // answerWord is what the answer pop-up shows.
    void answered(int result, const QString& answerWord);
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void decide();

    DialogForm m_form;
    QString m_answerWord;
    std::function<QuestionKind()> m_selectedKind;
};

} // namespace lexfolio
