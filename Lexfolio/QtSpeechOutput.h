#pragma once

#include "core/study/SpeechOutput.h"

#include <QElapsedTimer>
#include <QList>
#include <QLocale>
#include <QVoice>

#include <memory>
#include <optional>

class QTextToSpeech;

// The machine's synthesiser through Qt TextToSpeech (speech-dispatcher on Linux, SAPI on
// Windows). The voice is the first of the language's locale, US English or Japan, else of
// another locale of that language, else the engine's default voice. A missing or broken
// service reads nothing and says nothing, and is tried again a little later. Made, used and
// destroyed on the reading worker's thread, whose event loop it runs while a text is read.
class QtSpeechOutput final : public SpeechOutput
{
public:
    QtSpeechOutput();
    ~QtSpeechOutput() override;
    QtSpeechOutput(const QtSpeechOutput&) = delete;
    QtSpeechOutput& operator=(const QtSpeechOutput&) = delete;

    void say(const Utterance& utterance, const std::function<bool()>& cancelled) override;

    // en-US or ja-JP.
    static QLocale localeOf(SpeechLanguage language);
    // The locale whose voice reads a language: localeOf() itself, else the first of the same
    // language; none: the engine's default voice reads it.
    static std::optional<QLocale> voiceLocale(const QList<QLocale>& available, SpeechLanguage language);

private:
    void chooseVoice(SpeechLanguage language);

    std::unique_ptr<QTextToSpeech> m_speech; // made at the first reading
    QLocale m_defaultLocale;
    QVoice m_defaultVoice;
    std::optional<SpeechLanguage> m_voiceLanguage;
    QElapsedTimer m_made; // since the engine was made
};
