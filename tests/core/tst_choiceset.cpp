/*
 * Checks BuildChoiceSet against a second, spelled-out drawing that runs on its own copy of the
 * generator. Both start from the same seed, and the tests compare the texts, the correct position
 * and the final generator state, so an extra or missing random call fails even where the choices
 * agree. Further tests cover the empty list, words sharing a base form, and lists where no other
 * word could ever be drawn.
 */
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"
#include "core/study/ChoiceSet.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row of a test list. Its number is separate from its position, which is simply its place in
// the vector, and the drawing rules treat the two differently.
struct Word
{
    int number;
    QString meaning;
    QString baseForm;
};
using Words = std::vector<Word>;

// Appends the rows in order, so row i of the vector becomes position i + 1 of the list. The word
// text joins base form and number, as in "go2", which keeps inflected forms apart.
void fill(WordList& list, const Words& words)
{
    for (const Word& w : words) {
        WordEntry& entry = list.appendEntry();
        entry.number = w.number;
        entry.word = w.baseForm + QString::number(w.number);
        entry.meaning = w.meaning;
        entry.baseForm = w.baseForm;
    }
}

// The drawing written out step by step, with its own copy of the runtime's rand().
struct Reference
{
    // Starts as the seed and ends as a record of how many calls were made.
    std::uint32_t state;
    int rand()
    {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. From state 1 the
        // new state is 2745024, and its upper bits give 41.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

    // words in list order; asked is the 1-based position of the current word.
    std::pair<int, QStringList> draw(const Words& words, int asked)
    {
        const Word& c = words[static_cast<std::size_t>(asked - 1)];
        const int n = static_cast<int>(words.size());
        // The correct position is drawn before any text, so swapping the two would change every
        // result. With seed 1 the first number is 41, and 41 % 8 + 1 puts the answer at 2.
        const int p = rand() % 8 + 1;
        QStringList texts;
        // Draws a text for all eight places, including the one the answer will overwrite, because
        // those calls count towards the state. Nothing refuses a candidate that was already taken,
        // so a text may appear twice.
        for (int i = 1; i <= 8; ++i) {
            for (;;) {
                const int k = rand() % n + 1;
                // Compares a position with a number, which is deliberate here: it matches the
                // asked word only where numbers follow positions. Each refusal costs one more
                // random call.
                if (k == c.number)
                    continue;
                const Word& candidate = words[static_cast<std::size_t>(k - 1)];
                if (candidate.baseForm == c.baseForm)
                    continue;
                texts.append(candidate.meaning);
                break;
            }
        }
        texts[p - 1] = c.meaning;
        return {p, texts};
    }
};

QStringList textsOf(const ChoiceSet& set)
{
    return QStringList(set.texts.begin(), set.texts.end());
}

// Inflected forms share a base form; "Go" (the game) differs from "go" only in case.
const Words kVerbs = {
    {1, u"行く"_s, u"go"_s},
    {2, u"行った"_s, u"go"_s},
    {3, u"行ってしまった"_s, u"go"_s},
    {4, u"囲碁"_s, u"Go"_s},
    {5, u"来る"_s, u"come"_s},
    {6, u"来た"_s, u"come"_s},
    {7, u"見る"_s, u"see"_s},
    {8, u"見た"_s, u"see"_s},
    {9, u"食べる"_s, u"eat"_s},
    {10, u"飲む"_s, u"drink"_s},
    {11, u"走る"_s, u"run"_s},
    {12, u"書く"_s, u"write"_s},
};

// Numbers that do not match positions: the rule refuses the position equal to the asked
// word's number, which here is another word.
Words reversed(Words words)
{
    std::reverse(words.begin(), words.end());
    return words;
}

// Eight words with eight base forms. Asking one leaves seven candidates for eight draws, so a
// repeated text is certain and must not stop the drawing.
Words eightWords()
{
    Words words;
    for (int i = 1; i <= 8; ++i)
        words.push_back({i, u"意味%1"_s.arg(i), u"w%1"_s.arg(i)});
    return words;
}

} // namespace

class TestChoiceSet : public QObject
{
    Q_OBJECT

private slots:
    void clearedSet()
    {
        const ChoiceSet set;
        QCOMPARE(set.correctPosition, -1);
        QCOMPARE(textsOf(set).join(QString()), u"正解はこの中から"_s);
        QVERIFY(!set.judge(1).has_value());

        // An empty list gives the cleared set without touching the generator, whose state is still
        // the seed.
        WordList empty;
        CrtRandom random(7);
        QCOMPARE(BuildChoiceSet(empty, random), ChoiceSet());
        QCOMPARE(random.state(), 7u);
    }

