/*
 * Checks the orderings of WordList against fixed expectations and against a slow reference model
 * that sorts plain copies by insertion. Entries are recognised by their address, so equal keys can
 * be followed through a sort. The small tests pin down what a request changes: the order, the
 * current position, the recorded orderings and the draws taken from the random generator. The last
 * test gives both sides the same random lists and equal seeds, and compares order and generator
 * state after each sort.
 */
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"

#include <QHash>
#include <QTest>

#include <algorithm>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fills the list in the given order and returns the entries' addresses, which identify them
// whatever their keys.
std::vector<const WordEntry*> fill(
    WordList& list, const QList<int>& numbers, const QStringList& words = {}, const QList<int>& frequencies = {})
{
    // The pointers are of use only while the list keeps its entries at fixed addresses as it grows
    // and sorts; an entry that moved would no longer be found by fillPositions.
    std::vector<const WordEntry*> identities;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        WordEntry& entry = list.appendEntry();
        entry.number = numbers[i];
        // A number without a word of its own gets one made from it, so number 7 becomes w7.
        entry.word = i < words.size() ? words[i] : u"w%1"_s.arg(numbers[i]);
        // The alphabetical orderings go by wordKey and not by word, so the key has to be derived
        // once the word is set.
        entry.wordKey = makeWordKey(entry.word);
        entry.meaning = u"m%1"_s.arg(numbers[i]);
        entry.baseForm = entry.word;
        entry.frequency = i < frequencies.size() ? frequencies[i] : 0;
        identities.push_back(&entry);
    }
    return identities;
}

// The list's order as 0-based fill positions.
QList<int> fillPositions(const WordList& list, const std::vector<const WordEntry*>& identities)
{
    QHash<const WordEntry*, int> positionOf;
    for (std::size_t i = 0; i < identities.size(); ++i)
        positionOf.insert(identities[i], static_cast<int>(i));
    QList<int> order;
    // Positions in the list run from 1 to count(). An unknown address gives -1, which no expected
    // order contains, so a copied entry shows up as a failure.
    for (int k = 1; k <= list.count(); ++k)
        order.append(positionOf.value(&list.at(k), -1));
    return order;
}

QList<int> numbersOf(const WordList& list)
{
    QList<int> numbers;
    for (int k = 1; k <= list.count(); ++k)
        numbers.append(list.at(k).number);
    return numbers;
}

// Takes the generator by value, so the caller's own stays where it was. Comparing a state with
// advanced(CrtRandom(99), 9) asks whether nine numbers were drawn from seed 99.
CrtRandom advanced(CrtRandom random, int draws)
{
    for (int i = 0; i < draws; ++i)
        random.next();
    return random;
}

// The plain insertion method, on a copy of the keys: each entry taken in old order goes before
// the first entry of the new order at which it stops.
struct RefEntry
{
    // The position in the fill order, the same value fillPositions gives for the real list, so the
    // two orders can be compared directly.
    int identity;
    int number;
    QString wordKey;
    int frequency;
};
using RefList = std::vector<RefEntry>;

// The callers below let stopsAt hold for equal keys too, so a later entry lands before its equals
// and ties come out reversed. The numbers 3, 1, 3, 2, 1 in ascending order build up, as fill
// positions, [0], [1 0], [1 2 0], [1 3 2 0], [4 1 3 2 0].
template <typename StopsAt> RefList insertEach(const RefList& old, StopsAt stopsAt)
{
    RefList result;
    for (const RefEntry& taken : old) {
        auto place = result.begin();
        // If nothing stops the entry, place reaches end() and the entry is appended, which also
        // covers the first one. The search begins anew for each entry because the insertion
        // invalidates the iterator.
        while (place != result.end() && !stopsAt(taken, *place))
            ++place;
        result.insert(place, taken);
    }
    return result;
}

