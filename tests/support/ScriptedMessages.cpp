/*
 * Notes each request before running the hook, so the hook finds it in shown(), and picks the
 * answer afterwards, so the hook can still queue one with answerNext().
 */
#include "support/ScriptedMessages.h"

MessageAnswer ScriptedMessages::show(const MessageRequest& request)
{
    m_shown.append(request);
    if (m_whileShown)
        m_whileShown(request);
    return m_script.isEmpty() ? defaultAnswer(request.buttons) : m_script.takeFirst();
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
