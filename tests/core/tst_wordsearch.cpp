/*
 * Tests the word search: which words a text finds, the order of the hits, how a hit's number is
 * laid out, and which texts count as too short. Search walks a WordList in its current order,
 * appends the hits to the caller's list and returns how many it added. The lists are built by
 * fill, with numbers and meanings that let a hit be traced back to its word.
 */
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"
#include "core/study/WordSearch.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void fill(WordList& list, const QStringList& words, const QList<int>& frequencies = {})
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        WordEntry& entry = list.appendEntry();
        // Numbers count from 1, so words[number - 1] is the entry's word, and the meaning follows
        // from the number alone; matches() relies on both.
        entry.number = static_cast<int>(i + 1);
        entry.word = words[i];
        entry.wordKey = makeWordKey(entry.word);
        entry.meaning = u"意味%1"_s.arg(i + 1);
        entry.frequency = i < frequencies.size() ? frequencies[i] : 0;
    }
}

QList<int> numbersOf(const QList<SearchHit>& hits)
{
    QList<int> numbers;
    for (const SearchHit& hit : hits)
        numbers.append(hit.number);
    return numbers;
}

} // namespace

class TestWordSearch final : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("numbers");

        const QStringList fruit = {u"apple"_s, u"Pineapple"_s, u"grape"_s, u"APPLAUSE"_s, u"map"_s};
        QTest::addRow("part in the middle") << fruit << u"eap"_s << QList<int>{2};
        QTest::addRow("small letters find capitals") << fruit << u"appl"_s << QList<int>{1, 2, 4};
        QTest::addRow("capitals find small letters") << fruit << u"APE"_s << QList<int>{3};
        QTest::addRow("whole word") << fruit << u"map"_s << QList<int>{5};
        QTest::addRow("longer than every word") << fruit << u"pineapples"_s << QList<int>{};
        // An empty text finds nothing, although it is formally a part of any word.
        QTest::addRow("empty text") << fruit << QString() << QList<int>{};
        // Case folding beyond A-Z.
        const QStringList foreign = {
            u"café"_s, u"CAFÉ"_s, u"ΣΟΦΙΑ"_s, u"σοφός"_s, u"Москва"_s, u"Straße"_s, u"ＡＢＣＤ"_s};
        QTest::addRow("accented capital") << foreign << u"FÉ"_s << QList<int>{1, 2};
        QTest::addRow("Greek, final sigma folds") << foreign << u"σοφ"_s << QList<int>{3, 4};
        // Only σοφός contains οφό; ΣΟΦΙΑ goes on with an iota after the phi.
        QTest::addRow("Greek capitals") << foreign << u"ΟΦΌ"_s << QList<int>{4};
        QTest::addRow("Cyrillic") << foreign << u"МОСК"_s << QList<int>{5};
        QTest::addRow("sharp s only as itself") << foreign << u"aße"_s << QList<int>{6};
        // Case folding goes letter by letter and does not widen ß to ss, so Straße is not found.
        QTest::addRow("sharp s is not ss") << foreign << u"asse"_s << QList<int>{};
        QTest::addRow("full-width letters") << foreign << u"ｂｃｄ"_s << QList<int>{7};
        QTest::addRow("kana has no case") << QStringList{u"ひらがな"_s, u"カタカナ"_s} << u"カタカ"_s << QList<int>{2};
    }

    void matches()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, text);
        QFETCH(QList<int>, numbers);
        WordList list;
        fill(list, words);
        QList<SearchHit> hits;
        QCOMPARE(Search(list, text, hits), numbers.size());
        QCOMPARE(numbersOf(hits), numbers);
        for (const SearchHit& hit : std::as_const(hits)) {
            // Checks that word and meaning come from the same entry as the number.
            QCOMPARE(hit.word, words[hit.number - 1]);
            QCOMPARE(hit.meaning, u"意味%1"_s.arg(hit.number));
        }
    }

    // Hits follow the list's current order, frequency orderings included, and successive searches
    // append after what was found before.
    void followsCurrentOrderAndAppends()
    {
        WordList list;
        fill(list, {u"rent"_s, u"tent"_s, u"bent"_s, u"dent"_s, u"sent"_s}, {1, 5, 3, 4, 2});
        CrtRandom random(1);
        list.requestSortOrder(SortOrder::AlphabetAscending, random);
        QList<SearchHit> hits;
        QCOMPARE(Search(list, u"ent"_s, hits), 5);
        // The alphabet gives bent, dent, rent, sent, tent, which are numbers 3, 4, 1, 5, 2.
        QCOMPARE(numbersOf(hits), (QList<int>{3, 4, 1, 5, 2}));

        list.requestFrequencyOrder(FrequencyOrder::HighFirst, random);
        // The return value counts this call's hits only: 5, although the list now holds 10.
        QCOMPARE(Search(list, u"NT"_s, hits), 5);
        // The frequencies 1, 5, 3, 4, 2 belong to numbers 1 to 5, so from high to low the order is
        // 2, 4, 3, 5, 1.
        QCOMPARE(numbersOf(hits).mid(5), (QList<int>{2, 4, 3, 5, 1}));
        QCOMPARE(numbersOf(hits).first(5), (QList<int>{3, 4, 1, 5, 2}));
    }

    void numberText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addRow("one digit") << 7 << u"   7"_s;
        // Shorter numbers are padded on the left to four characters, with a minus sign counted
        // among them; longer ones are never cut.
        QTest::addRow("four digits") << 1234 << u"1234"_s;
        QTest::addRow("wider numbers whole") << 123456 << u"123456"_s;
        QTest::addRow("negative") << -5 << u"  -5"_s;
    }

    void numberText()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        const SearchHit hit{number, {}, {}};
        QCOMPARE(hit.numberText(), text);
    }

    void tooShort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tooShort");
        QTest::addRow("empty") << QString() << true;
        QTest::addRow("two letters") << u"ab"_s << true;
        QTest::addRow("three letters") << u"abc"_s << false;
        QTest::addRow("two kanji") << u"日本"_s << true;
        QTest::addRow("three kanji") << u"日本語"_s << false;
        // Four code units but two characters.
        QTest::addRow("two characters outside the BMP") << u"𝒜𝒝"_s << true;
        QTest::addRow("three with one outside the BMP") << u"a𝒜b"_s << false;
    }

    // The limit is three characters, counted as code points. Two letters outside the BMP take four
    // code units and are still too short, while a𝒜b, also four units, is long enough.
    void tooShort()
    {
        QFETCH(QString, text);
        QFETCH(bool, tooShort);
        QCOMPARE(isSearchTextTooShort(text), tooShort);
    }
};

// Runs without a GUI application, as searching needs only the core classes.
QTEST_GUILESS_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