// Compares UTF-16 code units as unsigned values, without locale rules or joining of surrogate
// pairs; U+0000 counts like any other unit. Written out by hand so that the reference leans on no
// library ordering.
int refCompare(const QString& a, const QString& b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal as far as the shorter text reaches, so the length decides: ab against abc gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The caller's generator moves on only in the random orderings. The key orderings leave it alone,
// which the state comparisons in the tests depend on.
RefList refSortWords(const RefList& old, SortOrder order, CrtRandom& random)
{
    switch (order) {
    case SortOrder::NumberAscending:
        return insertEach(old, [](const RefEntry& t, const RefEntry& e) { return e.number >= t.number; });
    case SortOrder::NumberDescending:
        // This is not the ascending order read backwards, since ties are reversed here as well: 3,
        // 1, 3, 2, 1 gives fill positions 2 0 3 4 1, while the ascending result backwards would be
        // 0 2 3 1 4.
        return insertEach(old, [](const RefEntry& t, const RefEntry& e) { return e.number <= t.number; });
    case SortOrder::AlphabetAscending:
        return insertEach(
            old, [](const RefEntry& t, const RefEntry& e) { return refCompare(e.wordKey, t.wordKey) >= 0; });
    case SortOrder::AlphabetDescending:
        return insertEach(
            old, [](const RefEntry& t, const RefEntry& e) { return refCompare(e.wordKey, t.wordKey) <= 0; });
    case SortOrder::ReviewNeed:
        // Comes with its order from the learner's records; on its own the list stays.
        return old;
    // Both random orderings shuffle in the same way; their results differ through the state the
    // generator has reached.
    case SortOrder::Random1:
    case SortOrder::Random2:
        break;
    }
    RefList result;
    for (const RefEntry& taken : old) {
        // The first entry has only one possible place, so nothing is drawn for it. A draw here
        // would put the state out of step with the real list.
        if (result.empty()) {
            result.push_back(taken);
            continue;
        }
        const int i = static_cast<int>(result.size());
        // b is a 1-based place from 1 to i + 1. With three entries placed, a draw of 14 gives 14 %
        // 4 + 1 = 3, before the third entry; a remainder of 3 gives 4, behind the last one.
        const int b = random.next() % (i + 1) + 1;
        result.insert(result.begin() + (b - 1), taken);
    }
    return result;
}

// Insertion by frequency reverses entries of equal frequency, so a list under a key ordering is
// first put in the opposite order; the two reversals cancel and each group ends in the active
// order. Numbers 1 to 4 with frequencies 2, 5, 2, 5, ascending: the opposite order is 4 3 2 1,
// then high first builds [4], [4 3], [2 4 3], [2 4 1 3].
RefList refSortByFrequency(const RefList& old, SortOrder active, FrequencyOrder order, CrtRandom& random)
{
    RefList list = old;
    switch (active) {
    case SortOrder::NumberAscending:
        list = refSortWords(list, SortOrder::NumberDescending, random);
        break;
    case SortOrder::NumberDescending:
        list = refSortWords(list, SortOrder::NumberAscending, random);
        break;
    case SortOrder::AlphabetAscending:
        list = refSortWords(list, SortOrder::AlphabetDescending, random);
        break;
    case SortOrder::AlphabetDescending:
        list = refSortWords(list, SortOrder::AlphabetAscending, random);
        break;
    // The review order has no opposite to sort by, as it was handed in from outside, so the list
    // itself is turned round.
    case SortOrder::ReviewNeed:
        std::reverse(list.begin(), list.end());
        break;
    // Nothing is turned round or drawn again, so each frequency group ends up as the reverse of
    // its shuffled order.
    case SortOrder::Random1:
    case SortOrder::Random2:
        break;
    }
    if (order == FrequencyOrder::HighFirst)
        return insertEach(list, [](const RefEntry& t, const RefEntry& e) { return e.frequency <= t.frequency; });
    return insertEach(list, [](const RefEntry& t, const RefEntry& e) { return e.frequency >= t.frequency; });
}

QList<int> identitiesOf(const RefList& list)
{
    QList<int> ids;
    for (const RefEntry& e : list)
        ids.append(e.identity);
    return ids;
}

// ReviewNeed is left out: it needs a permutation passed through requestReviewOrder and has a test
// of its own.
constexpr SortOrder kAllSortOrders[] = {SortOrder::NumberAscending, SortOrder::NumberDescending,
    SortOrder::AlphabetAscending, SortOrder::AlphabetDescending, SortOrder::Random1, SortOrder::Random2};

} // namespace

