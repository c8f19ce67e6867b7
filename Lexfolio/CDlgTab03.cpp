/*
 * Builds the spelling page from a dialog template, finds its controls by id and reports the
 * outcome through signals. setAnswerWord comes first for each card: it stores the word that the
 * hint is built from and that decide later judges the input against.
 */
#include "Lexfolio/CDlgTab03.h"

#include "core/study/SpellingJudge.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace lexfolio {

CDlgTab03::CDlgTab03(int pointSize, QWidget* parent)
    : QWidget(parent)
    , m_form(dialogTemplate(pointSize), this)
{
    setObjectName(u"dlg"_s + QString::number(kTemplateId));
    // Connected after m_form has been built, since decideButton looks the button up in the form.
    connect(decideButton(), &QPushButton::clicked, this, &CDlgTab03::decide);
}

DialogTemplate CDlgTab03::dialogTemplate(int pointSize)
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.size = QSize(287, 68);
    t.fontFamily = u"ＭＳ Ｐ明朝"_s;
    t.pointSize = pointSize;
    t.controls = {
        {kUnnamedControl, ControlKind::StaticText, u"ヒ ン ト"_s, QRect(7, 18, 23, 10)},
        {kHintId, ControlKind::Edit, {}, QRect(39, 16, 183, 12), ControlFlag::ReadOnly},
        {kUnnamedControl, ControlKind::StaticText, u"単　語"_s, QRect(7, 42, 23, 10)},
        {kInputId, ControlKind::Edit, {}, QRect(39, 40, 183, 12)},
        {kDecideId, ControlKind::Button, u"決定"_s, QRect(236, 40, 42, 12)},
    };
    return t;
}

QLineEdit* CDlgTab03::input() const
{
    return m_form.control<QLineEdit>(kInputId);
}

QLineEdit* CDlgTab03::hint() const
{
    return m_form.control<QLineEdit>(kHintId);
}

QPushButton* CDlgTab03::decideButton() const
{
    return m_form.control<QPushButton>(kDecideId);
}

void CDlgTab03::setAnswerWord(const QString& word)
{
    m_answerWord = word;
    input()->clear();
    hint()->setText(spellingHint(word));
}

void CDlgTab03::clearInput()
{
    // The answer word and hint stay, so the same card can still be judged.
    input()->clear();
}

void CDlgTab03::decide()
{
    const QuestionKind selected = m_selectedKind ? m_selectedKind() : QuestionKind::JapaneseToForeign;
    const std::optional<int> result = judgeSpelling(selected, input()->text(), m_answerWord);
    // No result means nothing is emitted and the typed text stays as it is.
    if (!result)
        return;
    emit answered(*result, m_answerWord);
}

void CDlgTab03::keyPressEvent(QKeyEvent* event)
{
    // QLineEdit leaves Enter and Escape unaccepted, so both reach the page even while the learner
    // is typing; returning here keeps them from going on to the parent.
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        decide();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace lexfolio