    void drawsAsTheSteps_data()
    {
        QTest::addColumn<Words>("words");
        QTest::addColumn<int>("asked");
        QTest::addColumn<quint32>("seed");

        const QList<quint32> seeds = {1u, 42u, 1735000000u, 0xFFFFFFFFu};
        for (quint32 seed : seeds) {
            QTest::addRow("inflected first form, seed %u", seed) << kVerbs << 1 << seed;
            QTest::addRow("inflected middle form, seed %u", seed) << kVerbs << 3 << seed;
            QTest::addRow("lone base form, seed %u", seed) << kVerbs << 12 << seed;
            // Reversed, position 10 holds number 3, so the refused position is 3, where number 10
            // stands.
            QTest::addRow("numbers not positions, seed %u", seed) << reversed(kVerbs) << 10 << seed;
            QTest::addRow("exactly eight words, seed %u", seed) << eightWords() << 5 << seed;
        }
    }

    void drawsAsTheSteps()
    {
        QFETCH(Words, words);
        QFETCH(int, asked);
        QFETCH(quint32, seed);

        WordList list;
        fill(list, words);
        list.setCurrentPosition(asked);
        CrtRandom random(seed);
        const ChoiceSet set = BuildChoiceSet(list, random);

        Reference reference{seed};
        const auto [position, texts] = reference.draw(words, asked);
        QCOMPARE(set.correctPosition, position);
        QCOMPARE(textsOf(set), texts);
        // Call for call on the shared generator, redraws included.
        QCOMPARE(random.state(), reference.state);
        QCOMPARE(set.judge(position), std::optional<int>(1));
        // The next place round, with 8 going to 1, is never the correct one and so must be judged
        // wrong.
        QCOMPARE(set.judge(position % 8 + 1), std::optional<int>(0));
    }

    void neverOffersTheSameBaseForm()
    {
        WordList list;
        fill(list, kVerbs);
        list.setCurrentPosition(2); // "行った", base form "go"
        // The other two forms of "go". The asked meaning is left out because it has to appear, at
        // the correct position.
        const QStringList sameBase = {u"行く"_s, u"行ってしまった"_s};
        // Nine counters let positions 1 to 8 index directly; index 0 stays unused.
        QList<int> positionsSeen(9, 0);
        bool gameOffered = false;
        for (quint32 seed = 1; seed <= 400; ++seed) {
            CrtRandom random(seed);
            const ChoiceSet set = BuildChoiceSet(list, random);
            ++positionsSeen[set.correctPosition];
            for (int p = 1; p <= 8; ++p) {
                // Checks both directions at once: the asked meaning stands at the correct position
                // and nowhere else. This works because no two rows of kVerbs share a meaning.
                QCOMPARE(set.text(p) == u"行った"_s, p == set.correctPosition);
                QVERIFY2(!sameBase.contains(set.text(p)), qPrintable(set.text(p)));
            }
            gameOffered = gameOffered || textsOf(set).contains(u"囲碁"_s);
        }
        QVERIFY(gameOffered); // base forms are compared with case
        for (int p = 1; p <= 8; ++p)
            QVERIFY(positionsSeen[p] > 0);
    }

    // With no position that could ever be accepted, the drawing would not end.
    void noOtherBaseFormEnds_data()
    {
        QTest::addColumn<Words>("words");
        QTest::addColumn<int>("asked");

        Words allOne;
        for (int i = 1; i <= 8; ++i)
            allOne.push_back({i, u"です%1"_s.arg(i), u"be"_s});
        QTest::addRow("one base form for all") << allOne << 4;

        // The one other base form sits at the position equal to the asked word's number.
        Words blocked = allOne;
        // Moves the numbers to 11 to 18, out of reach of the positions 1 to 8, so that only the
        // number set below refuses one.
        for (Word& w : blocked)
            w.number += 10;
        blocked[2] = {33, u"持つ"_s, u"have"_s};
        // The asked word, at position 6, gets number 3, which refuses position 3, where the only
        // other base form stands.
        blocked[5].number = 3;
        QTest::addRow("only other base form at the refused position") << blocked << 6;

        // rand() mod n + 1 never passes 32768.
        Words huge;
        // With 32770 words the modulo changes nothing: the largest draw, 32767, gives position
        // 32768, two short of the last word.
        for (int i = 1; i <= 32770; ++i)
            huge.push_back({i, u"です"_s, u"be"_s});
        huge.back().baseForm = u"have"_s;
        QTest::addRow("other base form beyond the reach of rand") << huge << 1;
    }

    void noOtherBaseFormEnds()
    {
        QFETCH(Words, words);
        QFETCH(int, asked);

        WordList list;
        fill(list, words);
        list.setCurrentPosition(asked);
        CrtRandom random(99);
        const ChoiceSet set = BuildChoiceSet(list, random);

        Reference reference{99};
        const int position = reference.rand() % 8 + 1;
        // Exactly one random call is expected, the one for the position; no text may be drawn.
        QCOMPARE(random.state(), reference.state);
        QCOMPARE(set.correctPosition, position);
        // The answer keeps its place and the other seven texts stay empty.
        for (int p = 1; p <= 8; ++p)
            QCOMPARE(set.text(p), p == position ? words[static_cast<std::size_t>(asked - 1)].meaning : QString());
        QCOMPARE(set.judge(position), std::optional<int>(1));
    }
};

QTEST_GUILESS_MAIN(TestChoiceSet)
#include "tst_choiceset.moc"
