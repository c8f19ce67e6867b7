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
    return entry(m_order[static_cast<std::size_t>(position - 1)]);
}

const WordEntry& WordList::at(int position) const
{
    if (position < 1 || position > count())
        return m_head;
    return entry(m_order[static_cast<std::size_t>(position - 1)]);
}

QStringView WordList::view(StoredWord::Text t) const
{
    if (t.isEmpty())
        return {};
    const QString& block = t.changed() ? m_changed : m_body;
    return QStringView(block.constData() + t.offset, t.size());
}

QString WordList::text(StoredWord::Text t) const
{
    if (t.isEmpty())
        return {};
    // A view into the block that shares its allocation: no copy, and nothing left dangling.
    QString::DataPointer slice = (t.changed() ? m_changed : m_body).data_ptr();
    slice.ptr += t.offset;
    slice.size = t.size();
    return QString(std::move(slice));
}

WordEntry& WordList::entry(std::uint32_t index) const
{
    std::unique_ptr<WordEntry>& made = m_made[index];
    if (!made) {
        const StoredWord& s = m_stored[index];
        made = std::make_unique<WordEntry>();
        WordEntry& e = *made;
        e.number = s.number;
        e.word = text(s.word);
        e.wordKey = text(s.wordKey);
        e.baseForm = text(s.baseForm);
        e.meaning = text(s.meaning);
        e.wordForm = s.wordForm;
        e.partOfSpeech = s.partOfSpeech;
        e.spareText = text(s.spareText);
        e.frequency = s.frequency;
        e.section = text(s.section);
        e.occurrence = text(s.occurrence);
        e.example = text(s.example);
        e.exampleTranslation = text(s.exampleTranslation);
        e.readingKind = s.readingKind;
    }
    return *made;
}

void WordList::setCurrentPosition(int position)
{
    m_current = std::clamp(position, 0, count());
}

void WordList::reserve(int n)
{
    if (n <= 0)
        return;
    const std::size_t total = m_order.size() + static_cast<std::size_t>(n);
    m_stored.reserve(total);
    m_made.reserve(total);
    m_order.reserve(total);
}

void WordList::setTextBlock(const QString& block)
{
    // Words stored over an earlier block get their entries first, which keep that block alive.
    if (!m_body.isNull() && m_body.constData() != block.constData()) {
        for (std::uint32_t index = 0; index < m_stored.size(); ++index)
            entry(index);
    }
    m_body = block;
}

StoredWord::Text WordList::addChangedText(QStringView text)
{
    const auto offset = static_cast<std::uint32_t>(m_changed.size());
    m_changed.append(text);
    m_changed.append(QChar(0));
    return {offset, static_cast<std::uint32_t>(text.size()) | StoredWord::Text::kChangedBit};
}

void WordList::appendStored(const StoredWord& word)
{
    m_order.push_back(static_cast<std::uint32_t>(m_stored.size()));
    m_stored.push_back(word);
    m_made.emplace_back();
    m_current = count();
}

WordEntry& WordList::appendEntry()
{
    m_order.push_back(static_cast<std::uint32_t>(m_stored.size()));
    m_stored.emplace_back();
    m_made.push_back(std::make_unique<WordEntry>());
    m_current = count();
    return *m_made.back();
}

void WordList::clearWords()
{
    // Emptied as well as cleared: a large dictionary's arrays are not kept for the next one.
    std::vector<std::uint32_t>().swap(m_order);
    std::vector<std::unique_ptr<WordEntry>>().swap(m_made);
    std::vector<StoredWord>().swap(m_stored);
    m_body = QString();
    m_changed = QString();
    m_current = 0;
}

