#pragma once

#include "core/dictionary/SortOrder.h"
#include "core/dictionary/WordEntry.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CrtRandom;

// The loaded dictionary's words in their current order, with the head entry before the first.
// Positions are 1-based; position 0 is the head entry, which is never counted nor shown.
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
    // Room for n more entries in one contiguous block, so that a loader that knows its count
    // makes one allocation for all of them.
    void reserve(int n);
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

    // (meaning, baseForm) of the entry at 1-based position n; empty texts outside 1..count.
    std::pair<QString, QString> entryAt(int n) const;
    // Copies the word of the last entry with that number into out; out is unchanged without one.
    void wordByNumber(int number, QString& out) const;

private:
    // order[k] is the old 0-based position of the entry that goes k-th.
    void applyOrder(const std::vector<std::size_t>& order);
    void sortByNumberKey(std::int32_t WordEntry::*key, bool descending);

    WordEntry m_head;
    // The entries live in a few large blocks (one after a load) and never move; the order is a
    // separate array of them, which is all an ordering rearranges.
    std::vector<std::unique_ptr<WordEntry[]>> m_blocks;
    std::size_t m_blockRoom = 0; // entries still unused at the end of the last block
    std::size_t m_blockUsed = 0; // entries used in the last block
    std::vector<WordEntry*> m_order;
    int m_current = 0;
    SortOrder m_sortOrder = SortOrder::NumberAscending;
    FrequencyOrder m_frequencyOrder = FrequencyOrder::None;
};
