/*
 * Checks what the study view reads aloud: the texts, their language, rate and volume for a page
 * and its switches, the voice chosen, and that closing the window does not wait. Before a test
 * runs, init() builds a fresh study, writes a ten-word dictionary and hands the view the factory
 * of a RecordingSpeech. Reading goes on beside the calls that start it, so tests press a button,
 * wait until the reader is idle and then compare what was recorded. Two tests use the machine's
 * synthesiser instead: one with no server to reach, one with a sound server and a speech server of
 * its own, where the sound is recorded.
 */
#include "core/authoring/DictionaryWriter.h"
#include "core/study/ReadAloud.h"
#include "gui/CommandTable.h"
#include "gui/FontSubstitutes.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/QtSpeechOutput.h"
#include "lexfolio/StudyFixture.h"
#include "support/RecordingSpeech.h"
#include "support/ScriptedMessages.h"
#include "support/SpeechSwitches.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;
using View = CLexfolioView;
using Lang = SpeechLanguage;

namespace {

// Tests rely on the order: the first card is "school" and the one after Next is "family".
QList<WordEntry> words()
{
    QList<WordEntry> entries;
    // A dictionary needs eight words at least.
    const QStringList english = {u"school"_s, u"family"_s, u"window"_s, u"book"_s, u"friend"_s, u"room"_s, u"door"_s,
        u"table"_s, u"house"_s, u"name"_s};
    const QStringList japanese = {
        u"学校"_s, u"家族"_s, u"窓"_s, u"本"_s, u"友達"_s, u"部屋"_s, u"戸"_s, u"食卓"_s, u"家"_s, u"名前"_s};
    // Both lists must have the same length, since the loop counts by the English one.
    for (int i = 0; i < english.size(); ++i) {
        WordEntry e;
        e.number = i + 1;
        e.word = english[i];
        e.meaning = japanese[i];
        // The carets mark the word within the sentence. They must not be spoken: the tests expect
        // "Open the family now." for "Open the ^family^ now."
        e.example = u"Open the ^%1^ now."_s.arg(english[i]);
        e.exampleTranslation = u"今すぐ^%1^を。"_s.arg(japanese[i]);
        entries.append(e);
    }
    return entries;
}

// The parts of an utterance that the table compares; the volume is checked apart from it.
struct Heard
{
    QString text;
    Lang language;
    int rate;
};

QList<Heard> heard(const RecordingSpeech& speech)
{
    QList<Heard> all;
    for (const Utterance& u : speech.said())
        all.append({u.text, u.language, u.rate});
    return all;
}

// QCOMPARE needs this to compare two lists of Heard element by element.
bool operator==(const Heard& a, const Heard& b)
{
    return a.text == b.text && a.language == b.language && a.rate == b.rate;
}

// QTest picks this overload to print an element that differs, as in "family (en, rate -3)", and
// frees the returned text itself.
char* toString(const Heard& h)
{
    return QTest::toString(
        u"%1 (%2, rate %3)"_s.arg(h.text, h.language == Lang::Japanese ? u"ja"_s : u"en"_s).arg(h.rate));
}

// Largest absolute sample of 16-bit little-endian PCM.
int peak(const QByteArray& pcm)
{
    int most = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        // Each byte is made unsigned first, because char may be signed. Bytes 0x80 0x01 give 384;
        // with the sign carried over from the low byte they would give -128.
        const auto sample = static_cast<std::int16_t>(
            static_cast<std::uint8_t>(pcm[i]) | (static_cast<std::uint8_t>(pcm[i + 1]) << 8));
        most = std::max(most, std::abs(int(sample)));
    }
    return most;
}

} // namespace

// The data tables use these types as columns, and addColumn takes only declared metatypes. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Heard>)
Q_DECLARE_METATYPE(SpeechLanguage)
Q_DECLARE_METATYPE(QList<QtSpeechOutput::VoiceOffer>)

class TestSpeech final : public QObject
{
    Q_OBJECT

    std::optional<StudyFixture<View>> m_study;
    // Replaced in init(), so its counts start from zero in each test.
    RecordingSpeech m_speech;
    // The servers are members so that cleanupTestCase can stop them even when a failed check
    // leaves the test early.
    QProcess m_soundServer;
    QProcess m_speechServer;

