#include "core/dictionary/WordEntry.h"
#include "core/study/JapaneseReading.h"
#include "core/study/ReadAloud.h"
#include "support/RecordingSpeech.h"

#include <QFile>
#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The sample dictionary's source table: word → its columns.
QHash<QString, QStringList> sampleTable()
{
    QHash<QString, QStringList> rows;
    QFile file(qEnvironmentVariable("LEXFOLIO_SOURCE_DIR") + u"/assets/dictionaries/Sample_EN-JP.tsv"_s);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    while (!file.atEnd()) {
        const QStringList columns = QString::fromUtf8(file.readLine()).chopped(1).split(u'\t');
        if (columns.size() > 11)
            rows.insert(columns.at(1), columns);
    }
    return rows;
}

// The table writes the dictionary's line breaks as \r\n.
QString dictionaryText(const QString& column)
{
    return QString(column).replace(u"\\r\\n"_s, u"\r\n"_s);
}

constexpr int kMeaning = 3;
constexpr int kTranslation = 11;

} // namespace

class TestJapaneseReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_sample = sampleTable();
        QVERIFY2(!m_sample.isEmpty(), "the sample dictionary's table is read through LEXFOLIO_SOURCE_DIR");
        if (!JapaneseReading().available())
            QSKIP("MeCab with its IPA dictionary is not installed (Debian: mecab-ipadic-utf8)");
    }

    // As spoken: the particles は, へ and を as ワ, エ and オ, long vowels as ー (which the voice
    // lengthens), digits as written (the voice reads numbers itself).
    void sampleMeaningsInKatakana_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reading");

        QTest::addRow("school") << u"school"_s << kMeaning << u"ガッコー"_s;
        QTest::addRow("she: the particle は") << u"she"_s << kMeaning << u"カノジョワ"_s;
        QTest::addRow("student: two meanings") << u"student"_s << kMeaning << u"セイト、ガクセイ"_s;
        QTest::addRow("teacher") << u"teacher"_s << kMeaning << u"センセイ、キョーシ"_s;
        QTest::addRow("father: kanji and kana") << u"father"_s << kMeaning << u"チチ、オトーサン"_s;
        QTest::addRow("brother: one kanji each") << u"brother"_s << kMeaning << u"アニ、オトート、キョーダイ"_s;
        QTest::addRow("kitchen: katakana stays") << u"kitchen"_s << kMeaning << u"ダイドコロ、キッチン"_s;
        QTest::addRow("study: verb") << u"study"_s << kMeaning << u"ベンキョースル"_s;
        QTest::addRow("an: 1つ and brackets") << u"an"_s << kMeaning << u"ヒトツノ、アル（ボインノマエ）"_s;
        QTest::addRow("after: 〜の後") << u"after"_s << kMeaning << u"〜ノアトデ"_s;
        QTest::addRow("between: 〜の間") << u"between"_s << kMeaning << u"〜ノアイダニ"_s;
        QTest::addRow("day: 日 alone and after a digit") << u"day"_s << kMeaning << u"ヒ、1ニチ"_s;
        QTest::addRow("window: the particle を") << u"window"_s << kTranslation << u"マドオアケテクレマスカ。"_s;
        QTest::addRow("went: the particle へ")
            << u"went"_s << kTranslation << u"ワタシタチワキノードーブツエンエイッタ。"_s;
        QTest::addRow("hot: a month") << u"hot"_s << kTranslation << u"8ガツワトテモアツカッタ。"_s;
        QTest::addRow("hello: two-line translation")
            << u"hello"_s << kTranslation << u"A：コンニチワ、ボクワケンデス。\nB：ヤー、ケン。ハジメマシテ。"_s;
    }

    void sampleMeaningsInKatakana()
    {
        QFETCH(QString, word);
        QFETCH(int, column);
        QFETCH(QString, reading);
        QVERIFY2(m_sample.contains(word), qPrintable(word));
        // Sentences reach the reading without their markers, as the worker hands them on.
        QCOMPARE(JapaneseReading().reading(dictionaryText(m_sample.value(word).at(column)).remove(u'^')), reading);
    }

    // Things counted up to nine are read as counting words, not as the digit and its counter.
    void countersAfterDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        const QStringList counted{u"ヒトツ"_s, u"フタツ"_s, u"ミッツ"_s, u"ヨッツ"_s, u"イツツ"_s, u"ムッツ"_s,
            u"ナナツ"_s, u"ヤッツ"_s, u"ココノツ"_s};
        for (int n = 1; n <= 9; ++n)
            QTest::addRow("%d", n) << u"%1つ"_s.arg(n) << counted.at(n - 1);
        QTest::addRow("full-width digit") << u"りんごを３つ"_s << u"リンゴオミッツ"_s;
        QTest::addRow("not ten or more") << u"12つ"_s << u"12ツ"_s;
    }
    void countersAfterDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        QCOMPARE(JapaneseReading().reading(text), reading);
    }

    // Only the Japanese readings reach the voice in katakana; the English ones as written.
    void workerReadsJapaneseInKatakana()
    {
        const QStringList row = m_sample.value(u"family"_s);
        WordEntry w;
        w.word = row.at(1);
        w.meaning = row.at(kMeaning);
        w.example = dictionaryText(row.at(10));
        w.exampleTranslation = dictionaryText(row.at(kTranslation));
        w.readingKind = int(QuestionKind::Browse);
        UserSettings all = UserSettings::atProgramStart();
        all.speechWordJP = all.speechWordExam = all.speechWordTrans = 1;

        RecordingSpeech speech;
        {
            ReadAloud reader(speech.factory());
            reader.start(ReadingCopy::of(w, all));
            QVERIFY(reader.waitForIdle(10000));
        }
        QCOMPARE(speech.texts(), (QStringList{u"family"_s, u"カゾク"_s, u"There are five people in my family."_s,
                                     u"ワタシノカゾクワ5ニンダ。"_s}));
        QCOMPARE(speech.said().at(3).language, SpeechLanguage::Japanese);
        // The time limit is that of the reading, which is longer than the kanji.
        QCOMPARE(speech.said().at(3).timeLimitMs, ReadAloud::timeLimitMs(u"ワタシノカゾクワ5ニンダ。"_s, -3));
    }

private:
    QHash<QString, QStringList> m_sample;
};

QTEST_GUILESS_MAIN(TestJapaneseReading)
#include "tst_readaloud_japanese.moc"
