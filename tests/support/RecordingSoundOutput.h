#pragma once

#include "Lexfolio/SoundOutput.h"

#include <optional>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <utility>

// Stands in for the machine's sound output: remembers what was played on which channel.
// Only for the study program's tests (the interface is the study program's).
class RecordingSoundOutput final : public lexfolio::SoundOutput
{
public:
    void play(Channel channel, const QString& filePath) override
    {
        played.append({channel, filePath});
        if (failWith)
            reportError(*failWith);
    }
    // Set: every sound fails with this error text of the sound system.
    std::optional<QString> failWith;

    // "beep" for the beep channel, otherwise the file name of the sound.
    QStringList names() const
    {
        QStringList result;
        for (const auto& [channel, path] : played)
            result.append(channel == Channel::Beep ? QStringLiteral("beep") : QFileInfo(path).fileName());
        return result;
    }
    void clear() { played.clear(); }

    QList<std::pair<Channel, QString>> played;
};