    void click(int id) { m_study->view->control<QPushButton>(id)->click(); }
    // Loading shows the first card, which is read at once if the page and switches ask for it.
    void load()
    {
        m_study->view->control<QComboBox>(View::kDictionaryChoiceId)->setEditText(u"Words"_s);
        click(View::kLoadId);
    }
    // False after five seconds, so a reader that hangs fails the check instead of blocking the
    // run.
    bool idle() const { return m_study->view->reader().waitForIdle(5000); }
    QString messages() const
    {
        QStringList texts;
        for (const MessageRequest& m : m_study->messages.shown())
            texts.append(m.text);
        return texts.join(u" | "_s);
    }

    // A server of the test's own goes with the test, also when the test is killed.
    static void endsWithTheTest(QProcess& process)
    {
        // Runs in the child between fork and exec, so it must be set before start(). The kernel
        // keeps the setting across exec and sends SIGTERM when the parent goes.
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }

    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        // A server that ignores the polite request for three seconds is killed.
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

private slots:
    void initTestCase() { registerFontSubstitutes(); }

    void init()
    {
        m_study.emplace();
        // The file must be in the dictionary folder before load() asks for it by name.
        QCOMPARE(writeDictionary(m_study->doc->paths().dictionaryFolder + u"Words.dic"_s, u"辞書"_s, words(),
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);
        m_study->plainWindow();
        m_speech = RecordingSpeech();
        m_study->view->setSpeechOutput(m_speech.factory(), false);
        // Messages from the setup must not count in tests that expect none.
        m_study->messages.clear();
    }

    // The view goes before the next init() replaces the recorder it speaks into.
    void cleanup() { m_study.reset(); }

    void cleanupTestCase()
    {
        // The speech server plays into the sound server, so it goes first.
        stop(m_speechServer);
        stop(m_soundServer);
    }

    // Every card shown reads what its page and the learner's switches ask for.
    void cardsReadPerPage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<UserSettings>("settings");
        QTest::addColumn<QList<Heard>>("expected");

        const UserSettings standard = UserSettings::atProgramStart();
        UserSettings all = speechSwitches(1, 1, 1, 1);
        // Differs from the -3 expected for word and meaning, so the rows show that this rate
        // reaches the example sentences alone.
        all.speechWordRate = 4;
        // The second card, because the test presses Next before it compares.
        const Heard word{u"family"_s, Lang::English, -3};
        const Heard meaning{u"家族"_s, Lang::Japanese, -3};
        QTest::addRow("example page, defaults") << 0 << standard << QList<Heard>{word};
        QTest::addRow("eight choices, defaults") << 1 << standard << QList<Heard>{word};
        QTest::addRow("spelling page, defaults") << 2 << standard << QList<Heard>{};
        QTest::addRow("example page, all on")
            << 0 << all
            << QList<Heard>{word, meaning, {u"Open the family now."_s, Lang::English, 4},
                   {u"今すぐ家族を。"_s, Lang::Japanese, 4}};
        QTest::addRow("eight choices, all on") << 1 << all << QList<Heard>{word};
        // The word stays unread on this page even with its switch on; only the meaning is heard.
        QTest::addRow("spelling page, all on") << 2 << all << QList<Heard>{meaning};
    }

    void cardsReadPerPage()
    {
        QFETCH(int, tab);
        QFETCH(UserSettings, settings);
        QFETCH(QList<Heard>, expected);

        m_study->doc->settings = settings;
        // Set after the row's settings are copied, so that it holds for each row.
        m_study->doc->settings.speechWordVolume = 60;
        m_study->view->tabs()->setCurrentIndex(tab);
        load();
        QVERIFY(idle());
        // The first card was read while loading. A new recorder, whose factory the view must be
        // given again, leaves only the second card to compare.
        m_speech = RecordingSpeech();
        m_study->view->setSpeechOutput(m_speech.factory(), false);
        click(View::kNextId);
        QVERIFY(idle());
        QCOMPARE(heard(m_speech), expected);
        for (const Utterance& u : m_speech.said())
            QCOMPARE(u.volume, 60);
        QVERIFY2(m_study->messages.shown().isEmpty(), qPrintable(messages()));
    }

