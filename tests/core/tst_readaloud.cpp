/*
 * Checks both halves of ReadAloud: the choice of what to read and the worker that reads it.
 * ReadingCopy::of joins a word entry with the user's settings, and ReadAloud::readings turns that
 * copy into an ordered list of utterances, which the tests compare with the time limits taken out.
 * The worker tests give a reader the factory of a RecordingSpeech, hold a text under way until
 * release(), and look at what was said, cut short, made and destroyed. Speaking goes on in another
 * thread, so they wait with QTRY_COMPARE or waitForIdle before comparing.
 */
#include "core/dictionary/WordEntry.h"
#include "core/study/ReadAloud.h"
#include "support/RecordingSpeech.h"
#include "support/SpeechSwitches.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

using Lang = SpeechLanguage;
using Readings = QList<Utterance>;

// What is read, in which voice, how fast and how loud; the time limit is looked at apart.
Utterance reading(const QString& text, Lang language, int rate, int volume = 100)
{
    // Volume stands before rate in Utterance, the reverse of this helper's parameters. The final 0
    // is the time limit, matching what withoutLimits() leaves.
    return {text, language, volume, rate, 0};
}

Readings withoutLimits(Readings readings)
{
    for (Utterance& u : readings)
        u.timeLimitMs = 0;
    return readings;
}

WordEntry apple()
{
    WordEntry w;
    w.number = 7;
    w.word = u"apple"_s;
    w.meaning = u"りんご"_s;
    // The ^ markers must not reach the voice, while the line break stays in the text that is read.
    w.example = u"I ate an ^apple^.\r\nIt was red."_s;
    w.exampleTranslation = u"私は^りんご^を食べた。"_s;
    return w;
}

ReadingCopy copyOf(QuestionKind kind, const UserSettings& settings, WordEntry w = apple())
{
    // The page is part of the entry, not of the settings, so it is set on the local copy before
    // the reading copy is made.
    w.readingKind = int(kind);
    return ReadingCopy::of(w, settings);
}

} // namespace

Q_DECLARE_METATYPE(Readings)

class TestReadAloud : public QObject
{
    Q_OBJECT

private slots:
    void readingsPerPageAndSetting_data()
    {
        QTest::addColumn<QuestionKind>("kind");
        QTest::addColumn<UserSettings>("settings");
        QTest::addColumn<Readings>("expected");

        const auto B = QuestionKind::Browse;
        const auto F2J = QuestionKind::ForeignToJapanese;
        const auto J2F = QuestionKind::JapaneseToForeign;
        const UserSettings standard = UserSettings::atProgramStart();
        // The four switches are word, meaning, example and translation, in that order:
        // speechSwitches(1, 0, 1, 0) reads the word and the example.
        const UserSettings all = speechSwitches(1, 1, 1, 1);
        const Utterance word = reading(u"apple"_s, Lang::English, -3);
        const Utterance meaning = reading(u"りんご"_s, Lang::Japanese, -3);

        QTest::addRow("defaults, example page") << B << standard << Readings{word};
        QTest::addRow("defaults, eight choices") << F2J << standard << Readings{word};
        // The word switch is on by default, but the word is the answer on this page, so nothing is
        // left to read.
        QTest::addRow("defaults, spelling page") << J2F << standard << Readings{};
        QTest::addRow("all on, example page: in order, sentences unmarked")
            << B << all
            << Readings{word, meaning, reading(u"I ate an apple.\r\nIt was red."_s, Lang::English, -3),
                   reading(u"私はりんごを食べた。"_s, Lang::Japanese, -3)};
        QTest::addRow("all on, eight choices never read the meaning") << F2J << all << Readings{word};
        QTest::addRow("all on, spelling page never reads the word") << J2F << all << Readings{meaning};
        QTest::addRow("sentences alone") << B << speechSwitches(0, 0, 1, 1)
                                         << Readings{reading(u"I ate an apple.\r\nIt was red."_s, Lang::English, -3),
                                                reading(u"私はりんごを食べた。"_s, Lang::Japanese, -3)};
        // Switches are compared with 1 rather than tested for non-zero: 2 and -1 leave the word
        // and the meaning unread.
        QTest::addRow("only 1 switches a reading on")
            << B << speechSwitches(2, -1, 0, 1) << Readings{reading(u"私はりんごを食べた。"_s, Lang::Japanese, -3)};
        QTest::addRow("nothing at all") << B << speechSwitches(0, 0, 0, 0) << Readings{};

        // Word and meaning stay at rate -3 whatever the setting says; only the two sentences take
        // the 7. The volume of 40 goes to all four.
        UserSettings fast = all;
        fast.speechWordRate = 7;
        fast.speechWordVolume = 40;
        QTest::addRow("rate moves sentences only; volume moves all")
            << B << fast
            << Readings{reading(u"apple"_s, Lang::English, -3, 40), reading(u"りんご"_s, Lang::Japanese, -3, 40),
                   reading(u"I ate an apple.\r\nIt was red."_s, Lang::English, 7, 40),
                   reading(u"私はりんごを食べた。"_s, Lang::Japanese, 7, 40)};
        // Neither -25 nor 250 is brought into a range at this stage.
        UserSettings odd = speechSwitches(1, 0, 1, 0);
        odd.speechWordRate = -25;
        odd.speechWordVolume = 250;
        QTest::addRow("stored values pass as they are")
            << B << odd
            << Readings{reading(u"apple"_s, Lang::English, -3, 250),
                   reading(u"I ate an apple.\r\nIt was red."_s, Lang::English, -25, 250)};
    }

