/*
 * Routes every message of this interface to one replaceable service and tells listeners about it.
 * Both showMessage() overloads end in the one with a caption, which tells the listeners true, asks
 * the current service for the answer and then tells them false. The service pointer and the
 * listener list are globals shared by all callers and have no lock, so calls belong on one thread.
 */
#include "gui/MessageService.h"

#include <QCoreApplication>
#include <QList>

#include <utility>

namespace {

class SilentMessageService final : public MessageService
{
public:
    MessageAnswer show(const MessageRequest& request) override { return defaultAnswer(request.buttons); }
};

SilentMessageService g_silent;
MessageService* g_service = &g_silent;

struct OpenListener
{
    const void* owner;
    std::function<void(bool)> listener;
};
QList<OpenListener> g_openListeners;

void tellOpenListeners(bool open)
{
    // A copy: a listener may add or remove listeners.
    const QList<OpenListener> listeners = g_openListeners;
    for (const OpenListener& l : listeners)
        l.listener(open);
}

} // namespace

MessageService& MessageService::current()
{
    return *g_service;
}

void MessageService::install(MessageService* service)
{
    // The fallback keeps g_service from ever being null, which current() relies on when it
    // dereferences the pointer.
    g_service = service ? service : &g_silent;
}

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

void MessageService::addOpenListener(const void* owner, std::function<void(bool open)> listener)
{
    // Removing first keeps one entry per owner. A replaced listener goes to the end, so it is then
    // told last.
    removeOpenListener(owner);
    g_openListeners.append({owner, std::move(listener)});
}

void MessageService::removeOpenListener(const void* owner)
{
    g_openListeners.removeIf([owner](const OpenListener& l) { return l.owner == owner; });
}

MessageAnswer showMessage(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    return showMessage(QCoreApplication::applicationName(), text, icon, buttons);
}

MessageAnswer showMessage(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons)
{
    tellOpenListeners(true);
    // The service is looked up after the listeners have run, so one installed by a listener
    // already shows this message.
    const MessageAnswer answer = MessageService::current().show(MessageRequest{caption, icon, text, buttons});
    tellOpenListeners(false);
    return answer;
}

void showMessages(const Messages& messages)
{
    for (const Message& m : messages)
        showMessage(m.text, m.level == MessageLevel::Warning ? MessageIcon::Warning : MessageIcon::Error);
}