    // "話す" and Ctrl+T read the card again for the page shown now.
    void speakButtonAndCtrlTReadAgain()
    {
        load();
        QVERIFY(idle());
        // The shortcut only fires in an active window, so the test waits for that before it sends
        // the key.
        m_study->window->show();
        m_study->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_study->window.get()));
        m_study->doc->settings = speechSwitches(1, 1, 0, 0);
        // The spelling page reads the meaning only, so the button adds 学校. Turning the page must
        // not read by itself, or the list at the end would be longer.
        m_study->view->tabs()->setCurrentIndex(2);
        click(View::kSpeakId);
        QVERIFY(idle());
        m_study->view->tabs()->setCurrentIndex(1);
        // The key goes to the number field, so the shortcut must also work while a text field
        // receives the typing.
        QTest::keyClick(m_study->view->control<QLineEdit>(View::kNumberId), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(idle());
        // The first "school" comes from loading, the other two texts from the button and the
        // shortcut.
        QCOMPARE(m_speech.texts(), (QStringList{u"school"_s, u"学校"_s, u"school"_s}));
    }

    // After the options are applied the card is drawn once without being read; the next card
    // is read with the new settings.
    void quietRefreshReadsNothingOnce()
    {
        load();
        QVERIFY(idle());
        QCOMPARE(m_speech.texts(), QStringList{u"school"_s});
        m_study->doc->settings = speechSwitches(0, 1, 0, 0);
        m_study->doc->quietRefresh = true;
        // This draw uses up the flag. The next one runs without it and must stay silent too, as
        // the card is still the same.
        m_study->view->OnDraw();
        QVERIFY(!m_study->doc->quietRefresh);
        m_study->view->OnDraw();
        QVERIFY(idle());
        QCOMPARE(m_speech.texts(), QStringList{u"school"_s});
        click(View::kNextId);
        QVERIFY(idle());
        // Only the meaning is added: the new switches turn the word off.
        QCOMPARE(m_speech.texts(), (QStringList{u"school"_s, u"家族"_s}));
    }

    // The program closes at once while a long sentence is being read.
    void closingDoesNotWaitForTheReading()
    {
        // Must come before load(), so that the first sentence is already held and never ends by
        // itself.
        m_speech.hold(true);
        m_study->doc->settings = speechSwitches(0, 0, 1, 0);
        load();
        // Waits until the sentence has begun, or closing might find nothing to cut short. idle()
        // would not do, since a held reading does not finish.
        QTRY_COMPARE(m_speech.texts().size(), 1);
        QElapsedTimer clock;
        clock.start();
        m_study->closeWindow();
        QVERIFY(clock.elapsed() < 1000);
        // By the time closeWindow() returns, the sentence has been broken off and the speech
        // output destroyed.
        QCOMPARE(m_speech.cutShort(), 1);
        QCOMPARE(m_speech.destroyed(), 1);
    }

    // The machine's synthesiser with no speech server to reach: silence, no message, no wait.
    void missingSpeechServiceIsSilence()
    {
        if (!qEnvironmentVariable("SPEECHD_ADDRESS").contains(u"no-speech-server"_s))
            QSKIP("needs the test environment's unreachable speech server (run it through ctest)");
        // An empty factory stands for the machine's own synthesiser.
        m_study->view->setSpeechOutput({});
        m_study->doc->settings = speechSwitches(1, 1, 1, 1);
        QElapsedTimer clock;
        clock.start();
        // Three requests to read in a row, and together they must return within a second: the
        // window may not wait for the connection.
        load();
        click(View::kNextId);
        click(View::kSpeakId);
        QVERIFY(clock.elapsed() < 1000);
        // The reader may take longer than the window to give up, but it has to become idle by
        // itself.
        QVERIFY(m_study->view->reader().waitForIdle(10000));
        QVERIFY2(m_study->messages.shown().isEmpty(), qPrintable(messages()));
        clock.restart();
        m_study->closeWindow();
        QVERIFY(clock.elapsed() < 1000);
    }

    // The voice lists below are what the engines offer: espeak-ng through speech-dispatcher
    // files its Caribbean voice under en-US and lists it first.
    void voicesByLanguage_data()
    {
        using Offers = QList<QtSpeechOutput::VoiceOffer>;
        QTest::addColumn<Offers>("voices");
        QTest::addColumn<Lang>("language");
        QTest::addColumn<QString>("chosen"); // empty: none

        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
        const QLocale jp(QLocale::Japanese, QLocale::Japan);
        const QLocale de(QLocale::German, QLocale::Germany);
        // The order matters: the Caribbean voices and a "+Adam" variant come before the plain
        // American one, so taking the first en-US offer would choose wrongly.
        const Offers espeak{{u"English (Great Britain)"_s, gb}, {u"English (Great Britain)+Adam"_s, gb},
            {u"English (Scotland)"_s, gb}, {u"Japanese"_s, jp}, {u"English (Caribbean)"_s, us},
            {u"English (Caribbean)+Adam"_s, us}, {u"English (America)+Adam"_s, us}, {u"English (America)"_s, us},
            {u"English (America, New York City)"_s, us}, {u"German"_s, de}};
        QTest::addRow("espeak-ng: America, not the Caribbean") << espeak << Lang::English << u"English (America)"_s;
        QTest::addRow("espeak-ng: Japanese") << espeak << Lang::Japanese << u"Japanese"_s;
        QTest::addRow("SAPI names") << Offers{{u"Microsoft Hazel Desktop - English (Great Britain)"_s, gb},
            {u"Microsoft Zira Desktop - English (United States)"_s, us}, {u"Microsoft Haruka Desktop - Japanese"_s, jp}}
                                    << Lang::English << u"Microsoft Zira Desktop - English (United States)"_s;
        // With no name that mentions the country, the locale decides, and en-US wins over the
        // British voice listed first.
        QTest::addRow("en-US voice not named for the country")
            << Offers{{u"English (Great Britain)"_s, gb}, {u"kal"_s, us}} << Lang::English << u"kal"_s;
        // Here any English voice will do, but the plain one is taken over its "+Adam" variant
        // although that comes first.
        QTest::addRow("another English country only without en-US")
            << Offers{{u"German"_s, de}, {u"English (Scotland)+Adam"_s, gb}, {u"English (Scotland)"_s, gb}}
            << Lang::English << u"English (Scotland)"_s;
        // No voice is chosen rather than one of another language.
        QTest::addRow("no Japanese voice")
            << Offers{{u"German"_s, de}, {u"English (America)"_s, us}} << Lang::Japanese << QString();
        QTest::addRow("no English voice")
            << Offers{{u"German"_s, de}, {u"Japanese"_s, jp}} << Lang::English << QString();
        QTest::addRow("no voices at all") << Offers{} << Lang::English << QString();
    }

    void voicesByLanguage()
    {
        QFETCH(QList<QtSpeechOutput::VoiceOffer>, voices);
        QFETCH(Lang, language);
        QFETCH(QString, chosen);
        const std::optional<qsizetype> index = QtSpeechOutput::voiceFor(voices, language);
        // No index and an empty name look the same here, which is why no row offers a nameless
        // voice.
        QCOMPARE(index ? voices.at(*index).name : QString(), chosen);
    }

    // Without a Japanese voice the Japanese texts are skipped, English still read, and the status
    // bar says why, once.
    void noJapaneseVoice()
    {
        m_study->doc->settings = speechSwitches(1, 1, 1, 1);
        m_speech.setVoiceless({Lang::Japanese});
        load();
        QVERIFY(idle());
        // Of the four texts the two Japanese ones drop out, and the English ones keep their order.
        QCOMPARE(m_speech.texts(), (QStringList{u"school"_s, u"Open the school now."_s}));
        const QString note = u"日本語の音声がインストールされていないため、日本語は読み上げません。"_s;
        QTRY_COMPARE(m_study->window->statusBar()->currentMessage(), note);
        // Cleared so that a second showing of the note would be noticed below.
        m_study->window->statusBar()->clearMessage();
        click(View::kNextId);
        QVERIFY(idle());
        // Lets a late note arrive, if there is one, before the bar is checked to be empty.
        QCoreApplication::processEvents();
        QCOMPARE(m_study->window->statusBar()->currentMessage(), QString());
        // Two English texts for each of the two cards.
        QCOMPARE(m_speech.texts().size(), 4);
        QVERIFY2(m_study->messages.shown().isEmpty(), qPrintable(messages()));
    }

    // Through speech-dispatcher into a sound server of the test's own with a sink that
    // records: an English word and a Japanese meaning are heard, each ends when spoken.
    void machineSynthesiserIsHeard()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("libspeechd lists its voices for minutes under AddressSanitizer's string checks");
