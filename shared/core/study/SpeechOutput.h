#pragma once

#include <QString>

#include <functional>

// The voice a text is read with: US English or Japanese.
enum class SpeechLanguage { English, Japanese };

// One text for the synthesiser and how it is read.
struct Utterance
{
    QString text;
    SpeechLanguage language = SpeechLanguage::English;
    int volume = 100; // percent of full volume, as stored (values outside 0 … 100 are not refused)
    int rate = 0; // -10 slowest … 0 normal … 10 fastest, as stored
    int timeLimitMs = 0; // the reading is given up after this long

    bool operator==(const Utterance&) const = default;
};

// How a reading ended. NoVoice: no installed voice reads the text's language, so nothing was
// said (a voice of another language would only garble it).
enum class SpeechOutcome { Done, NoVoice };

// The machine's speech synthesiser, or a stand-in.
class SpeechOutput
{
public:
    virtual ~SpeechOutput() = default;

    // Reads one text with a voice of its language and returns once it has been spoken, has
    // failed, has run for its time limit, or `cancelled` says true (asked every few tens of
    // milliseconds). Failures say nothing. Runs on the reading worker's thread, which also makes
    // and destroys the object.
    virtual SpeechOutcome say(const Utterance& utterance, const std::function<bool()>& cancelled) = 0;
};