// The slots build their own lists and generators, so they share no state and can run alone or in
// any order. A slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class TestWordList : public QObject
{
    Q_OBJECT

private slots:
    void keyOrderings_data();
    void keyOrderings();
    void frequencyOrderings_data();
    void frequencyOrderings();
    void frequencyOnRandomReversesEachGroup();
    void frequencyOnReviewOrderKeepsEachGroup();
    void requestsChangeOnlyWhatIsNew();
    void sortWordsKeepsStateAndCurrentEntry();
    void entryAtAndWordByNumber();
    void readersWithoutEntriesMatchAt();
    void emptyAndOneEntryLists();
    void fastOrderingsMatchInsertion();
};

void TestWordList::keyOrderings_data()
{
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("expected"); // fill positions

    // Number 3 sits at fill positions 0 and 2 and number 1 at 1 and 4, so both pairs must come out
    // with the later position first.
    const QList<int> withTies{3, 1, 3, 2, 1};
    QTest::addRow("number ascending reverses equal numbers")
        << SortOrder::NumberAscending << withTies << QStringList{} << QList<int>{4, 1, 3, 2, 0};
    QTest::addRow("number descending reverses equal numbers")
        << SortOrder::NumberDescending << withTies << QStringList{} << QList<int>{2, 0, 3, 4, 1};
    QTest::addRow("same word 7, 9 gives 9 first")
        << SortOrder::AlphabetAscending << QList<int>{7, 9} << QStringList{u"echo"_s, u"echo"_s} << QList<int>{1, 0};
    QTest::addRow("same word descending also reversed")
        << SortOrder::AlphabetDescending << QList<int>{7, 9} << QStringList{u"echo"_s, u"echo"_s} << QList<int>{1, 0};
    // Five spellings, but only two keys: the apples are fill positions 0, 2, 4 and come out as 4,
    // 2, 0, the bananas 1, 3 as 3, 1.
    QTest::addRow("capital and small letters are one key")
        << SortOrder::AlphabetAscending << QList<int>{1, 2, 3, 4, 5}
        << QStringList{u"Apple"_s, u"banana"_s, u"apple"_s, u"Banana"_s, u"APPLE"_s} << QList<int>{4, 2, 0, 3, 1};
    // Digits are compared as characters, not as values, so 10th comes before 2nd.
    QTest::addRow("digits before letters")
        << SortOrder::AlphabetAscending << QList<int>{1, 2, 3, 4}
        << QStringList{u"zebra"_s, u"2nd"_s, u"Able"_s, u"10th"_s} << QList<int>{3, 1, 2, 0};
    // é is U+00E9, above z, and the full-width ｚ is U+FF5A, above both. Between the two words with
    // é the next letter decides, c before l.
    QTest::addRow("beyond ASCII after letters, by code unit")
        << SortOrder::AlphabetAscending << QList<int>{1, 2, 3, 4, 5}
        << QStringList{u"élan"_s, u"zoo"_s, u"Éclair"_s, u"ｚ"_s, u"apple"_s} << QList<int>{4, 1, 2, 0, 3};
    QTest::addRow("prefix comes first") << SortOrder::AlphabetAscending << QList<int>{1, 2, 3, 4}
                                        << QStringList{u"abc"_s, u"ab"_s, u"abd"_s, u"a"_s} << QList<int>{3, 1, 0, 2};
    QTest::addRow("prefix comes last descending")
        << SortOrder::AlphabetDescending << QList<int>{1, 2, 3, 4} << QStringList{u"abc"_s, u"ab"_s, u"abd"_s, u"a"_s}
        << QList<int>{2, 0, 1, 3};
    // A surrogate (D83D) is below U+FF41 as a code unit, though its code point is above.
    QTest::addRow("code units, not code points")
        << SortOrder::AlphabetAscending << QList<int>{1, 2} << QStringList{u"ａ"_s, u"😀"_s} << QList<int>{1, 0};
}

