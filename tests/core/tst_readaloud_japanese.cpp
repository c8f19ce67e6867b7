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

    void sampleMeaningsInKatakana_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reading");

        QTest::addRow("school") << u"school"_s << kMeaning << u"ガッコウ"_s;
        QTest::addRow("she") << u"she"_s << kMeaning << u"カノジョハ"_s;
        QTest::addRow("student: two meanings") << u"student"_s << kMeaning << u"セイト、ガクセイ"_s;
        QTest::addRow("teacher") << u"teacher"_s << kMeaning << u"センセイ、キョウシ"_s;
        QTest::addRow("father: kanji and kana") << u"father"_s << kMeaning << u"チチ、オトウサン"_s;
        QTest::addRow("brother: one kanji each") << u"brother"_s << kMeaning << u"アニ、オトウト、キョウダイ"_s;
        QTest::addRow("kitchen: katakana stays") << u"kitchen"_s << kMeaning << u"ダイドコロ、キッチン"_s;
        QTest::addRow("study: verb") << u"study"_s << kMeaning << u"ベンキョウスル"_s;
        QTest::addRow("an: brackets and a digit") << u"an"_s << kMeaning << u"1ツノ、アル（ボインノマエ）"_s;
        QTest::addRow("hello: two-line translation")
            << u"hello"_s << kTranslation << u"A：^コンニチハ^、ボクハケンデス。\nB：ヤア、ケン。ハジメマシテ。"_s;
    }

    void sampleMeaningsInKatakana()
    {
        QFETCH(QString, word);
        QFETCH(int, column);
        QFETCH(QString, reading);
        QVERIFY2(m_sample.contains(word), qPrintable(word));
        QCOMPARE(JapaneseReading().reading(dictionaryText(m_sample.value(word).at(column))), reading);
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
                                     u"ワタシノカゾクハ5ニンダ。"_s}));
        QCOMPARE(speech.said().at(3).language, SpeechLanguage::Japanese);
        // The time limit is that of the reading, which is longer than the kanji.
        QCOMPARE(speech.said().at(3).timeLimitMs, ReadAloud::timeLimitMs(u"ワタシノカゾクハ5ニンダ。"_s, -3));
    }

private:
    QHash<QString, QStringList> m_sample;
};

QTEST_GUILESS_MAIN(TestJapaneseReading)
#include "tst_readaloud_japanese.moc"
