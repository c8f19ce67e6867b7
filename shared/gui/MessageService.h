#pragma once

#include "core/platform/Result.h"

#include <QString>

#include <functional>

// Every message a program with a window shows goes through one replaceable service, so that tests
// can answer or record them instead of a person. The core shows nothing: it hands its messages back.
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest
{
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;

    // The installed service; a silent one that answers Ok until a program installs its own.
    static MessageService& current();
    // Installs a service (not owned); nullptr restores the silent default.
    static void install(MessageService* service);
    // What a service answers without a person: Yes where the buttons offer it, otherwise Ok.
    static MessageAnswer defaultAnswer(MessageButtons buttons);

    // Told with true when one of the program's message boxes opens and with false when it has
    // closed, whichever service shows it (the question timer pauses meanwhile). One listener per
    // owner; a new one for the same owner replaces it.
    static void addOpenListener(const void* owner, std::function<void(bool open)> listener);
    static void removeOpenListener(const void* owner);
};

// Shows text with the program's name as caption and an OK button, the standard message box.
MessageAnswer showMessage(const QString& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);
// The same with a caption of its own.
MessageAnswer showMessage(
    const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);
// Shows a call's messages one after the other, each as the standard message box with the icon of
// its level.
void showMessages(const Messages& messages);
