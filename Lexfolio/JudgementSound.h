#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSoundEffect;
struct UserSettings;

// Where the answer sounds and the beep are played. Each channel plays one sound at a time;
// a new sound on a channel stops the one before. play() returns at once.
class SoundOutput
{
public:
    enum class Channel { Judgement, Beep };

    virtual ~SoundOutput() = default;
    // filePath is an existing, readable wave file.
    virtual void play(Channel channel, const QString& filePath) = 0;
};

// The machine's sound output. With no audio output it plays nothing and says nothing, as with
// a file that cannot be played.
class QtSoundOutput final : public QObject, public SoundOutput
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtSoundOutput)

public:
    explicit QtSoundOutput(QObject* parent = nullptr);
    ~QtSoundOutput() override;

    void play(Channel channel, const QString& filePath) override;

private:
    QSoundEffect* m_judgement = nullptr; // made when first needed
    QSoundEffect* m_beep = nullptr;
};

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
    std::unique_ptr<QtSoundOutput> m_ownOutput;
    SoundOutput* m_output;
};
