/*
 * Checks which sound file JudgementSound picks for an answer or a beep, what it returns, and when
 * an error box appears. The table and error tests give it a RecordingSoundOutput and look at what
 * is recorded there, using a temporary program folder that initTestCase fills first. Two further
 * tests take the sounds placed beside the test program and skip when those are absent. The last
 * one plays for real into a PulseAudio server it starts itself, records the sink's monitor and
 * judges the loudest sample; cleanupTestCase stops that server.
 */
#include "core/learners/UserSettings.h"
#include "Lexfolio/JudgementSound.h"
#include "support/Files.h"
#include "support/RecordingSoundOutput.h"
#include "support/ScriptedMessages.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

using Channel = SoundOutput::Channel;

UserSettings sounds(const QString& right, const QString& wrong)
{
    UserSettings s;
    s.quizRight = right;
    s.quizFalse = wrong;
    return s;
}

// Largest absolute sample of 16-bit little-endian PCM.
int peak(const QByteArray& pcm)
{
    int most = 0;
    // An odd byte at the end, half a sample, is left out; an empty buffer gives 0.
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        // The cast to 16 bits brings the sign back: bytes 0x18 0xFC make 0xFC18, which is -1000
        // and counts as 1000.
        const auto sample = static_cast<std::int16_t>(
            static_cast<std::uint8_t>(pcm[i]) | (static_cast<std::uint8_t>(pcm[i + 1]) << 8));
        most = std::max(most, std::abs(int(sample)));
    }
    return most;
}

} // namespace

class TestSounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        // Makes BGM on the way, and in it a folder named like a sound file for the row "a folder
        // of that name".
        QVERIFY(QDir(m_program.path()).mkpath(u"BGM/Folder.wav"_s));
        // Four bytes are no playable sound, so these files only serve tests that record the path
        // instead of playing it.
        for (const char* name : {"Quiz_Right01.wav", "Quiz_False01.wav", "beep.wav", "Ding.wav"})
            QVERIFY(writeFile(m_program.filePath(u"BGM/"_s + QLatin1StringView(name)), "RIFF"));
    }

    void cleanupTestCase()
    {
        // Still stopped, and so left alone, when machineOutputIsHeard skipped before starting it.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

    void judgementSoundFile_data()
    {
        QTest::addColumn<UserSettings>("settings");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("played"); // empty: nothing

        const UserSettings standard = sounds(u"Quiz_Right01.wav"_s, u"Quiz_False01.wav"_s);
        QTest::addRow("right") << standard << 1 << u"Quiz_Right01.wav"_s;
        QTest::addRow("wrong") << standard << 0 << u"Quiz_False01.wav"_s;
        QTest::addRow("chosen right sound") << sounds(u"Ding.wav"_s, u"Quiz_False01.wav"_s) << 1 << u"Ding.wav"_s;
        // Same settings as the row above with the other result, so mixing up the two names would
        // show.
        QTest::addRow("chosen sound is not the other one")
            << sounds(u"Ding.wav"_s, u"Quiz_False01.wav"_s) << 0 << u"Quiz_False01.wav"_s;
        QTest::addRow("file gone") << sounds(u"Quiz_Right01.wav"_s, u"Gone.wav"_s) << 0 << QString();
        QTest::addRow("no sound chosen") << sounds(QString(), u"Quiz_False01.wav"_s) << 1 << QString();
        // A check for mere existence would accept this path; it has to be a file.
        QTest::addRow("a folder of that name") << sounds(u"Folder.wav"_s, QString()) << 1 << QString();
    }

    void judgementSoundFile()
    {
        QFETCH(UserSettings, settings);
        QFETCH(int, result);
        QFETCH(QString, played);

        ScriptedMessages messages;
        RecordingSoundOutput output;
        JudgementSound sound(m_program.path(), &output);
        // The return value tells whether a sound was found and handed to the output.
        QCOMPARE(sound.PlayJudgementSound(result, settings), !played.isEmpty());
        if (played.isEmpty()) {
            QVERIFY(output.played.isEmpty());
        } else {
            const QList<std::pair<Channel, QString>> expected = {
                {Channel::Judgement, m_program.filePath(u"BGM/"_s + played)}};
            QCOMPARE(output.played, expected);
        }
        // A sound that cannot be opened is skipped without a word.
        QVERIFY(messages.shown().isEmpty());
    }

    void beepPlaysItsOwnSound()
    {
        RecordingSoundOutput output;
        // The trailing slash is deliberate: the other tests pass the folder without one, and both
        // forms must give the same path, compared as text.
        JudgementSound sound(m_program.path() + u'/', &output);
        QVERIFY(sound.beep());
        const QList<std::pair<Channel, QString>> expected = {{Channel::Beep, m_program.filePath(u"BGM/beep.wav"_s)}};
        QCOMPARE(output.played, expected);

        // This folder has no BGM at all, so beep() must return false and stay quiet.
        QTemporaryDir bare;
        RecordingSoundOutput none;
        ScriptedMessages messages;
        QVERIFY(!JudgementSound(bare.path(), &none).beep());
        QVERIFY(none.played.isEmpty());
        QVERIFY(messages.shown().isEmpty());
    }

    // The settings a new learner starts with name the sounds placed beside the program.
    void defaultSettingsNameThePlacedSounds()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        if (!QFile::exists(bin + u"/BGM/beep.wav"_s))
            QSKIP("the sounds are not made in this build (sox missing or lexfolio_art_files not built)");
        RecordingSoundOutput output;
        JudgementSound sound(bin, &output);
        const UserSettings start = UserSettings::atProgramStart();
        QVERIFY(sound.PlayJudgementSound(1, start));
        QVERIFY(sound.PlayJudgementSound(0, start));
        QVERIFY(sound.beep());
        QCOMPARE(output.played.size(), 3);
    }

    // A sound the sound system can't play: its error text in the "Error" box; without a text,
    // nothing is said.
    void playingErrors()
    {
        ScriptedMessages messages;
        RecordingSoundOutput output;
        JudgementSound sound(m_program.path(), &output);
        output.failWith = u"The specified device is not open or is not recognized."_s;
        // True although playing fails: the result says that the file was there, not that it was
        // heard.
        QVERIFY(sound.beep());
        QCOMPARE(messages.texts(), QStringList{*output.failWith});
        QCOMPARE(messages.shown().first().caption, u"Error"_s);
        QCOMPARE(messages.shown().first().buttons, MessageButtons::Ok);
        messages.clear();
        // An empty text still leaves failWith set, so playing fails again, this time with nothing
        // to show.
        output.failWith = QString();
        QVERIFY(sound.beep());
        QVERIFY(messages.shown().isEmpty());
    }

    // Through a sound server of the test's own with a sink that records: the right sound is
    // heard, a missing one is not.
    void machineOutputIsHeard()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        if (!QFile::exists(bin + u"/BGM/Quiz_Right01.wav"_s))
            QSKIP("the sounds are not made in this build");
        const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
        const QString parec = QStandardPaths::findExecutable(u"parec"_s);
        if (pulseaudio.isEmpty() || parec.isEmpty())
            QSKIP("pulseaudio and parec are needed to hear the sound");

        // The server of the test's own runtime folder, never one of a desktop session.
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/pulse/native"_s;
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            QSKIP("needs a runtime folder of its own (run it through ctest)");
        if (QFile::exists(socket)) {
            QLocalSocket probe;
            probe.connectToServer(socket);
            if (probe.waitForConnected(1000))
                QSKIP("a sound server already runs in this runtime folder (run it through ctest)");
            // If the old file stayed, the wait for the socket below would pass before the new
            // server listens.
            QFile::remove(socket); // left by a server that was killed
        }
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        // Without the default configuration (-n) only these two modules are loaded, so the null
        // sink is the one output there is. Not daemonizing keeps the server a child that
        // terminate() reaches, and the idle time of -1 keeps it from leaving between clients.
        m_server.start(pulseaudio,
            {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--use-pid-file=no"_s, u"--disable-shm=yes"_s,
                u"-L"_s, u"module-native-protocol-unix"_s, u"-L"_s, u"module-null-sink sink_name=lexfolio_test"_s});
        QVERIFY(m_server.waitForStarted(5000));
        // The sound output connects once, so the server must be listening before it is asked.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        // The protocol module is loaded before the sink, so the socket can exist while there is no
        // device yet.
        QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::audioOutputs().isEmpty(), 10000);

        // The loudest sample heard while play() runs and a moment after.
        const auto listen = [&](const std::function<void()>& play) {
            QProcess recorder;
            recorder.start(parec, {u"-d"_s, u"lexfolio_test.monitor"_s, u"--raw"_s, u"--format=s16le"_s,
                                      u"--channels=1"_s, u"--rate=44100"_s, u"--latency-msec=20"_s});
            // -1 fails both checks below, the one for more than 1000 and the one for exactly 0.
            if (!recorder.waitForStarted(5000))
                return -1;
            // A tenth of a second of silence first, so that the recording runs before anything plays.
            QByteArray pcm;
            QElapsedTimer waiting;
            waiting.start();
            // 44100 samples of two bytes are 88200 bytes a second, so 8820 bytes are a tenth.
            // After five seconds without enough data it goes on and leaves the verdict to the
            // peak.
            while (pcm.size() < 8820 && waiting.elapsed() < 5000) {
                recorder.waitForReadyRead(100);
                pcm += recorder.readAllStandardOutput();
            }
            play();
            QElapsedTimer listening;
            listening.start();
            // qWait keeps the event loop running, which playback needs; a plain sleep would hold
            // it up.
            while (listening.elapsed() < 1500) {
                QTest::qWait(50);
                pcm += recorder.readAllStandardOutput();
            }
            recorder.terminate();
            recorder.waitForFinished(3000);
            return peak(pcm);
        };

        JudgementSound sound(bin);
        const UserSettings start = UserSettings::atProgramStart();
        // listen() takes a function without a result, so the return value comes out through this
        // variable.
        bool started = false;
        QVERIFY(listen([&] { started = sound.PlayJudgementSound(1, start); }) > 1000);
        QVERIFY(started);
        // Exactly 0 can be asked for because the monitor of an idle null sink delivers pure
        // digital silence, without noise.
        QCOMPARE(listen([&] { started = sound.PlayJudgementSound(0, sounds({}, u"Gone.wav"_s)); }), 0);
        QVERIFY(!started);
    }

private:
    QTemporaryDir m_program;
    // A member rather than a local, so that cleanupTestCase can still stop the server after a
    // failed check has left the test early.
    QProcess m_server;
};

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
