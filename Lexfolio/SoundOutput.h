#pragma once

#include <QString>

// Where the answer sounds and the beep are played. Each channel plays one sound at a time;
// a new sound on a channel stops the one before. play() returns at once.
class SoundOutput
{
public:
    enum class Channel { Judgement, Beep };

    virtual ~SoundOutput() = default;
    // filePath is an existing, readable wave file.
    virtual void play(Channel channel, const QString& filePath) = 0;
};
