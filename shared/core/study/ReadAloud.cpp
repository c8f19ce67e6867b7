/*
 * Turns a copied word into a list of utterances and speaks them on one worker thread, which later
 * requests reuse. start() puts the copy into a one-place slot under the mutex, raises the request
 * number and wakes the worker, which takes the copy out and speaks its utterances one by one. Each
 * is spoken with a callback that compares the job's number with the newest, so a later start() or
 * the destructor can cut it short. What both threads touch sits in Shared, which each side holds
 * by shared_ptr, so it outlives whichever ends first.
 */
#include "core/study/ReadAloud.h"

#include "core/dictionary/WordEntry.h"
#include "core/study/JapaneseReading.h"
#include "core/study/MarkedText.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// The reading under way ends within a poll of the output once it is cut short; the program's
// end waits this long for the worker before it leaves it behind.
constexpr int kCloseWaitMs = 3000;

// Started voice, a pause, and per character a generous share of speech at normal speed;
// slower rates stretch it (rate -10 reads at about a third of normal speed).
constexpr int kStartAllowanceMs = 4000;
constexpr int kPerCharacterMs = 250;
constexpr int kLongestMs = 180000;

bool switchedOn(int value)
{
    return value == 1;
}

// The readings of the table, through the two ways of reading a text.
class Reader
{
public:
    explicit Reader(const UserSettings& settings)
        : m_settings(settings)
    {
    }

    void SpeakWord(const QString& text, SpeechLanguage language) { add(text, language, ReadAloud::kWordRate); }

    void SpeakSentence(const QString& text, SpeechLanguage language)
    {
        // Parsed before add(), so that the test for empty text and the time limit see the text
        // without its markers.
        add(MarkedText::parse(text).text, language, m_settings.speechWordRate);
    }

    QList<Utterance> readings;

private:
    void add(const QString& text, SpeechLanguage language, int rate)
    {
        // Text of nothing but white space is dropped here, so it costs neither an utterance nor a
        // time limit.
        if (text.trimmed().isEmpty())
            return;
        readings.append({text, language, m_settings.speechWordVolume, rate, ReadAloud::timeLimitMs(text, rate)});
    }

    const UserSettings& m_settings;
};

} // namespace

ReadingCopy ReadingCopy::of(const WordEntry& entry, const UserSettings& settings)
{
    return {entry.word, entry.meaning, entry.example, entry.exampleTranslation,
        static_cast<QuestionKind>(entry.readingKind), settings};
}

QList<Utterance> ReadAloud::readings(const ReadingCopy& copy)
{
    const UserSettings& s = copy.settings;
    Reader reader(s);
    // There is no default: a kind outside the three matches no case and leaves the list empty.
    switch (copy.readingKind) {
    case QuestionKind::Browse:
        if (switchedOn(s.speechWordEN))
            reader.SpeakWord(copy.word, SpeechLanguage::English);
        if (switchedOn(s.speechWordJP))
            reader.SpeakWord(copy.meaning, SpeechLanguage::Japanese);
        if (switchedOn(s.speechWordExam))
            reader.SpeakSentence(copy.example, SpeechLanguage::English);
        if (switchedOn(s.speechWordTrans))
            reader.SpeakSentence(copy.exampleTranslation, SpeechLanguage::Japanese);
        break;
    // The question pages never read their own answer.
    case QuestionKind::ForeignToJapanese:
        if (switchedOn(s.speechWordEN))
            reader.SpeakWord(copy.word, SpeechLanguage::English);
        break;
    case QuestionKind::JapaneseToForeign:
        if (switchedOn(s.speechWordJP))
            reader.SpeakWord(copy.meaning, SpeechLanguage::Japanese);
        break;
    }
    return reader.readings;
}

int ReadAloud::timeLimitMs(const QString& text, int rate)
{
    // Only rates below 0 stretch the limit; faster ones count as 0. Ten characters at rate -3 give
    // 1.6 and so 4000 + 250 × 1.6 × 10 = 8000 ms.
    const double slower = 1.0 + 0.2 * std::clamp(-rate, 0, 10);
    const double ms = kStartAllowanceMs + kPerCharacterMs * slower * double(text.size());
    // The cap is applied while the value is still a double, so a huge text cannot overflow the
    // int. At rate 0 it takes effect from 704 characters on.
    return int(std::min<double>(ms, kLongestMs));
}

