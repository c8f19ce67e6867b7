#include "Lexfolio/JudgementSound.h"

#include "core/learners/UserSettings.h"
#include "gui/MessageService.h"
#include "Lexfolio/QtSoundOutput.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace lexfolio {

JudgementSound::JudgementSound(const QString& programFolder, SoundOutput* output)
    : m_soundFolder(QDir(programFolder).filePath(u"BGM"_s) + u'/')
    , m_ownOutput(output ? nullptr : std::make_unique<QtSoundOutput>())
    , m_output(output ? output : m_ownOutput.get())
{
    // A sound that cannot be played: the sound system's text in a box titled "Error" where it
    // gives one, nothing otherwise.
    m_output->setErrorHandler([](const QString& errorText) {
        if (!errorText.isEmpty())
            showMessage(u"Error"_s, errorText, MessageIcon::None);
    });
}

JudgementSound::~JudgementSound() = default;

QString JudgementSound::fileFor(int result, const UserSettings& settings) const
{
    return m_soundFolder + (result != 0 ? settings.quizRight : settings.quizFalse);
}

bool JudgementSound::PlayJudgementSound(int result, const UserSettings& settings)
{
    return play(SoundOutput::Channel::Judgement, fileFor(result, settings));
}

bool JudgementSound::beep()
{
    return play(SoundOutput::Channel::Beep, m_soundFolder + QString::fromUtf16(kBeepFile));
}

bool JudgementSound::play(SoundOutput::Channel channel, const QString& filePath)
{
    // A setting that names no file, or one that is gone or unreadable, plays nothing.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    m_output->play(channel, filePath);
    return true;
}

} // namespace lexfolio
