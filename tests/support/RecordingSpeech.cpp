/*
 * Shares one mutex-guarded log between the recorder a test holds and the outputs its factory
 * makes. say() notes an utterance and returns at once unless holding is on; then it waits for a
 * release or a cancel. The log is owned jointly, so an output may outlive the recorder.
 */
#include "support/RecordingSpeech.h"

#include <chrono>

struct RecordingSpeech::Log
{
    mutable std::mutex mutex;
    std::condition_variable changed;
    QList<Utterance> said;
    int cutShort = 0;
    int made = 0;
    int destroyed = 0;
    bool hold = false;
    // A counter and not a flag, so that a held reading can tell a release made after it began from
    // an earlier one.
    int releases = 0;
    QList<SpeechLanguage> voiceless;
};

namespace {

class Output final : public SpeechOutput
{
public:
    explicit Output(std::shared_ptr<RecordingSpeech::Log> log)
        : m_log(std::move(log))
    {
        const std::lock_guard lock(m_log->mutex);
        ++m_log->made;
    }
    ~Output() override
    {
        const std::lock_guard lock(m_log->mutex);
        ++m_log->destroyed;
    }

    SpeechOutcome say(const Utterance& utterance, const std::function<bool()>& cancelled) override
    {
        std::unique_lock lock(m_log->mutex);
        if (m_log->voiceless.contains(utterance.language))
            return SpeechOutcome::NoVoice;
        m_log->said.append(utterance);
        if (!m_log->hold)
            return SpeechOutcome::Done;
        const int releases = m_log->releases;
        for (;;) {
            if (m_log->releases != releases)
                return SpeechOutcome::Done;
            // The lock is dropped around the callback, which may then take locks or ask this
            // recorder without a deadlock.
            lock.unlock();
            const bool cut = cancelled();
            lock.lock();
            if (cut) {
                ++m_log->cutShort;
                return SpeechOutcome::Done;
            }
            // Nothing signals a cancel here, so the wait ends after 10 ms to ask again; release()
            // wakes it sooner.
            m_log->changed.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

private:
    std::shared_ptr<RecordingSpeech::Log> m_log;
};

} // namespace

RecordingSpeech::RecordingSpeech()
    : m_log(std::make_shared<Log>())
{
}

ReadAloud::OutputFactory RecordingSpeech::factory() const
{
    return [log = m_log] { return std::make_unique<Output>(log); };
}

QList<Utterance> RecordingSpeech::said() const
{
    const std::lock_guard lock(m_log->mutex);
    return m_log->said;
}

QStringList RecordingSpeech::texts() const
{
    QStringList texts;
    for (const Utterance& u : said())
        texts.append(u.text);
    return texts;
}

int RecordingSpeech::cutShort() const
{
    const std::lock_guard lock(m_log->mutex);
    return m_log->cutShort;
}

int RecordingSpeech::made() const
{
    const std::lock_guard lock(m_log->mutex);
    return m_log->made;
}

int RecordingSpeech::destroyed() const
{
    const std::lock_guard lock(m_log->mutex);
    return m_log->destroyed;
}

// Turning this off does not end a reading already held; that takes release() or a cancel.
void RecordingSpeech::hold(bool on)
{
    const std::lock_guard lock(m_log->mutex);
    m_log->hold = on;
}

void RecordingSpeech::release()
{
    {
        const std::lock_guard lock(m_log->mutex);
        ++m_log->releases;
    }
    m_log->changed.notify_all();
}

void RecordingSpeech::setVoiceless(QList<SpeechLanguage> languages)
{
    const std::lock_guard lock(m_log->mutex);
    m_log->voiceless = std::move(languages);
}
