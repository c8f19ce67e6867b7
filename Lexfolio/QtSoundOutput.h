#pragma once

#include "Lexfolio/SoundOutput.h"

#include <QObject>

class QSoundEffect;

namespace lexfolio {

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

} // namespace lexfolio
