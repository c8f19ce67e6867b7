#pragma once

#include "core/learners/UserSettings.h"
#include "core/study/QuestionKind.h"
#include "core/study/SpeechOutput.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QThread;
struct WordEntry;

// What one reading request works on: its own copy of the word's four texts, the kind it
// reads them for, and the settings of that moment.
struct ReadingCopy
{
    QString word;
    QString meaning;
    QString example;
    QString exampleTranslation;
    QuestionKind readingKind = QuestionKind::Browse;
    UserSettings settings;

    // entry's readingKind, set by the caller to the page shown, picks the table row; a value
    // outside 1 … 3 reads nothing.
    static ReadingCopy of(const WordEntry& entry, const UserSettings& settings);
};

// Reading the current word aloud. start() takes the copy on the user-interface thread and
// returns at once; one worker thread, started with the first request, reads the texts in
// order through a SpeechOutput it makes and destroys itself, Japanese texts in their katakana
// reading. Requests overlap by replacing each other: a new request cuts the reading under
// way short, skips what that request had left, and is read next, so quick steps through the
// cards never pile up voices or a queue. Each reading ends when spoken, on failure, or after
// a time limit that fits its length, so a speech service that never finishes holds nothing up.
class ReadAloud
{
public:
    using OutputFactory = std::function<std::unique_ptr<SpeechOutput>()>;
    // Called on the worker thread, once for each language, the first time no voice reads it.
    using NoVoiceNotice = std::function<void(SpeechLanguage)>;

    // makeOutput runs on the worker thread. With japaneseReadings off, Japanese texts reach the
    // output as they are written.
    explicit ReadAloud(OutputFactory makeOutput, bool japaneseReadings = true, NoVoiceNotice noVoice = {});
    // Cuts the reading under way short and waits briefly for the worker; a worker stuck inside
    // the speech service is left behind rather than holding up the program's end.
    ~ReadAloud();
    ReadAloud(const ReadAloud&) = delete;
    ReadAloud& operator=(const ReadAloud&) = delete;

    void start(const ReadingCopy& copy);

    // True once every request has been read or given up; false when msecs ran out first.
    bool waitForIdle(int msecs) const;

    // The readings of one request, in order. Single words are always read at rate -3,
    // sentences at SpeechWordRate, without their "^" markers; empty texts are skipped.
    static QList<Utterance> readings(const ReadingCopy& copy);
    // How long a text may take before its reading is given up.
    static int timeLimitMs(const QString& text, int rate);

    static constexpr int kWordRate = -3;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    OutputFactory m_makeOutput;
    bool m_japaneseReadings;
    NoVoiceNotice m_noVoice;
    QThread* m_worker = nullptr;
};