    void readingsPerPageAndSetting()
    {
        QFETCH(QuestionKind, kind);
        QFETCH(UserSettings, settings);
        QFETCH(Readings, expected);
        QCOMPARE(withoutLimits(ReadAloud::readings(copyOf(kind, settings))), expected);
    }

    void emptyTextsAndUnknownKindsReadNothing()
    {
        WordEntry w = apple();
        w.meaning.clear();
        w.example = u"^^ "_s; // nothing left once the markers are gone
        QCOMPARE(withoutLimits(ReadAloud::readings(copyOf(QuestionKind::Browse, speechSwitches(1, 1, 1, 1), w))),
            Readings{reading(u"apple"_s, Lang::English, -3)} << reading(u"私はりんごを食べた。"_s, Lang::Japanese, -3));
        // 0 is none of the three pages. ReadingCopy::of is called directly because copyOf() would
        // overwrite the kind.
        w.readingKind = 0;
        QVERIFY(ReadAloud::readings(ReadingCopy::of(w, speechSwitches(1, 1, 1, 1))).isEmpty());
    }

    void timeLimitFitsTheText()
    {
        const QString sentence = u"This sentence is long enough to be read for a while."_s;
        const int word = ReadAloud::timeLimitMs(u"apple"_s, 0);
        QVERIFY(word >= 2000);
        QVERIFY(ReadAloud::timeLimitMs(sentence, 0) > word);
        // Slow speech takes longer; fast speech gets no less than normal speech.
        QVERIFY(ReadAloud::timeLimitMs(sentence, -10) > ReadAloud::timeLimitMs(sentence, 0));
        QCOMPARE(ReadAloud::timeLimitMs(sentence, 10), ReadAloud::timeLimitMs(sentence, 0));
        // At 175 words a minute the sentence takes about 3.5 s; the limit leaves room for that.
        QVERIFY(ReadAloud::timeLimitMs(sentence, 0) > 3500 * 2);
        // A huge text still ends some time.
        QVERIFY(ReadAloud::timeLimitMs(QString(100000, u'a'), -10) <= 180000);
        // With the meaning off, entry 0 is the word and entry 1 the example. Each limit is worked
        // out from the text as it will be spoken, without markers, and at the reading's own rate
        // of -3.
        const Readings r = ReadAloud::readings(copyOf(QuestionKind::Browse, speechSwitches(1, 0, 1, 0)));
        QCOMPARE(r.at(0).timeLimitMs, ReadAloud::timeLimitMs(u"apple"_s, -3));
        QCOMPARE(r.at(1).timeLimitMs, ReadAloud::timeLimitMs(r.at(1).text, -3));
    }

