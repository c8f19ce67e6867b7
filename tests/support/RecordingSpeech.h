#pragma once

#include "core/study/ReadAloud.h"
#include "core/study/SpeechOutput.h"

#include <QList>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>

// A speech output for tests: every utterance is noted, in order, from whichever thread reads.
// With hold() on, each reading lasts until it is cut short or release() is called, so a test
// can overlap requests or close while a sentence is being read.
class RecordingSpeech
{
public:
    RecordingSpeech();

    // For ReadAloud or the view; every output it makes notes into this recorder.
    ReadAloud::OutputFactory factory() const;

    QList<Utterance> said() const;
    QStringList texts() const;
    // Readings that ended because they were cut short.
    int cutShort() const;
    // How many outputs were made and how many of them are gone again.
    int made() const;
    int destroyed() const;

    // Languages no voice reads: their texts are not said, and say() tells so.
    void setVoiceless(QList<SpeechLanguage> languages);

    void hold(bool on);
    void release(); // ends the reading being held

    struct Log;

private:
    std::shared_ptr<Log> m_log;
};