struct ReadAloud::Shared
{
    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    // A single place, not a queue: a newer copy overwrites one the worker has not taken yet.
    std::optional<ReadingCopy> pending;
    unsigned long long request = 0; // the newest request; a reading of an older one is cut short
    bool reading = false;
    bool closing = false;

    // Takes the mutex itself, so it must not be called with the mutex held; std::mutex is not
    // recursive.
    bool superseded(unsigned long long mine) const
    {
        const std::lock_guard lock(mutex);
        return closing || request != mine;
    }
};

ReadAloud::ReadAloud(OutputFactory makeOutput, bool japaneseReadings, NoVoiceNotice noVoice)
    : m_shared(std::make_shared<Shared>())
    , m_makeOutput(std::move(makeOutput))
    , m_japaneseReadings(japaneseReadings)
    , m_noVoice(std::move(noVoice))
{
}

ReadAloud::~ReadAloud()
{
    {
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->closing = true;
        m_shared->pending.reset();
    }
    m_shared->wake.notify_all();
    if (!m_worker)
        return;
    // Destroying a QThread that still runs aborts the program, so it is deleted only once wait()
    // has seen it finish.
    if (m_worker->wait(kCloseWaitMs))
        delete m_worker;
    // Otherwise the worker is stuck in the speech service: it keeps what it shares and is let go.
}

void ReadAloud::start(const ReadingCopy& copy)
{
    {
        // Copy and number change under one lock, so the worker always takes a copy together with
        // its own number.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->pending = copy;
        ++m_shared->request;
    }
    m_shared->wake.notify_all();
    if (m_worker)
        return;

    m_worker = QThread::create(
        [shared = m_shared, makeOutput = m_makeOutput, japanese = m_japaneseReadings, noVoice = m_noVoice] {
            std::unique_ptr<SpeechOutput> output;
            std::unique_ptr<JapaneseReading> kana;
            QList<SpeechLanguage> voiceless; // told already
            for (;;) {
                ReadingCopy job;
                unsigned long long mine = 0;
                {
                    std::unique_lock lock(shared->mutex);
                    // Each job comes back here, also one given up for lack of an output, so this
                    // one place marks the worker idle.
                    shared->reading = false;
                    shared->idle.notify_all();
                    shared->wake.wait(lock, [&] { return shared->closing || shared->pending; });
                    if (shared->closing)
                        break;
                    job = std::move(*shared->pending);
                    shared->pending.reset();
                    mine = shared->request;
                    shared->reading = true;
                }
                // Made with the first job and kept for later ones. If the factory returns null,
                // this job is dropped and the next one tries again.
                if (!output && makeOutput)
                    output = makeOutput();
                if (!output)
                    continue;
                const auto cancelled = [&] { return shared->superseded(mine); };
                for (Utterance utterance : readings(job)) {
                    if (cancelled())
                        break;
                    if (utterance.language == SpeechLanguage::Japanese && japanese) {
                        if (!kana)
                            kana = std::make_unique<JapaneseReading>();
                        utterance.text = kana->reading(utterance.text);
                        // The katakana can be longer than the written text, so the limit is worked
                        // out again. At rate -3, two characters read as four raise it from 4800 to
                        // 5600 ms.
                        utterance.timeLimitMs = timeLimitMs(utterance.text, utterance.rate);
                    }
                    // The list lives as long as the worker, so a language already reported stays
                    // silent in later requests too.
                    if (output->say(utterance, cancelled) == SpeechOutcome::NoVoice
                        && !voiceless.contains(utterance.language)) {
                        voiceless.append(utterance.language);
                        if (noVoice)
                            noVoice(utterance.language);
                    }
                }
            }
            // Made on this thread, so destroyed on it.
            output.reset();
            const std::lock_guard lock(shared->mutex);
            shared->reading = false;
            shared->idle.notify_all();
        });
    m_worker->start();
}

bool ReadAloud::waitForIdle(int msecs) const
{
    // pending is tested as well, since reading stays false between start() and the moment the
    // worker takes the copy.
    std::unique_lock lock(m_shared->mutex);
    return m_shared->idle.wait_for(
        lock, std::chrono::milliseconds(msecs), [&] { return !m_shared->reading && !m_shared->pending; });
}
