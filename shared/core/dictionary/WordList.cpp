#include "core/dictionary/WordList.h"

#include "core/dictionary/WordListOrdering.h"
#include "core/platform/CrtRandom.h"

#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    return entry(indexAt(position));
}

const WordEntry& WordList::at(int position) const
{
    if (position < 1 || position > count())
        return m_head;
    return entry(indexAt(position));
}

std::uint32_t WordList::indexAt(int position) const
{
    return m_order[static_cast<std::size_t>(position - 1)];
}

namespace {

// The packed form of a stored word: its nine texts in field order, then wordForm, partOfSpeech
// and readingKind. A text is a header unit, (length << 2) | kind, and its units; a length of
// kLongLength or more is given in the two units after the header.
enum TextKind : char16_t { kWide = 0, kNarrow = 1, kSameAsWord = 2 };
constexpr std::uint32_t kLongLength = 0x3FFF;
constexpr int kFieldCount = 9;
// Headers, long lengths and numbers of one word at most.
constexpr std::size_t kMostFraming = kFieldCount * 3 + 3 * 3;

struct PackedText
{
    const char16_t* data = nullptr;
    std::uint32_t length = 0;
    unsigned kind = kWide;
};

PackedText readText(const char16_t*& p)
{
    const char16_t header = *p++;
    PackedText t{nullptr, static_cast<std::uint32_t>(header >> 2), static_cast<unsigned>(header & 3)};
    if (t.length == kLongLength) {
        t.length = p[0] | static_cast<std::uint32_t>(p[1]) << 16;
        p += 2;
    }
    t.data = p;
    p += t.kind == kWide ? t.length : t.kind == kNarrow ? (t.length + 1) / 2 : 0;
    return t;
}

char16_t* writeHeader(char16_t* out, std::size_t length, unsigned kind)
{
    if (length < kLongLength) {
        *out++ = static_cast<char16_t>(length << 2 | kind);
        return out;
    }
    *out++ = static_cast<char16_t>(kLongLength << 2 | kind);
    *out++ = static_cast<char16_t>(length & 0xFFFF);
    *out++ = static_cast<char16_t>(length >> 16);
    return out;
}

// Writes text's units as bytes to out while they are Latin-1; false at the first that is not.
bool packLatin1(std::u16string_view text, unsigned char* out)
{
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
#if defined(__SSE2__)
    // Eight units at a time: their high bytes must all be zero.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    for (; end - p >= 8; p += 8, out += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) != 0xFFFF)
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    }
#endif
    for (; p != end; ++p) {
        if (*p > 0xFF)
            return false;
        *out++ = static_cast<unsigned char>(*p);
    }
    return true;
}

// A text that is Latin-1 throughout (most of an English dictionary's) takes a byte a letter.
char16_t* writeText(char16_t* out, std::u16string_view text, bool mayNarrow)
{
    if (mayNarrow) {
        char16_t* const data = writeHeader(out, text.size(), kNarrow);
        if (packLatin1(text, reinterpret_cast<unsigned char*>(data))) {
            if (text.size() % 2)
                reinterpret_cast<unsigned char*>(data)[text.size()] = 0;
            return data + (text.size() + 1) / 2;
        }
    }
    out = writeHeader(out, text.size(), kWide);
    return std::copy(text.begin(), text.end(), out);
}

// A number of 0..0x7FFF in one unit, any other in three.
char16_t* writeNumber(char16_t* out, std::int32_t value)
{
    if (value >= 0 && value < 0x8000) {
        *out++ = static_cast<char16_t>(value);
        return out;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    *out++ = 0x8000;
    *out++ = static_cast<char16_t>(bits & 0xFFFF);
    *out++ = static_cast<char16_t>(bits >> 16);
    return out;
}

std::int32_t readNumber(const char16_t*& p)
{
    const char16_t first = *p++;
    if (first != 0x8000)
        return first;
    const std::uint32_t bits = p[0] | static_cast<std::uint32_t>(p[1]) << 16;
    p += 2;
    return static_cast<std::int32_t>(bits);
}

QString toQString(const PackedText& t)
{
    if (t.length == 0)
        return {};
    if (t.kind == kNarrow)
        return QString::fromLatin1(reinterpret_cast<const char*>(t.data), static_cast<qsizetype>(t.length));
    return QString(reinterpret_cast<const QChar*>(t.data), static_cast<qsizetype>(t.length));
}

QStringView toView(const PackedText& t)
{
    if (t.length == 0)
        return {};
    return QStringView(t.data, static_cast<qsizetype>(t.length));
}

} // namespace

QStringView WordList::storedWord(std::uint32_t index) const
{
    const char16_t* p = m_texts.get() + m_stored[index].texts;
    return toView(readText(p));
}

QStringView WordList::storedWordKey(std::uint32_t index) const
{
    const char16_t* p = m_texts.get() + m_stored[index].texts;
    const PackedText word = readText(p);
    const PackedText key = readText(p);
    return toView(key.kind == kSameAsWord ? word : key);
}

QString WordList::storedText(std::uint32_t index, Field field) const
{
    const char16_t* p = m_texts.get() + m_stored[index].texts;
    const PackedText word = readText(p);
    PackedText t = word;
    for (int f = 1; f <= static_cast<int>(field); ++f)
        t = readText(p);
    return toQString(t.kind == kSameAsWord ? word : t);
}

