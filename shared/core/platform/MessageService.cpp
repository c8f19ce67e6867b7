/*
 * Routes messages to the installed service, and answers them without showing anything while there
 * is none. Both showMessage() forms end in a MessageRequest given to current().show(); the shorter
 * one adds the application's name as caption.
 */
#include "core/platform/MessageService.h"

#include <QCoreApplication>

namespace {

class SilentMessageService final : public MessageService
{
public:
    MessageAnswer show(const MessageRequest& request) override { return defaultAnswer(request.buttons); }
};

SilentMessageService g_silent;
MessageService* g_service = &g_silent;

} // namespace

MessageService& MessageService::current()
{
    return *g_service;
}

// Only the pointer is kept, so the service must live until another is installed; null brings the
// silent one back.
void MessageService::install(MessageService* service)
{
    g_service = service ? service : &g_silent;
}

// Gives Yes where the set has a Yes button, otherwise Ok.
MessageAnswer MessageService::defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return MessageAnswer::Ok;
}

MessageAnswer showMessage(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    return showMessage(QCoreApplication::applicationName(), text, icon, buttons);
}

MessageAnswer showMessage(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons)
{
    return MessageService::current().show(MessageRequest{caption, icon, text, buttons});
}