#endif
        const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
        const QString parec = QStandardPaths::findExecutable(u"parec"_s);
        const QString speechd = QStandardPaths::findExecutable(u"speech-dispatcher"_s);
        if (pulseaudio.isEmpty() || parec.isEmpty())
            QSKIP("pulseaudio and parec are needed to hear the reading");
        if (speechd.isEmpty())
            QSKIP("speech-dispatcher is not installed");
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !qEnvironmentVariable("SPEECHD_ADDRESS").contains(u"no-speech-server"_s))
            QSKIP("needs a runtime folder of its own (run it through ctest)");

        // The servers of the test's own runtime folder, never those of a desktop session.
        const QString pulseSocket = runtime + u"/pulse/native"_s;
        if (QFile::exists(pulseSocket)) {
            QLocalSocket probe;
            probe.connectToServer(pulseSocket);
            if (probe.waitForConnected(1000))
                QSKIP("a sound server already runs in this runtime folder (run it through ctest)");
            // Without this the wait below could take the dead server's file for the new one.
            QFile::remove(pulseSocket); // left by a server that was killed
        }
        endsWithTheTest(m_soundServer);
        m_soundServer.start(pulseaudio,
            {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--use-pid-file=no"_s, u"--disable-shm=yes"_s,
                u"-L"_s, u"module-native-protocol-unix"_s, u"-L"_s, u"module-null-sink sink_name=lexfolio_speech"_s});
        QVERIFY(m_soundServer.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pulseSocket), 10000);

        const QString speechSocket = runtime + u"/speechd.sock"_s;
        QFile::remove(speechSocket);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Sends the synthesiser's sound to the test's own server and so into the sink that is
        // recorded.
        env.insert(u"PULSE_SERVER"_s, u"unix:"_s + pulseSocket);
        m_speechServer.setProcessEnvironment(env);
        endsWithTheTest(m_speechServer);
        // Single mode (-s) keeps it in the foreground as a child that stop() can reach, and a
        // timeout of 0 keeps it running without clients.
        m_speechServer.start(speechd, {u"-s"_s, u"-t"_s, u"0"_s, u"-c"_s, u"unix_socket"_s, u"-S"_s, speechSocket});
        QVERIFY(m_speechServer.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(speechSocket), 10000);
        // These are for the test process itself and must be set before the view connects to the
        // synthesiser.
        qputenv("SPEECHD_ADDRESS", (u"unix_socket:"_s + speechSocket).toUtf8());
        qputenv("PULSE_SERVER", (u"unix:"_s + pulseSocket).toUtf8());

        QProcess recorder;
        recorder.start(parec, {u"-d"_s, u"lexfolio_speech.monitor"_s, u"--raw"_s, u"--format=s16le"_s,
                                  u"--channels=1"_s, u"--rate=22050"_s, u"--latency-msec=20"_s});
        QVERIFY(recorder.waitForStarted(5000));
        QByteArray pcm;
        // The loudest sample heard while the reading runs and a moment after; the reading's own
        // time limit is the longest it may take.
        const auto listen = [&](const std::function<void()>& read) {
            // Throws away what was recorded before this reading, so that an earlier one cannot
            // count.
            QTest::qWait(200);
            recorder.readAllStandardOutput();
            QElapsedTimer clock;
            clock.start();
            read();
            // The wait of 50 ms also paces the loop; after a minute it gives up, and the time
            // checks below then fail.
            while (!m_study->view->reader().waitForIdle(50) && clock.elapsed() < 60000)
                pcm += recorder.readAllStandardOutput();
            // Taken before the extra wait, so those 300 ms do not count as reading time.
            const qint64 took = clock.elapsed();
            QTest::qWait(300);
            pcm += recorder.readAllStandardOutput();
            const int loudest = peak(pcm);
            // The buffer is shared by both calls and must start empty for the second.
            pcm.clear();
            return std::pair{loudest, took};
        };

        m_study->view->setSpeechOutput({});
        m_study->doc->settings = speechSwitches(1, 1, 0, 0);
        const auto [english, englishMs] = listen([&] { load(); });
        // On the spelling page only the meaning is read, so the second peak comes from Japanese
        // speech alone.
        m_study->view->tabs()->setCurrentIndex(2);
        const auto [japanese, japaneseMs] = listen([&] { click(View::kSpeakId); });
        recorder.terminate();
        recorder.waitForFinished(3000);
        // Puts back the marker that missingSpeechServiceIsSilence looks for. It comes before the
        // checks, because a failed one leaves the function.
        qputenv("SPEECHD_ADDRESS", qgetenv("SPEECHD_ADDRESS").replace(speechSocket.toUtf8(), "no-speech-server"));

        // Full scale is 32768, so 1000 is about three percent: far above silence, yet low enough
        // for a quiet voice.
        QVERIFY2(english > 1000, qPrintable(u"peak %1"_s.arg(english)));
        QVERIFY2(japanese > 1000, qPrintable(u"peak %1"_s.arg(japanese)));
        // Both readings ended when spoken, well before their limits ("school" plus 学校).
        QVERIFY2(englishMs < ReadAloud::timeLimitMs(u"school"_s, -3) * 2, qPrintable(QString::number(englishMs)));
        QVERIFY2(japaneseMs < ReadAloud::timeLimitMs(u"ガッコウ"_s, -3), qPrintable(QString::number(japaneseMs)));
        QVERIFY2(m_study->messages.shown().isEmpty(), qPrintable(messages()));
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
