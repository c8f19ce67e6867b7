#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace lexfolio {

// Where the answer sounds and the beep are played. Each channel plays one sound at a time;
// a new sound on a channel stops the one before. play() returns at once.
class SoundOutput
{
public:
    enum class Channel { Judgement, Beep };

    virtual ~SoundOutput() = default;
    // filePath is an existing, readable wave file.
    virtual void play(Channel channel, const QString& filePath) = 0;

    // Told, on the user-interface thread, when a sound could not be played, with the sound
    // system's error text (empty when it gives none).
    void setErrorHandler(std::function<void(const QString& errorText)> handler) { m_onError = std::move(handler); }

protected:
    void reportError(const QString& errorText)
    {
        if (m_onError)
            m_onError(errorText);
    }

private:
    std::function<void(const QString&)> m_onError;
};

} // namespace lexfolio