void WordList::applyOrder(const std::vector<std::size_t>& order)
{
    std::vector<std::uint32_t> reordered(m_order.size());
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

void WordList::sortByNumberKey(NumberKey key, bool descending)
{
    // An entry once made is the word: its fields, not the stored ones, are the keys.
    // Read in stored order, written to each word's current position.
    std::vector<std::int32_t> byIndex(m_stored.size());
    for (std::uint32_t index = 0; index < m_stored.size(); ++index) {
        const WordEntry* made = m_made[index].get();
        if (key == NumberKey::Number)
            byIndex[index] = made ? made->number : m_stored[index].number;
        else
            byIndex[index] = made ? made->frequency : m_stored[index].frequency;
    }
    std::vector<std::int32_t> keys(m_order.size());
    for (std::size_t k = 0; k < m_order.size(); ++k)
        keys[k] = byIndex[m_order[k]];
    applyOrder(WordListOrdering::byNumber(keys, descending ? Direction::Descending : Direction::Ascending));
}

void WordList::sortWords(SortOrder order, CrtRandom& random)
{
    switch (order) {
    case SortOrder::NumberAscending:
    case SortOrder::NumberDescending:
        sortByNumberKey(NumberKey::Number, order == SortOrder::NumberDescending);
        break;
    case SortOrder::AlphabetAscending:
    case SortOrder::AlphabetDescending: {
        // The keys are read in the order the words are stored (and their texts lie), each with its
        // current position, rather than hopping through the store in the current order.
        std::vector<std::uint32_t> positions(m_order.size());
        for (std::size_t k = 0; k < m_order.size(); ++k)
            positions[m_order[k]] = static_cast<std::uint32_t>(k);
        std::vector<QStringView> keys;
        keys.reserve(m_order.size());
        for (std::uint32_t index = 0; index < m_stored.size(); ++index) {
            const WordEntry* made = m_made[index].get();
            keys.push_back(made ? QStringView(made->wordKey) : view(m_stored[index].wordKey));
        }
        applyOrder(WordListOrdering::byText(
            keys, positions, order == SortOrder::AlphabetDescending ? Direction::Descending : Direction::Ascending));
        break;
    }
    case SortOrder::Random1:
    case SortOrder::Random2:
        applyOrder(WordListOrdering::atRandom(m_order.size(), random));
        break;
    case SortOrder::ReviewNeed:
        // Needs the learner's records: requestReviewOrder brings the order.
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
    case SortOrder::ReviewNeed: {
        // Its reverse is the list reversed, so each group of equal frequency keeps the review order.
        std::vector<std::size_t> reversed(m_order.size());
        for (std::size_t k = 0; k < reversed.size(); ++k)
            reversed[k] = reversed.size() - 1 - k;
        applyOrder(reversed);
        break;
    }
    }

    sortByNumberKey(NumberKey::Frequency, order == FrequencyOrder::HighFirst);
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

void WordList::requestReviewOrder(const std::vector<std::size_t>& order, CrtRandom& random)
{
    if (order.size() != m_order.size())
        return;
    if (m_sortOrder != SortOrder::ReviewNeed) {
        m_sortOrder = SortOrder::ReviewNeed;
        m_frequencyOrder = FrequencyOrder::None;
    }
    applyOrder(order);
    if (m_frequencyOrder != FrequencyOrder::None)
        sortByFrequency(m_frequencyOrder, random);
    setCurrentPosition(1);
}

std::vector<std::int32_t> WordList::numbersInOrder() const
{
    std::vector<std::int32_t> numbers;
    numbers.reserve(m_order.size());
    for (const std::uint32_t index : m_order) {
        const WordEntry* made = m_made[index].get();
        numbers.push_back(made ? made->number : m_stored[index].number);
    }
    return numbers;
}

std::pair<QString, QString> WordList::entryAt(int n) const
{
    // Out of range gives empty texts rather than the head entry's.
    if (n < 1 || n > count())
        return {};
    // The eight choices look at many words; a stored one is read without making its entry.
    const std::uint32_t index = m_order[static_cast<std::size_t>(n - 1)];
    if (const WordEntry* made = m_made[index].get())
        return {made->meaning, made->baseForm};
    const StoredWord& s = m_stored[index];
    return {text(s.meaning), text(s.baseForm)};
}

void WordList::wordByNumber(int number, QString& out) const
{
    for (const std::uint32_t index : m_order) {
        const WordEntry* made = m_made[index].get();
        if ((made ? made->number : m_stored[index].number) == number)
            out = made ? made->word : text(m_stored[index].word);
    }
}

std::int32_t WordList::numberAt(int position) const
{
    if (position < 1 || position > count())
        return 0;
    const std::uint32_t index = m_order[static_cast<std::size_t>(position - 1)];
    const WordEntry* made = m_made[index].get();
    return made ? made->number : m_stored[index].number;
}

QStringView WordList::wordViewAt(int position) const
{
    if (position < 1 || position > count())
        return {};
    const std::uint32_t index = m_order[static_cast<std::size_t>(position - 1)];
    const WordEntry* made = m_made[index].get();
    return made ? QStringView(made->word) : view(m_stored[index].word);
}

QString WordList::wordAt(int position) const
{
    if (position < 1 || position > count())
        return {};
    const std::uint32_t index = m_order[static_cast<std::size_t>(position - 1)];
    const WordEntry* made = m_made[index].get();
    return made ? made->word : text(m_stored[index].word);
}

QString WordList::meaningAt(int position) const
{
    if (position < 1 || position > count())
        return {};
    const std::uint32_t index = m_order[static_cast<std::size_t>(position - 1)];
    const WordEntry* made = m_made[index].get();
    return made ? made->meaning : text(m_stored[index].meaning);
}