void WordList::unpack(std::uint32_t index, WordEntry& e) const
{
    const StoredWord& s = m_stored[index];
    const char16_t* p = m_texts.get() + s.texts;
    const PackedText word = readText(p);
    QString* const fields[kFieldCount] = {&e.word, &e.wordKey, &e.baseForm, &e.meaning, &e.spareText, &e.section,
        &e.occurrence, &e.example, &e.exampleTranslation};
    e.word = toQString(word);
    for (int f = 1; f < kFieldCount; ++f) {
        const PackedText t = readText(p);
        *fields[f] = t.kind == kSameAsWord ? e.word : toQString(t);
    }
    e.number = s.number;
    e.frequency = s.frequency;
    e.wordForm = readNumber(p);
    e.partOfSpeech = readNumber(p);
    e.readingKind = readNumber(p);
}

WordEntry& WordList::entry(std::uint32_t index) const
{
    std::unique_ptr<WordEntry>& made = m_made[index];
    if (!made) {
        made = std::make_unique<WordEntry>();
        unpack(index, *made);
    }
    return *made;
}

WordEntry WordList::copyAt(int position) const
{
    if (position < 1 || position > count())
        return m_head;
    const std::uint32_t index = indexAt(position);
    if (const WordEntry* made = m_made[index].get())
        return *made;
    WordEntry e;
    unpack(index, e);
    return e;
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

bool WordList::resizeTexts(std::size_t capacity)
{
    void* moved = std::realloc(m_texts.get(), capacity * sizeof(char16_t));
    if (!moved)
        return false;
    static_cast<void>(m_texts.release());
    m_texts.reset(static_cast<char16_t*>(moved));
    m_textsCapacity = capacity;
    return true;
}

char16_t* WordList::textRoom(std::size_t units)
{
    if (m_textsSize + units > m_textsCapacity) {
        // Grown by realloc: a large block is moved by remapping, not copied beside the old one.
        if (!resizeTexts(std::max(m_textsSize + units, m_textsCapacity + m_textsCapacity / 2)))
            throw std::bad_alloc();
    }
    return m_texts.get() + m_textsSize;
}

void WordList::reserveLoaded(int n, std::size_t units)
{
    reserve(n);
    // Only what is written is touched, so room beyond the true size costs address space alone.
    textRoom(units);
}

void WordList::appendLoaded(const LoadedWord& w)
{
    const std::u16string_view texts[kFieldCount] = {w.word, w.wordKey, w.baseForm, w.meaning, w.spareText, w.section,
        w.occurrence, w.example, w.exampleTranslation};
    std::size_t units = kMostFraming;
    for (const std::u16string_view t : texts)
        units += t.size();
    char16_t* const first = textRoom(units);
    char16_t* out = first;
    // The word and its key stay UTF-16, for the search and the orderings to read in place.
    out = writeText(out, w.word, false);
    for (int f = 1; f < kFieldCount; ++f) {
        const std::u16string_view t = texts[f];
        const bool sameAsWord = (f == 1 || f == 2) && t.data() == w.word.data() && t.size() == w.word.size();
        out = sameAsWord ? writeHeader(out, 0, kSameAsWord) : writeText(out, t, f != 1);
    }
    out = writeNumber(out, w.wordForm);
    out = writeNumber(out, w.partOfSpeech);
    out = writeNumber(out, w.readingKind);

    m_order.push_back(static_cast<std::uint32_t>(m_stored.size()));
    m_stored.push_back({w.number, w.frequency, static_cast<std::uint32_t>(m_textsSize)});
    m_made.emplace_back();
    m_textsSize += static_cast<std::size_t>(out - first);
    m_current = count();
}

void WordList::finishLoading()
{
    if (m_textsCapacity > m_textsSize && m_textsSize > 0) {
        // Shrinking in place: nothing is copied.
        resizeTexts(m_textsSize);
    }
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
    m_texts.reset();
    m_textsSize = 0;
    m_textsCapacity = 0;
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
            keys.push_back(made ? QStringView(made->wordKey) : storedWordKey(index));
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
    const std::uint32_t index = indexAt(n);
    if (const WordEntry* made = m_made[index].get())
        return {made->meaning, made->baseForm};
    return {storedText(index, Field::Meaning), storedText(index, Field::BaseForm)};
}

void WordList::wordByNumber(int number, QString& out) const
{
    for (const std::uint32_t index : m_order) {
        const WordEntry* made = m_made[index].get();
        if ((made ? made->number : m_stored[index].number) == number)
            out = made ? made->word : storedText(index, Field::Word);
    }
}

std::int32_t WordList::numberAt(int position) const
{
    if (position < 1 || position > count())
        return 0;
    const std::uint32_t index = indexAt(position);
    const WordEntry* made = m_made[index].get();
    return made ? made->number : m_stored[index].number;
}

QStringView WordList::wordViewAt(int position) const
{
    if (position < 1 || position > count())
        return {};
    const std::uint32_t index = indexAt(position);
    const WordEntry* made = m_made[index].get();
    return made ? QStringView(made->word) : storedWord(index);
}

QString WordList::wordAt(int position) const
{
    if (position < 1 || position > count())
        return {};
    const std::uint32_t index = indexAt(position);
    const WordEntry* made = m_made[index].get();
    return made ? made->word : storedText(index, Field::Word);
}

QString WordList::meaningAt(int position) const
{
    if (position < 1 || position > count())
        return {};
    const std::uint32_t index = indexAt(position);
    const WordEntry* made = m_made[index].get();
    return made ? made->meaning : storedText(index, Field::Meaning);
}
