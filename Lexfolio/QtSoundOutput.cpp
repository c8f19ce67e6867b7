#include "Lexfolio/QtSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace lexfolio {

QtSoundOutput::QtSoundOutput(QObject* parent)
    : QObject(parent)
{
}

QtSoundOutput::~QtSoundOutput() = default;

void QtSoundOutput::play(Channel channel, const QString& filePath)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    QSoundEffect*& effect = channel == Channel::Judgement ? m_judgement : m_beep;
    if (!effect) {
        effect = new QSoundEffect(this);
        // A sound effect that fails says so by its status alone, without a text of the sound
        // system: such a sound is skipped silently.
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
            if (effect->status() == QSoundEffect::Error)
                reportError({});
        });
    }
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(filePath));
    effect->play();
}

} // namespace lexfolio