void TestWordList::keyOrderings()
{
    QFETCH(SortOrder, order);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, expected);

    WordList list;
    const auto identities = fill(list, numbers, words);
    CrtRandom random(7);
    list.sortWords(order, random);
    QCOMPARE(fillPositions(list, identities), expected);
    // Sorting by a key must draw nothing, so the state is still the seed.
    QCOMPARE(random.state(), 7u);
}

void TestWordList::frequencyOrderings_data()
{
    QTest::addColumn<SortOrder>("primary");
    QTest::addColumn<FrequencyOrder>("order");
    QTest::addColumn<QList<int>>("expected"); // numbers

    // The rows are for the list built in frequencyOrderings: numbers 1 to 4, words d, a, c, b and
    // frequencies 2, 5, 2, 5. The high group is therefore 2 and 4, the low group 1 and 3.
    QTest::addRow("number ascending, high first")
        << SortOrder::NumberAscending << FrequencyOrder::HighFirst << QList<int>{2, 4, 1, 3};
    QTest::addRow("number ascending, low first")
        << SortOrder::NumberAscending << FrequencyOrder::LowFirst << QList<int>{1, 3, 2, 4};
    QTest::addRow("number descending, high first")
        << SortOrder::NumberDescending << FrequencyOrder::HighFirst << QList<int>{4, 2, 3, 1};
    // By word the high group reads a, b, which is 2, 4, and the low group c, d, which is 3, 1.
    QTest::addRow("alphabet ascending, high first")
        << SortOrder::AlphabetAscending << FrequencyOrder::HighFirst << QList<int>{2, 4, 3, 1};
    QTest::addRow("alphabet descending, low first")
        << SortOrder::AlphabetDescending << FrequencyOrder::LowFirst << QList<int>{1, 3, 4, 2};
}

void TestWordList::frequencyOrderings()
{
    QFETCH(SortOrder, primary);
    QFETCH(FrequencyOrder, order);
    QFETCH(QList<int>, expected);

    WordList list;
    fill(list, {1, 2, 3, 4}, {u"d"_s, u"a"_s, u"c"_s, u"b"_s}, {2, 5, 2, 5});
    CrtRandom random;
    list.requestSortOrder(primary, random);
    // Moved away from 1 so that the last check can see the request bring the position back to the
    // first entry.
    list.setCurrentPosition(3);
    list.requestFrequencyOrder(order, random);
    QCOMPARE(numbersOf(list), expected);
    QCOMPARE(list.frequencyOrder(), order);
    // The frequency ordering lies on top of the primary one, which stays on record.
    QCOMPARE(list.sortOrder(), primary);
    QCOMPARE(list.currentPosition(), 1);
}

void TestWordList::frequencyOnReviewOrderKeepsEachGroup()
{
    WordList list;
    fill(list, {1, 2, 3, 4}, {}, {2, 5, 2, 5});
    CrtRandom random;
    // Starts with both kinds of ordering set, so the checks below can show the review order
    // replacing the primary one and clearing the frequency one.
    list.requestSortOrder(SortOrder::AlphabetDescending, random);
    list.requestFrequencyOrder(FrequencyOrder::LowFirst, random);
    // The review order 3, 1, 4, 2 given as a permutation of the current order (numbers).
    const std::vector<std::int32_t> before = list.numbersInOrder();
    std::vector<std::size_t> review;
    for (const int number : {3, 1, 4, 2})
        review.push_back(static_cast<std::size_t>(std::find(before.begin(), before.end(), number) - before.begin()));
    list.requestReviewOrder(review, random);
    QCOMPARE(numbersOf(list), (QList<int>{3, 1, 4, 2}));
    QCOMPARE(list.sortOrder(), SortOrder::ReviewNeed);
    QCOMPARE(list.frequencyOrder(), FrequencyOrder::None);

    list.requestFrequencyOrder(FrequencyOrder::HighFirst, random);
    // The high group 4, 2 and the low group 3, 1 keep the sequence they had in 3, 1, 4, 2.
    QCOMPARE(numbersOf(list), (QList<int>{4, 2, 3, 1}));
    // Chosen again while active the new order applies, and the frequency ordering stays on top.
    const std::vector<std::int32_t> now = list.numbersInOrder();
    review.clear();
    // The permutation holds 0-based indexes into the current order. The list now reads 4, 2, 3, 1,
    // so the numbers 1, 2, 3, 4 become the indexes 3, 1, 2, 0.
    for (const int number : {1, 2, 3, 4})
        review.push_back(static_cast<std::size_t>(std::find(now.begin(), now.end(), number) - now.begin()));
    list.setCurrentPosition(3);
    list.requestReviewOrder(review, random);
    QCOMPARE(numbersOf(list), (QList<int>{2, 4, 1, 3}));
    QCOMPARE(list.frequencyOrder(), FrequencyOrder::HighFirst);
    QCOMPARE(list.currentPosition(), 1);
    // The other orderings leave it as ever.
    list.requestSortOrder(SortOrder::NumberDescending, random);
    // Changing to another primary ordering drops the frequency ordering; had it stayed, the list
    // would read 4, 2, 3, 1.
    QCOMPARE(numbersOf(list), (QList<int>{4, 3, 2, 1}));
}

