#include "Lexfolio/CDlgTab02.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

// The platform's multi-line buttons wrap their caption; a QPushButton does not, so the
// caption gets its line breaks here. Ampersands are doubled: a meaning is shown as it is
// written, never as a keyboard mnemonic.
QString wrappedCaption(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines.join(u'\n').replace(u'&', u"&&"_s);
}

} // namespace

CDlgTab02::CDlgTab02(int pointSize, QWidget* parent)
    : QWidget(parent)
    , m_form(dialogTemplate(pointSize), this)
{
    setObjectName(u"dlg"_s + QString::number(kTemplateId));
    // The page itself takes the keyboard between questions (keys 1 to 8, Esc).
    setFocusPolicy(Qt::StrongFocus);
    for (int position = 1; position <= ChoiceSet::kCount; ++position) {
        // When the page shrinks to fit, the captions keep the template's own size: a wrapped
        // meaning still fits the button, and pupils can read it.
        QFont captionFont = button(position)->font();
        captionFont.setPointSize(qMax(pointSize, dialogTemplate().pointSize));
        button(position)->setFont(captionFont);
        connect(button(position), &QPushButton::clicked, this, [this, position] { choicePressed(position); });
    }
    Refresh();
}

DialogTemplate CDlgTab02::dialogTemplate(int pointSize)
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.size = QSize(421, 102);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = pointSize;
    static constexpr int kColumns[] = {7, 111, 214, 317};
    static constexpr int kRows[] = {7, 55};
    for (int i = 0; i < ChoiceSet::kCount; ++i) {
        const QRect at(kColumns[i % 4], kRows[i / 4], 97, 40);
        t.controls.append(ControlTemplate(
            kButtonIds[static_cast<std::size_t>(i)], ControlKind::Button, u"Button%1"_s.arg(i + 1), at));
    }
    return t;
}

QPushButton* CDlgTab02::button(int position) const
{
    if (position < 1 || position > ChoiceSet::kCount)
        return nullptr;
    return m_form.control<QPushButton>(kButtonIds[static_cast<std::size_t>(position - 1)]);
}

void CDlgTab02::setChoices(const ChoiceSet& choices)
{
    m_choices = choices;
    Refresh();
    // A new question: the button clicked last must not keep the focus, or Space would give
    // its answer again without the learner choosing it.
    if (QWidget* focus = window()->focusWidget(); focus && focus != this && isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
}

void CDlgTab02::BuildChoiceSet(const WordList& words, CrtRandom& random)
{
    setChoices(::BuildChoiceSet(words, random));
}

void CDlgTab02::Refresh()
{
    for (int position = 1; position <= ChoiceSet::kCount; ++position) {
        QPushButton* b = button(position);
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                           + b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        b->setText(wrappedCaption(m_choices.text(position), b->font(), qMax(1, b->width() - 2 * margin)));
    }
}

void CDlgTab02::choicePressed(int position)
{
    const std::optional<int> result = m_choices.judge(position);
    if (!result)
        return;
    emit answered(*result, m_choices.correctText());
}

void CDlgTab02::keyPressEvent(QKeyEvent* event)
{
    // Keys 1 to 8 (also on the keypad) choose the buttons in their order.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_8) {
        button(event->key() - Qt::Key_0)->click();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter answers nothing on this page; a choice is made by clicking.
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace lexfolio
