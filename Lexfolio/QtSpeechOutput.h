#pragma once

#include "core/study/SpeechOutput.h"

#include <QElapsedTimer>
#include <QList>
#include <QLocale>
#include <QVoice>

#include <memory>
#include <optional>

class QTextToSpeech;

namespace lexfolio {

// The machine's synthesiser through Qt TextToSpeech (speech-dispatcher on Linux, SAPI on
// Windows), with the voice voiceFor() picks for the text's language. English without any English
// voice is read by the engine's default voice; Japanese without a Japanese voice is not read (no
// other voice can say katakana). A missing or broken service reads nothing and says nothing, and
// is tried again a little later. Made, used and destroyed on the reading worker's thread, whose
// event loop it runs while a text is read.
class QtSpeechOutput final : public SpeechOutput
{
public:
    // A voice as the engine offers it.
    struct VoiceOffer
    {
        QString name;
        QLocale locale;
    };

    QtSpeechOutput();
    ~QtSpeechOutput() override;
    QtSpeechOutput(const QtSpeechOutput&) = delete;
    QtSpeechOutput& operator=(const QtSpeechOutput&) = delete;

    SpeechOutcome say(const Utterance& utterance, const std::function<bool()>& cancelled) override;

    // The voice that reads a language, as an index into voices. English: a voice whose own
    // locale is en-US, the one whose name says the United States first (espeak-ng lists its
    // Caribbean voice under en-US as well), plain voices before their "+" variants; only
    // without any, an English voice of another country. Japanese: a Japanese voice, ja-JP first.
    // None: no voice of the language is installed.
    static std::optional<qsizetype> voiceFor(const QList<VoiceOffer>& voices, SpeechLanguage language);

private:
    bool chooseVoice(SpeechLanguage language);

    std::unique_ptr<QTextToSpeech> m_speech; // made at the first reading
    QLocale m_defaultLocale;
    QVoice m_defaultVoice;
    QList<QVoice> m_voices; // the English and Japanese voices of the engine
    std::optional<SpeechLanguage> m_voiceLanguage;
    bool m_languageHasVoice = false;
    QElapsedTimer m_made; // since the engine was made
};

} // namespace lexfolio
