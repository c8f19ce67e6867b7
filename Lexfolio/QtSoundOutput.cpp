#include "Lexfolio/QtSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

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
    if (!effect)
        effect = new QSoundEffect(this);
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(filePath));
    effect->play();
}

