#pragma once

#include "gui/MessageService.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records every message a flow shows and answers from a script (Ok/Yes once the script is empty).
// Installs itself for its lifetime.
class ScriptedMessages final : public MessageService
{
public:
    ScriptedMessages() { MessageService::install(this); }
    ~ScriptedMessages() override { MessageService::install(nullptr); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    MessageAnswer show(const MessageRequest& request) override;

    void answerNext(MessageAnswer answer) { m_script.append(answer); }
    // Runs while each following message is "on screen", before it is answered.
    void whileShown(std::function<void(const MessageRequest&)> action) { m_whileShown = std::move(action); }
    const QList<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    QList<MessageIcon> icons() const;
    void clear() { m_shown.clear(); }

private:
    QList<MessageRequest> m_shown;
    QList<MessageAnswer> m_script;
    std::function<void(const MessageRequest&)> m_whileShown;
};