    // The worker reads its own copy: the entry may change or go while it reads.
    void startReturnsAtOnceWithItsOwnCopy()
    {
        RecordingSpeech speech;
        // While held, each text stays under way until one release(), so two texts need two
        // releases before the reader is idle.
        speech.hold(true);
        ReadAloud reader(speech.factory(), false);
        WordEntry w = apple();
        w.readingKind = int(QuestionKind::Browse);

        QElapsedTimer clock;
        clock.start();
        reader.start(ReadingCopy::of(w, speechSwitches(1, 1, 0, 0)));
        // Nothing has been released yet, so a start() that waited for the reading could not get
        // here.
        QVERIFY(clock.elapsed() < 500);
        // Changed after start(): if the worker looked at the entry itself, the second text would
        // come out as 変更.
        w.word = u"changed"_s;
        w.meaning = u"変更"_s;
        QTRY_COMPARE(speech.texts(), QStringList{u"apple"_s});
        QVERIFY(!reader.waitForIdle(50));
        speech.release();
        QTRY_COMPARE(speech.texts(), (QStringList{u"apple"_s, u"りんご"_s}));
        speech.release();
        QVERIFY(reader.waitForIdle(5000));
        QCOMPARE(speech.cutShort(), 0);
        // One output serves both texts; it is not made anew for each.
        QCOMPARE(speech.made(), 1);
    }

    // A new request cuts the reading under way short, skips what was left of it and is read
    // next; requests made meanwhile collapse into the newest.
    void newerRequestReplacesTheOneBeingRead()
    {
        RecordingSpeech speech;
        speech.hold(true);
        ReadAloud reader(speech.factory(), false);
        const UserSettings all = speechSwitches(1, 1, 1, 1);
        reader.start(copyOf(QuestionKind::Browse, all));
        // The first text must be under way before the next requests come. Otherwise it could be
        // replaced unread, and there would be nothing to cut short.
        QTRY_COMPARE(speech.texts().size(), 1);

        WordEntry second = apple();
        second.word = u"banana"_s;
        WordEntry third = apple();
        third.word = u"cherry"_s;
        // On this page each request holds a single text, so one release() is enough to finish.
        // "banana" is replaced before its turn and must never be heard, nor may the meaning and
        // sentences left over from "apple".
        reader.start(copyOf(QuestionKind::ForeignToJapanese, all, second));
        reader.start(copyOf(QuestionKind::ForeignToJapanese, all, third));
        QTRY_COMPARE(speech.texts(), (QStringList{u"apple"_s, u"cherry"_s}));
        QCOMPARE(speech.cutShort(), 1);
        speech.release();
        QVERIFY(reader.waitForIdle(5000));
        QCOMPARE(speech.texts(), (QStringList{u"apple"_s, u"cherry"_s}));
        QCOMPARE(speech.made(), 1);
    }

    // Closing while a long sentence is read ends it at once, and the output goes on the
    // worker's own thread.
    void closingCutsALongReadingShort()
    {
        // Declared outside the inner block so that it outlives the reader and can be asked what
        // happened during the closing.
        RecordingSpeech speech;
        speech.hold(true);
        QElapsedTimer clock;
        {
            ReadAloud reader(speech.factory(), false);
            reader.start(copyOf(QuestionKind::Browse, speechSwitches(0, 0, 1, 1)));
            QTRY_COMPARE(speech.texts().size(), 1);
            // The clock covers only the destructor that runs at the end of this block. The text is
            // still held, so only cutting it short lets the destructor return.
            clock.start();
        }
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(speech.cutShort(), 1);
        QCOMPARE(speech.texts().size(), 1);
        // The output is already gone once the reader's destructor has returned.
        QCOMPARE(speech.destroyed(), 1);
    }

    void noOutputIsSilence()
    {
        // A factory may return no output at all. The request must still be used up, or waitForIdle
        // would run into its limit.
        ReadAloud reader([] { return std::unique_ptr<SpeechOutput>(); });
        reader.start(copyOf(QuestionKind::Browse, speechSwitches(1, 1, 1, 1)));
        QVERIFY(reader.waitForIdle(5000));
        // A reader that never read anything closes at once too.
        ReadAloud idle(RecordingSpeech().factory());
    }
};

// No window is needed: the waits only use the event loop of a core application.
QTEST_GUILESS_MAIN(TestReadAloud)
#include "tst_readaloud.moc"
