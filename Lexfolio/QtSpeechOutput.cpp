#include "Lexfolio/QtSpeechOutput.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTextToSpeech>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

constexpr int kPollMs = 50;
// A service that could not be reached is asked again after this long, so that one started
// later is used; until then readings are skipped at once.
constexpr int kRetryMs = 10000;

} // namespace

QtSpeechOutput::QtSpeechOutput() = default;

QtSpeechOutput::~QtSpeechOutput()
{
    if (m_speech && m_speech->state() == QTextToSpeech::Speaking)
        m_speech->stop();
}

namespace {

bool namesTheUnitedStates(const QString& name)
{
    static const QRegularExpression us(u"\\b(America|American|United States|USA|US)\\b"_s);
    return us.match(name).hasMatch();
}

// Lower is better: a voice whose name says nothing beyond its country ("English (America)")
// before its regional and "+" variants.
int rank(const QtSpeechOutput::VoiceOffer& voice, bool wantsUnitedStatesName)
{
    int r = 0;
    if (wantsUnitedStatesName && !namesTheUnitedStates(voice.name))
        r += 4;
    if (voice.name.contains(u'+'))
        r += 2;
    if (voice.name.contains(u','))
        r += 1;
    return r;
}

} // namespace

std::optional<qsizetype> QtSpeechOutput::voiceFor(const QList<VoiceOffer>& voices, SpeechLanguage language)
{
    const bool english = language == SpeechLanguage::English;
    const QLocale::Language wanted = english ? QLocale::English : QLocale::Japanese;
    const QLocale::Territory home = english ? QLocale::UnitedStates : QLocale::Japan;
    std::optional<qsizetype> best;
    int bestRank = 0;
    for (int pass = 0; pass < 2 && !best; ++pass) {
        // First the voices of the language's home country; another country only without any.
        for (qsizetype i = 0; i < voices.size(); ++i) {
            const QLocale& locale = voices[i].locale;
            if (locale.language() != wanted || (pass == 0) != (locale.territory() == home))
                continue;
            const int r = rank(voices[i], english && pass == 0);
            if (!best || r < bestRank) {
                best = i;
                bestRank = r;
            }
        }
    }
    return best;
}

bool QtSpeechOutput::chooseVoice(SpeechLanguage language)
{
    if (m_voiceLanguage == language)
        return m_languageHasVoice;
    m_voiceLanguage = language;
    QList<VoiceOffer> offers;
    for (const QVoice& voice : std::as_const(m_voices))
        offers.append({voice.name(), voice.locale()});
    if (const std::optional<qsizetype> chosen = voiceFor(offers, language)) {
        const QVoice& voice = m_voices.at(*chosen);
        m_speech->setLocale(voice.locale());
        m_speech->setVoice(voice);
        m_languageHasVoice = true;
        return true;
    }
    m_languageHasVoice = false;
    if (language == SpeechLanguage::Japanese)
        return false;
    // No English voice at all: the one the engine started with.
    m_speech->setLocale(m_defaultLocale);
    if (!m_defaultVoice.name().isEmpty())
        m_speech->setVoice(m_defaultVoice);
    return true;
}

SpeechOutcome QtSpeechOutput::say(const Utterance& utterance, const std::function<bool()>& cancelled)
{
    if (m_speech && m_speech->state() == QTextToSpeech::Error && m_made.hasExpired(kRetryMs))
        m_speech.reset();
    if (!m_speech) {
        m_speech = std::make_unique<QTextToSpeech>();
        m_defaultLocale = m_speech->locale();
        m_defaultVoice = m_speech->voice();
        m_voices.clear();
        // Qt lists the voices of one locale at a time; only English and Japanese are read.
        for (const QLocale& locale : m_speech->availableLocales()) {
            if (locale.language() != QLocale::English && locale.language() != QLocale::Japanese)
                continue;
            m_speech->setLocale(locale);
            m_voices.append(m_speech->availableVoices());
        }
        m_voiceLanguage.reset();
        m_made.start();
    }
    // Making the engine can take a while (the service may be started first): the program may
    // be closing by then.
    if (m_speech->state() == QTextToSpeech::Error || cancelled())
        return SpeechOutcome::Done;
    if (!chooseVoice(utterance.language))
        return SpeechOutcome::NoVoice;
    m_speech->setVolume(std::clamp(utterance.volume, 0, 100) / 100.0);
    m_speech->setRate(std::clamp(utterance.rate, -10, 10) / 10.0);

    QEventLoop loop;
    bool begun = false;
    bool done = false; // an engine may finish inside say(), before the loop runs
    QObject::connect(m_speech.get(), &QTextToSpeech::stateChanged, &loop, [&](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) {
            begun = true;
        } else if (state == QTextToSpeech::Error || (begun && state == QTextToSpeech::Ready)) {
            done = true;
            loop.quit();
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelled() || elapsed.hasExpired(utterance.timeLimitMs))
            loop.quit();
    });
    poll.start();
    m_speech->say(utterance.text);
    if (!done && m_speech->state() != QTextToSpeech::Error)
        loop.exec();
    if (m_speech->state() == QTextToSpeech::Speaking || m_speech->state() == QTextToSpeech::Paused)
        m_speech->stop();
    return SpeechOutcome::Done;
}

} // namespace lexfolio
