#include "core/dictionary/WordList.h"

#include "core/dictionary/WordListOrdering.h"
#include "core/platform/CrtRandom.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using WordListOrdering::Direction;

WordList::WordList()
{
    m_head.word = u"First"_s;
    m_head.meaning = u"最初"_s;
}

WordEntry& WordList::at(int position)
{
    if (position < 1 || position > count())
        return m_head;
    return *m_order[static_cast<std::size_t>(position - 1)];
}

const WordEntry& WordList::at(int position) const
{
    if (position < 1 || position > count())
        return m_head;
    return *m_order[static_cast<std::size_t>(position - 1)];
}

void WordList::setCurrentPosition(int position)
{
    m_current = std::clamp(position, 0, count());
}

void WordList::reserve(int n)
{
    if (n <= 0 || m_blockRoom >= static_cast<std::size_t>(n))
        return;
    m_order.reserve(m_order.size() + static_cast<std::size_t>(n));
    m_blocks.push_back(std::make_unique<WordEntry[]>(static_cast<std::size_t>(n)));
    m_blockRoom = static_cast<std::size_t>(n);
    m_blockUsed = 0;
}

WordEntry& WordList::appendEntry()
{
    if (m_blockRoom == 0)
        reserve(std::max(64, count()));
    WordEntry& entry = m_blocks.back()[m_blockUsed++];
    --m_blockRoom;
    m_order.push_back(&entry);
    m_current = count();
    return entry;
}

void WordList::clearWords()
{
    // Emptied as well as cleared: a large dictionary's arrays are not kept for the next one.
    std::vector<WordEntry*>().swap(m_order);
    m_blocks.clear();
    m_blockRoom = 0;
    m_blockUsed = 0;
    m_current = 0;
}

void WordList::applyOrder(const std::vector<std::size_t>& order)
{
    std::vector<WordEntry*> reordered(m_order.size());
    int current = m_current;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (static_cast<int>(order[k]) == m_current - 1)
            current = static_cast<int>(k) + 1;
        reordered[k] = m_order[order[k]];
    }
    m_order = std::move(reordered);
    // The card's entry stays the same entry, wherever it went.
    m_current = current;
}

void WordList::sortByNumberKey(std::int32_t WordEntry::*key, bool descending)
{
    std::vector<std::int32_t> keys;
    keys.reserve(m_order.size());
    for (const WordEntry* entry : m_order)
        keys.push_back(entry->*key);
    applyOrder(WordListOrdering::byNumber(keys, descending ? Direction::Descending : Direction::Ascending));
}

void WordList::sortWords(SortOrder order, CrtRandom& random)
{
    switch (order) {
    case SortOrder::NumberAscending:
    case SortOrder::NumberDescending:
        sortByNumberKey(&WordEntry::number, order == SortOrder::NumberDescending);
        break;
    case SortOrder::AlphabetAscending:
    case SortOrder::AlphabetDescending: {
        std::vector<QStringView> keys;
        keys.reserve(m_order.size());
        for (const WordEntry* entry : m_order)
            keys.emplace_back(entry->wordKey);
        applyOrder(WordListOrdering::byText(
            keys, order == SortOrder::AlphabetDescending ? Direction::Descending : Direction::Ascending));
        break;
    }
    case SortOrder::Random1:
    case SortOrder::Random2:
        applyOrder(WordListOrdering::atRandom(m_order.size(), random));
        break;
    }
}

void WordList::sortByFrequency(FrequencyOrder order, CrtRandom& random)
{
    if (order != FrequencyOrder::HighFirst && order != FrequencyOrder::LowFirst)
        return;

    // The reverse of the primary ordering first: the frequency pass reverses equal frequencies
    // again, so each group comes out in the primary order. A random order is kept as it is.
    switch (m_sortOrder) {
    case SortOrder::NumberAscending:
        sortWords(SortOrder::NumberDescending, random);
        break;
    case SortOrder::NumberDescending:
        sortWords(SortOrder::NumberAscending, random);
        break;
    case SortOrder::AlphabetAscending:
        sortWords(SortOrder::AlphabetDescending, random);
        break;
    case SortOrder::AlphabetDescending:
        sortWords(SortOrder::AlphabetAscending, random);
        break;
    case SortOrder::Random1:
    case SortOrder::Random2:
        break;
    }

    sortByNumberKey(&WordEntry::frequency, order == FrequencyOrder::HighFirst);
}

void WordList::requestSortOrder(SortOrder order, CrtRandom& random)
{
    if (m_sortOrder != order) {
        m_sortOrder = order;
        m_frequencyOrder = FrequencyOrder::None;
        sortWords(order, random);
    }
    setCurrentPosition(1);
}

void WordList::requestFrequencyOrder(FrequencyOrder order, CrtRandom& random)
{
    if (m_frequencyOrder != order) {
        m_frequencyOrder = order;
        sortByFrequency(order, random);
    }
    setCurrentPosition(1);
}

std::pair<QString, QString> WordList::entryAt(int n) const
{
    // Out of range gives empty texts rather than the head entry's.
    if (n < 1 || n > count())
        return {};
    const WordEntry& entry = at(n);
    return {entry.meaning, entry.baseForm};
}

void WordList::wordByNumber(int number, QString& out) const
{
    for (const WordEntry* entry : m_order) {
        if (entry->number == number)
            out = entry->word;
    }
}