void TestWordList::frequencyOnRandomReversesEachGroup()
{
    WordList list;
    QList<int> numbers, frequencies;
    for (int i = 1; i <= 30; ++i) {
        numbers.append(i);
        // Makes three groups of ten, and lets the expected order below read the frequency back
        // from the number alone.
        frequencies.append(i % 3);
    }
    fill(list, numbers, {}, frequencies);
    CrtRandom random(12345);
    list.requestSortOrder(SortOrder::Random1, random);
    const QList<int> shuffled = numbersOf(list);
    // The rest proves something only if this seed really changed the order.
    QVERIFY(shuffled != numbers);

    const std::uint32_t before = random.state();
    list.requestFrequencyOrder(FrequencyOrder::HighFirst, random);
    QCOMPARE(random.state(), before); // the random order is kept, not drawn again

    QList<int> expected;
    // Collects the groups from frequency 2 down to 0, walking the shuffled order from its end each
    // time, because the shuffled entries are not turned round before the insertion.
    for (int f = 2; f >= 0; --f) {
        for (auto it = shuffled.crbegin(); it != shuffled.crend(); ++it) {
            if (*it % 3 == f)
                expected.append(*it);
        }
    }
    QCOMPARE(numbersOf(list), expected);
}

void TestWordList::requestsChangeOnlyWhatIsNew()
{
    WordList list;
    fill(list, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    const QList<int> fileOrder = numbersOf(list);
    CrtRandom random(99);

    list.setCurrentPosition(5);
    // A new list counts as ordered by ascending number, so this asks for the active ordering: the
    // entries stay and only the position goes back to 1.
    list.requestSortOrder(SortOrder::NumberAscending, random);
    QCOMPARE(numbersOf(list), fileOrder);
    QCOMPARE(list.currentPosition(), 1);

    list.requestFrequencyOrder(FrequencyOrder::HighFirst, random);
    const QList<int> byFrequency = numbersOf(list);
    // The even numbers have frequency 2 and the odd ones 1, and both groups keep ascending
    // numbers.
    QCOMPARE(byFrequency, (QList<int>{2, 4, 6, 8, 10, 1, 3, 5, 7, 9}));
    list.setCurrentPosition(4);
    list.requestFrequencyOrder(FrequencyOrder::HighFirst, random);
    QCOMPARE(numbersOf(list), byFrequency);
    QCOMPARE(list.currentPosition(), 1);

    // The active primary ordering again keeps the frequency ordering too.
    list.requestSortOrder(SortOrder::NumberAscending, random);
    QCOMPARE(numbersOf(list), byFrequency);
    QCOMPARE(list.frequencyOrder(), FrequencyOrder::HighFirst);

    list.requestSortOrder(SortOrder::NumberDescending, random);
    QCOMPARE(numbersOf(list), (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    QCOMPARE(list.frequencyOrder(), FrequencyOrder::None);
    // The key and frequency requests so far have left the generator at its seed.
    QCOMPARE(random.state(), 99u);

    // One draw per entry after the first; the same random ordering again does not shuffle.
    list.requestSortOrder(SortOrder::Random1, random);
    QCOMPARE(random.state(), advanced(CrtRandom(99), 9).state());
    const QList<int> first = numbersOf(list);
    list.setCurrentPosition(6);
    list.requestSortOrder(SortOrder::Random1, random);
    QCOMPARE(numbersOf(list), first);
    QCOMPARE(random.state(), advanced(CrtRandom(99), 9).state());
    QCOMPARE(list.currentPosition(), 1);

    list.setCurrentPosition(6);
    list.requestSortOrder(SortOrder::Random2, random);
    // Random2 counts as a new ordering even after Random1, so the ten entries are shuffled again:
    // nine more draws, 18 from the seed.
    QCOMPARE(random.state(), advanced(CrtRandom(99), 18).state());
    QVERIFY(numbersOf(list) != first);
    QCOMPARE(list.sortOrder(), SortOrder::Random2);
    QCOMPARE(list.currentPosition(), 1);
}

// Unlike the requests, sortWords only rearranges the entries: the recorded orderings stay as they
// were, and the position moves along with the current entry instead of going back to 1.
void TestWordList::sortWordsKeepsStateAndCurrentEntry()
{
    WordList list;
    fill(list, {1, 2, 3, 4}, {}, {4, 3, 2, 1});
    list.setFrequencyOrder(FrequencyOrder::LowFirst);
    list.setCurrentPosition(2);
    const WordEntry* shown = &list.current();
    CrtRandom random;
    list.sortWords(SortOrder::NumberDescending, random);
    QCOMPARE(numbersOf(list), (QList<int>{4, 3, 2, 1}));
    QCOMPARE(&list.current(), shown);
    // Number 2 was second in 1, 2, 3, 4 and is third in 4, 3, 2, 1.
    QCOMPARE(list.currentPosition(), 3);
    QCOMPARE(list.sortOrder(), SortOrder::NumberAscending);
    QCOMPARE(list.frequencyOrder(), FrequencyOrder::LowFirst);
}

void TestWordList::entryAtAndWordByNumber()
{
    WordList list;
    fill(list, {5, 2, 5, 8}, {u"five"_s, u"two"_s, u"cinq"_s, u"eight"_s});
    list.at(1).baseForm = u"base of five"_s;

    QCOMPARE(list.entryAt(1), std::make_pair(u"m5"_s, u"base of five"_s));
    QCOMPARE(list.entryAt(list.count()), std::make_pair(u"m8"_s, u"eight"_s));
    // Positions 0 and count() + 1 lie just outside the list and give a pair of empty texts.
    QCOMPARE(list.entryAt(0), std::make_pair(QString(), QString()));
    QCOMPARE(list.entryAt(list.count() + 1), std::make_pair(QString(), QString()));

    QString word = u"kept"_s;
    list.wordByNumber(5, word);
    // Both five and cinq carry number 5, and the later one wins.
    QCOMPARE(word, u"cinq"_s);
    word = u"kept"_s;
    list.wordByNumber(3, word);
    // No entry has number 3, so the argument keeps what it held. A caller can notice a miss only
    // by what it put there beforehand.
    QCOMPARE(word, u"kept"_s);
}

// Stored words read in place, and words whose entries were made and changed read from the
// entries, in any order: what the search, the jump and the results table see is what at() gives.
void TestWordList::readersWithoutEntriesMatchAt()
{
    // Two lists alike: the readers are asked of one, whose other entries stay unmade, and at() of
    // the other.
    const auto load = [&](WordList& list) {
        const auto loaded = [](std::int32_t number, std::u16string_view word, std::u16string_view key,
                                std::u16string_view meaning) {
            WordList::LoadedWord w;
            w.number = number;
            w.word = word;
            // An empty key here means that the key equals the word; only Gamma needs a different
            // one.
            w.wordKey = key.empty() ? word : key;
            w.baseForm = word;
            w.meaning = meaning;
            return w;
        };
        list.appendLoaded(loaded(7, u"alpha", {}, u"Aキ"));
        list.appendLoaded(loaded(3, u"beta", {}, u"C"));
        // No meaning: an empty text.
        list.appendLoaded(loaded(9, u"Gamma", u"gamma", {}));
        // The second word's entry is made and changed through it.
        WordEntry& changed = list.at(2);
        // The key stays beta, so the alphabetical place does not change, but the number does its
        // work: 7, 30, 9 in ascending order puts this entry last, although it was loaded with 3.
        changed.number = 30;
        changed.word = u"BETA!"_s;
        changed.meaning = u"べ"_s;
    };
    WordList read;
    WordList made;
    load(read);
    load(made);

    CrtRandom readRandom(1);
    CrtRandom madeRandom(1);
    for (SortOrder order : {SortOrder::NumberAscending, SortOrder::AlphabetDescending, SortOrder::NumberDescending}) {
        read.requestSortOrder(order, readRandom);
        made.requestSortOrder(order, madeRandom);
        // Goes beyond both ends, since the readers must also cope with positions outside 1 to
        // count().
        for (int position = -1; position <= made.count() + 1; ++position) {
            const WordEntry& entry = made.at(position);
            const bool inside = position >= 1 && position <= made.count();
            QCOMPARE(read.numberAt(position), inside ? entry.number : 0);
            QCOMPARE(read.wordAt(position), inside ? entry.word : QString());
            QCOMPARE(read.wordViewAt(position), inside ? QStringView(entry.word) : QStringView());
            QCOMPARE(read.meaningAt(position), inside ? entry.meaning : QString());
            // No exception for positions outside the list: copyAt must agree there too with
            // whatever at() returns.
            QCOMPARE(recordColumns(read.copyAt(position)), recordColumns(entry));
            QCOMPARE(read.copyAt(position).wordKey, entry.wordKey);
        }
    }
    // Literal values as well, since comparing two lists that were loaded alike would miss a
    // mistake common to both.
    read.requestSortOrder(SortOrder::NumberAscending, readRandom);
    QCOMPARE(read.wordAt(1), u"alpha"_s);
    QCOMPARE(read.meaningAt(1), u"Aキ"_s);
    QCOMPARE(read.wordAt(2), u"Gamma"_s);
    QVERIFY(read.meaningAt(2).isEmpty());
    QCOMPARE(read.numberAt(3), 30);
    QCOMPARE(read.wordAt(3), u"BETA!"_s);
}

void TestWordList::emptyAndOneEntryLists()
{
    WordList list;
    // An empty list still has a current entry, its head, so current() can be called before
    // anything is loaded.
    QCOMPARE(list.head().word, u"First"_s);
    QCOMPARE(list.head().meaning, u"最初"_s);
    QCOMPARE(list.head().number, 0);
    QCOMPARE(&list.current(), &list.head());

    CrtRandom random(5);
    // The last requests made are Random2 and then LowFirst; the checks after clearWords rely on
    // that.
    const auto runAll = [&] {
        for (SortOrder order : kAllSortOrders) {
            list.requestSortOrder(order, random);
            list.requestFrequencyOrder(FrequencyOrder::HighFirst, random);
            list.requestFrequencyOrder(FrequencyOrder::LowFirst, random);
        }
    };
    runAll();
    QCOMPARE(list.count(), 0);
    QCOMPARE(&list.current(), &list.head());
    // With no entry, and later with a single one, there is nothing to shuffle, so even the random
    // orderings leave seed 5 untouched.
    QCOMPARE(random.state(), 5u);

    WordEntry& only = list.appendEntry();
    QCOMPARE(only.number, 0);
    QVERIFY(only.word.isEmpty());
    QCOMPARE(&list.current(), &only);
    only.number = 42;
    runAll();
    QCOMPARE(list.count(), 1);
    QCOMPARE(&list.at(1), &only);
    QCOMPARE(&list.current(), &only);
    QCOMPARE(random.state(), 5u);

    list.clearWords();
    QCOMPARE(list.count(), 0);
    QCOMPARE(&list.current(), &list.head());
    // clearWords takes away the entries but not the recorded orderings.
    QCOMPARE(list.sortOrder(), SortOrder::Random2);
    QCOMPARE(list.frequencyOrder(), FrequencyOrder::LowFirst);
}

void TestWordList::fastOrderingsMatchInsertion()
{
    // Small key ranges give many ties. Keys come from a small pool of stems, some with one more
    // unit, so they share long beginnings and are prefixes of each other; the units include a
    // digit, a letter beyond ASCII, a surrogate, a full-width letter and U+0000.
    const char16_t units[] = {u'a', u'b', u'9', u'é', 0xD83D, u'ｚ', 0};
    // The fixed seed makes a run repeatable. The standard does not fix how
    // uniform_int_distribution gets its values, so another standard library may produce other
    // lists.
    std::mt19937 generator(20240501);
    const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(generator); };
    const auto anyUnit = [&] { return QChar(units[below(static_cast<int>(std::size(units)))]); };

    for (int round = 0; round < 160; ++round) {
        // Rounds 0 to 3 have sizes 0 to 3, so the smallest lists are sure to be tried; later sizes
        // run from 0 to 200.
        const int size = round < 4 ? round : below(201);
        // Allows at most size / 2 + 1 different numbers: with 200 entries that is 101, so some
        // must repeat.
        const int numberRange = 1 + below(size / 2 + 1);
        const int frequencyRange = 1 + below(5);
        const std::uint32_t seed = generator();
        QStringList stems;
        for (int k = 0; k < 10; ++k) {
            QString stem;
            for (int length = 1 + below(7); length > 0; --length)
                stem.append(anyUnit());
            stems.append(stem);
        }

        WordList list;
        RefList ref;
        std::vector<const WordEntry*> identities;
        for (int i = 0; i < size; ++i) {
            WordEntry& entry = list.appendEntry();
            // In one round out of three the numbers are 1, 2, 3 and so on without ties; the others
            // draw them from the small range.
            entry.number = round % 3 == 0 ? i + 1 : 1 + below(numberRange);
            // The key is set directly and not through makeWordKey, so the raw units of the pool
            // reach the comparison.
            entry.wordKey = stems[below(10)];
            if (below(3) == 0)
                entry.wordKey.append(anyUnit());
            entry.word = entry.wordKey;
            entry.frequency = 1 + below(frequencyRange);
            identities.push_back(&entry);
            ref.push_back({i, entry.number, entry.wordKey, entry.frequency});
        }

        // One generator for each side, from the same seed, so equal states later show that both
        // sides drew equally often.
        CrtRandom fast(seed);
        CrtRandom slow(seed);
        const auto check = [&](const char* step, SortOrder order) {
            const QList<int> got = fillPositions(list, identities);
            const QList<int> want = identitiesOf(ref);
            if (got != want || fast.state() != slow.state())
                QTest::qFail(qPrintable(u"round %1 (size %2, seed %3): %4 after ordering %5 differs"_s.arg(round)
                                            .arg(size)
                                            .arg(seed)
                                            .arg(QLatin1StringView(step))
                                            .arg(static_cast<int>(order))),
                    __FILE__, __LINE__);
        };

        // Twice round, so the second sweep starts from a shuffled, frequency-ordered list.
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (SortOrder order : kAllSortOrders) {
                list.sortWords(order, fast);
                ref = refSortWords(ref, order, slow);
                check("sortWords", order);
                // sortWords does not record its ordering, so it is set here before
                // sortByFrequency, which is not told it; the reference gets it as an argument.
                list.setSortOrder(order);
                for (FrequencyOrder frequency : {FrequencyOrder::HighFirst, FrequencyOrder::LowFirst}) {
                    // LowFirst starts from what HighFirst left, on both sides alike, so the
                    // influence of the previous order on ties is tested too.
                    list.sortByFrequency(frequency, fast);
                    ref = refSortByFrequency(ref, order, frequency, slow);
                    check(frequency == FrequencyOrder::HighFirst ? "high first" : "low first", order);
                }
                // A failure is recorded inside the check lambda, which cannot leave this function.
                // Without this test the loops would run on and report the same divergence again
                // and again.
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
}

// The tests need no window system, so the main function made here does without a GUI application.
QTEST_GUILESS_MAIN(TestWordList)
#include "tst_wordlist.moc"
