#include "Lexfolio/QtSpeechOutput.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextToSpeech>
#include <QTimer>

#include <algorithm>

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

QLocale QtSpeechOutput::localeOf(SpeechLanguage language)
{
    return language == SpeechLanguage::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                : QLocale(QLocale::English, QLocale::UnitedStates);
}

std::optional<QLocale> QtSpeechOutput::voiceLocale(const QList<QLocale>& available, SpeechLanguage language)
{
    const QLocale wanted = localeOf(language);
    auto found = std::find_if(available.cbegin(), available.cend(),
        [&](const QLocale& l) { return l.language() == wanted.language() && l.territory() == wanted.territory(); });
    if (found == available.cend())
        found = std::find_if(
            available.cbegin(), available.cend(), [&](const QLocale& l) { return l.language() == wanted.language(); });
    if (found == available.cend())
        return std::nullopt;
    return *found;
}

void QtSpeechOutput::chooseVoice(SpeechLanguage language)
{
    if (m_voiceLanguage == language)
        return;
    m_voiceLanguage = language;
    if (const std::optional<QLocale> locale = voiceLocale(m_speech->availableLocales(), language)) {
        m_speech->setLocale(*locale);
        return;
    }
    // No voice of the language: the one the engine started with.
    m_speech->setLocale(m_defaultLocale);
    if (!m_defaultVoice.name().isEmpty())
        m_speech->setVoice(m_defaultVoice);
}

void QtSpeechOutput::say(const Utterance& utterance, const std::function<bool()>& cancelled)
{
    if (m_speech && m_speech->state() == QTextToSpeech::Error && m_made.hasExpired(kRetryMs))
        m_speech.reset();
    if (!m_speech) {
        m_speech = std::make_unique<QTextToSpeech>();
        m_defaultLocale = m_speech->locale();
        m_defaultVoice = m_speech->voice();
        m_voiceLanguage.reset();
        m_made.start();
    }
    // Making the engine can take a while (the service may be started first): the program may
    // be closing by then.
    if (m_speech->state() == QTextToSpeech::Error || cancelled())
        return;
    chooseVoice(utterance.language);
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
}
