#pragma once

#include "Lexfolio/SoundOutput.h"

#include <memory>
#include <QString>

struct UserSettings;

namespace lexfolio {

// The right and wrong sounds of the question pages and the beep at the end of a timed
// question, from the sound folder beside the program: <program folder>/BGM/.
class JudgementSound
{
public:
    static constexpr char16_t kBeepFile[] = u"beep.wav";

    // output: not owned; nullptr plays through the machine's sound output.
    explicit JudgementSound(const QString& programFolder, SoundOutput* output = nullptr);
    ~JudgementSound();
    JudgementSound(const JudgementSound&) = delete;
    JudgementSound& operator=(const JudgementSound&) = delete;

    QString soundFolder() const { return m_soundFolder; }
    // The "Quiz_Right" file for a right result (1), the "Quiz_False" file for a wrong one (0).
    QString fileFor(int result, const UserSettings& settings) const;

    // Starts the sound and returns at once; false, silently, when the file can't be opened.
    bool PlayJudgementSound(int result, const UserSettings& settings);
    // Stands in for the system beep, which is silent on Linux.
    bool beep();

private:
    bool play(SoundOutput::Channel channel, const QString& filePath);

    QString m_soundFolder;
    std::unique_ptr<SoundOutput> m_ownOutput;
    SoundOutput* m_output;
};

} // namespace lexfolio
