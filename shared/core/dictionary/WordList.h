#pragma once

#include "core/dictionary/SortOrder.h"
#include "core/dictionary/StoredWord.h"
#include "core/dictionary/WordEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <QString>
#include <QStringView>
#include <string_view>
#include <utility>
#include <vector>

class CrtRandom;

// The loaded dictionary's words in their current order, with the head entry before the first.
// Positions are 1-based; position 0 is the head entry, which is never counted nor shown.
//
// A loaded word is kept as a StoredWord and its texts packed one after another in the list's text
// store (a text of Latin-1 letters one byte a letter, others as UTF-16), and its WordEntry is made
// the first time at() reaches it; from then on that entry is the word (changes made through it
// stay, and the orderings see them), and its address stays good until clearWords. An entry's
// texts are its own, so a copy outlives the list.
class WordList
{
public:
    WordList();

    int count() const { return static_cast<int>(m_order.size()); }
    const WordEntry& head() const { return m_head; }

    // The entry at a 1-based position in the current order; 0 (or any position outside
    // 1..count) gives the head entry.
    WordEntry& at(int position);
    const WordEntry& at(int position) const;

    // A copy of what at() gives, for a walk that reads each word once: a word whose entry is not
    // made yet stays unmade, so that the walk leaves nothing behind in the list.
    WordEntry copyAt(int position) const;

    // The card's entry: the head entry when the list is empty.
    WordEntry& current() { return at(m_current); }
    const WordEntry& current() const { return at(m_current); }
    int currentPosition() const { return m_current; }
    void setCurrentPosition(int position); // clamped to 0..count
    bool hasNext() const { return m_current < count(); }
    bool hasPrevious() const { return m_current > 1; }

    SortOrder sortOrder() const { return m_sortOrder; }
    FrequencyOrder frequencyOrder() const { return m_frequencyOrder; }
    void setSortOrder(SortOrder order) { m_sortOrder = order; }
    void setFrequencyOrder(FrequencyOrder order) { m_frequencyOrder = order; }

    // A new empty entry after the last one, made current, returned for filling. Entries never
    // move once made, so a reference stays good until clearWords.
    WordEntry& appendEntry();
    // Room for n more words, so that a loader that knows its count allocates once.
    void reserve(int n);

    // For the loader: a word as read, its texts views that need to last only for the call. A
    // wordKey or baseForm that is the word's own view is kept as the word, not a second time.
    struct LoadedWord
    {
        std::int32_t number = 0;
        std::int32_t wordForm = 0;
        std::int32_t partOfSpeech = 0;
        std::int32_t frequency = 0;
        std::int32_t readingKind = 0;
        std::u16string_view word;
        std::u16string_view wordKey;
        std::u16string_view baseForm;
        std::u16string_view meaning;
        std::u16string_view spareText;
        std::u16string_view section;
        std::u16string_view occurrence;
        std::u16string_view example;
        std::u16string_view exampleTranslation;
    };
    // Room for n more loaded words whose texts take about `units` code units, so that a loader
    // that knows its sizes allocates once; what is not used is given back by finishLoading.
    void reserveLoaded(int n, std::size_t units);
    // A loaded word after the last, made current.
    void appendLoaded(const LoadedWord& word);
    void finishLoading();
    // Deletes all entries; the orderings are left as they are.
    void clearWords();

    // Reorders the whole list; sortOrder, frequencyOrder and the current entry stay as they are
    // (the current entry may move to another position).
    void sortWords(SortOrder order, CrtRandom& random);
    // Applies a frequency ordering on top of the active sortOrder; None changes nothing.
    void sortByFrequency(FrequencyOrder order, CrtRandom& random);

    // The menu's ordering requests: choosing the active one changes nothing in the list, and
    // in every case current becomes the first entry.
    void requestSortOrder(SortOrder order, CrtRandom& random);
    void requestFrequencyOrder(FrequencyOrder order, CrtRandom& random);
    // The review ordering comes from the learner's records, which the list does not hold: order
    // is its permutation of the current order (order[k]: old 0-based position of the k-th).
    // Unlike the others it is applied again when chosen while active, since the records change;
    // a frequency ordering on top then stays and is applied again after it.
    void requestReviewOrder(const std::vector<std::size_t>& order, CrtRandom& random);
    // The words' numbers in the current order.
    std::vector<std::int32_t> numbersInOrder() const;

    // (meaning, baseForm) of the entry at 1-based position n; empty texts outside 1..count.
    std::pair<QString, QString> entryAt(int n) const;
    // Copies the word of the last entry with that number into out; out is unchanged without one.
    void wordByNumber(int number, QString& out) const;
    // The number, word and meaning at a 1-based position, read as at() would give them but
    // without making the word's entry, for walks over the whole list (search, jump, results);
    // 0 and empty texts outside 1..count. A view stays good while the word stays in the list and
    // no more words are loaded.
    std::int32_t numberAt(int position) const;
    QStringView wordViewAt(int position) const;
    QString wordAt(int position) const;
    QString meaningAt(int position) const;

private:
    // order[k] is the old 0-based position of the entry that goes k-th.
    void applyOrder(const std::vector<std::size_t>& order);
    enum class NumberKey { Number, Frequency };
    void sortByNumberKey(NumberKey key, bool descending);

    // The word index at a 1-based position in 1..count.
    std::uint32_t indexAt(int position) const;
    WordEntry& entry(std::uint32_t index) const;
    void unpack(std::uint32_t index, WordEntry& e) const;
    // The stored word's word and key, which are kept as UTF-16 so that they can be looked at in place.
    QStringView storedWord(std::uint32_t index) const;
    QStringView storedWordKey(std::uint32_t index) const;
    // The stored texts the list hands out, numbered in their packed order.
    enum class Field { Word = 0, BaseForm = 2, Meaning = 3 };
    QString storedText(std::uint32_t index, Field field) const;
    char16_t* textRoom(std::size_t units);
    // The text store reallocated to capacity units; false, and the store as it was, when that fails.
    bool resizeTexts(std::size_t capacity);

    WordEntry m_head;
    std::vector<StoredWord> m_stored;
    // The stored words' packed texts: one allocation, grown in place where the system allows.
    std::unique_ptr<char16_t, void (*)(void*)> m_texts{nullptr, &std::free};
    std::size_t m_textsSize = 0;
    std::size_t m_textsCapacity = 0;
    // The entries made so far, by word index; a null one is still only stored.
    mutable std::vector<std::unique_ptr<WordEntry>> m_made;
    // Word indexes in the current order: all an ordering rearranges.
    std::vector<std::uint32_t> m_order;
    int m_current = 0;
    SortOrder m_sortOrder = SortOrder::NumberAscending;
    FrequencyOrder m_frequencyOrder = FrequencyOrder::None;
};
