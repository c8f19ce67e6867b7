/*
 * Turns a message request into a QMessageBox and the pressed button back into a MessageAnswer.
 * show() looks up the icon and the button set, runs the box through execDialog() and then asks the
 * box which button was clicked, ignoring the returned number. The lookup functions fall back to
 * the plain case: no icon, a single OK button, the answer Ok.
 */
#include "gui/QtMessageService.h"

#include "gui/DialogService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    // What closing the box without a button means.
    QMessageBox::StandardButton escapeButton;
};

// The escape button is the choice that agrees to least: Cancel where it is offered, No for a
// Yes/No box, and Ok where there is nothing else.
ButtonSet buttonSet(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case MessageButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case MessageButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel};
    case MessageButtons::Ok:
        break;
    }
    return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

MessageAnswer answerFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer QtMessageService::show(const MessageRequest& request)
{
    const ButtonSet set = buttonSet(request.buttons);
    // The programs' texts break lines the Windows way; a lone CR would show as a glyph here.
    QString text = request.text;
    text.replace(u"\r\n"_s, u"\n"_s);
    QMessageBox box(boxIcon(request.icon), request.caption, text, set.buttons, QApplication::activeWindow());
    // Without this QMessageBox guesses the format, and a text with tags in it could be shown as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(set.defaultButton);
    box.setEscapeButton(set.escapeButton);
    execDialog(box);
    // Null when the box ended without a click on a button. The escape button then counts as
    // pressed, so a Yes/No box answers No.
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton pressed = clicked ? box.standardButton(clicked) : set.escapeButton;
    // standardButton() gives NoButton for a button outside the standard set, which answerFor()
    // would turn into Ok.
    return answerFor(pressed == QMessageBox::NoButton ? set.escapeButton : pressed);
}
