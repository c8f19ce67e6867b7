#include "ScriptedMessages.h"

MessageAnswer ScriptedMessages::show(const MessageRequest& request)
{
    m_shown.append(request);
    if (!m_script.isEmpty())
        return m_script.takeFirst();
    switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const auto& r : m_shown)
        result.append(r.text);
    return result;
}

QList<MessageIcon> ScriptedMessages::icons() const
{
    QList<MessageIcon> result;
    for (const auto& r : m_shown)
        result.append(r.icon);
    return result;
}
