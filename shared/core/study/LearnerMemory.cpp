/*
 * Turns the answers of a record file into a memory state per word and keeps it up to date as
 * blocks are added. Bytes are parsed into records, and both ways in end in appendParsed, which
 * sorts blocks, gives each new word an index, groups the answers by word and replays them through
 * MemoryModel. The index of a word in m_words never changes; the plain array and the hash table
 * only map word numbers to it. Appends must come in file order, since each replay goes on from the
 * state the last one left.
 */
#include "core/study/LearnerMemory.h"

#include "core/platform/ParallelSlices.h"
#include "core/records/RecordFormat.h"
#include "core/records/RecordStream.h"
#include "core/viewer/ViewerLoad.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Below this many answers one thread is quicker than starting others.
constexpr qsizetype kAnswersPerThread = 1 << 16;

// Word numbers below this are looked up in a plain array, larger ones through a hash table.
constexpr std::int32_t kDenseNumbers = 1 << 21;

// The factor is odd, so different numbers keep different 32-bit products, and consecutive numbers
// start at different slots as long as the table has room for the run.
std::uint32_t hashOf(std::int32_t number)
{
    return static_cast<std::uint32_t>(number) * 2654435761u;
}

} // namespace

// Finds the number's slot or claims the first free one on its probe path. A claimed slot still
// counts as free until the caller stores an index through the reference, which reserveSlots
// invalidates. The search ends only because some slot is always free: appendParsed keeps the table
// at most half full.
std::int32_t& LearnerMemory::slotOf(std::int32_t number)
{
    std::size_t slot = hashOf(number) & m_mask;
    while (m_slotIndexes[slot] != kEmpty && m_slotNumbers[slot] != number)
        slot = (slot + 1) & m_mask;
    m_slotNumbers[slot] = number;
    return m_slotIndexes[slot];
}

std::int32_t LearnerMemory::slotValue(std::int32_t number) const
{
    if (m_slotIndexes.empty())
        return kEmpty;
    std::size_t slot = hashOf(number) & m_mask;
    while (m_slotIndexes[slot] != kEmpty) {
        if (m_slotNumbers[slot] == number)
            return m_slotIndexes[slot];
        slot = (slot + 1) & m_mask;
    }
    return kEmpty;
}

// Empties the table as well as sizing it, so the caller has to enter the known words again. The
// size is a power of two because m_mask replaces a modulo: 100 words give 256 slots and mask 255.
void LearnerMemory::reserveSlots(std::size_t words)
{
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, words * 2));
    m_slotNumbers.assign(size, 0);
    m_slotIndexes.assign(size, kEmpty);
    m_mask = size - 1;
}

// The pointer goes into m_words, so a later append that adds words may leave it dangling.
const LearnerMemory::Word* LearnerMemory::find(std::int32_t number) const
{
    const std::int32_t index = m_hashed ? slotValue(number)
                               : number >= 0 && static_cast<std::size_t>(number) < m_dense.size()
                                   ? m_dense[static_cast<std::size_t>(number)]
                                   : kEmpty;
    return index == kEmpty ? nullptr : &m_words[static_cast<std::size_t>(index)];
}

LearnerMemory LearnerMemory::fromRecords(QByteArrayView bytes)
{
    LearnerMemory memory;
    memory.append(bytes);
    return memory;
}

LearnerMemory LearnerMemory::fromParsed(std::vector<ParsedRecord> records)
{
    LearnerMemory memory;
    memory.appendParsed(std::move(records));
    return memory;
}

bool LearnerMemory::append(QByteArrayView bytes)
{
    RecordStream stream;
    stream.append(bytes);
    bool repaired = false;
    std::vector<ParsedRecord> records = stream.finish(&repaired);
    // Records beyond the last complete block also make the result false, though the complete
    // blocks before them are still folded in.
    const bool whole = !repaired && static_cast<std::size_t>(completeBlockRecords(records)) == records.size();
    appendParsed(std::move(records));
    return whole;
}

void LearnerMemory::appendParsed(std::vector<ParsedRecord> records)
{
    const auto complete = static_cast<std::size_t>(completeBlockRecords(records));

    // Blocks come in file order; a block's answers are judged in time order, and a clock set
    // back within a test is the only way they are not, so only such a block is sorted.
    std::size_t answers = 0;
    std::int32_t largest = 0;
    for (std::size_t i = 0; i < complete;) {
        // i stands on a start marker, and the complete prefix guarantees an end marker to stop the
        // scan. With three answers from i = 0, end becomes 4, answers grows by 3 and the next
        // block starts at 5.
        std::size_t end = i + 1;
        while (!records[end].isMarker())
            largest = std::max(largest, records[end++].wordNumber);
        const auto first = records.begin() + static_cast<std::ptrdiff_t>(i + 1);
        const auto last = records.begin() + static_cast<std::ptrdiff_t>(end);
        const auto byTime = [](const ParsedRecord& a, const ParsedRecord& b) { return a.time < b.time; };
        // Stable, so answers given within the same second keep their file order.
        if (!std::is_sorted(first, last, byTime))
            std::stable_sort(first, last, byTime);
        answers += end - i - 1;
        i = end + 1;
    }
    if (answers == 0)
        return;

    // Each word's new answers, in that order, side by side: a count per word, then a scatter.
    if (!m_hashed && largest < kDenseNumbers) {
        if (m_dense.size() <= static_cast<std::size_t>(largest))
            m_dense.resize(static_cast<std::size_t>(largest) + 1, kEmpty);
    } else if (!m_hashed) {
        // Reached once, when a number of 2097152 or more turns up; lookups never return to the
        // array. The table is rebuilt from m_words, so the indexes stay as they were.
        m_hashed = true;
        m_dense = {};
        reserveSlots(std::max<std::size_t>(m_words.size(), std::min<std::size_t>(answers, 1 << 16)));
        for (std::size_t k = 0; k < m_words.size(); ++k)
            slotOf(m_words[k].number) = static_cast<std::int32_t>(k);
    }
    const std::size_t known = m_words.size();
    std::vector<std::uint32_t> wordOfRecord(complete, 0);
    std::vector<std::uint32_t> counts(known, 0);
    for (std::size_t i = 0; i < complete; ++i) {
        const ParsedRecord& r = records[i];
        if (r.isMarker())
            continue;
        // Checked before slotOf hands out a reference, as rebuilding would invalidate it.
        if (m_hashed && m_words.size() * 2 >= m_slotIndexes.size()) {
            // More words than the table was made for: made again at twice the size.
            reserveSlots(m_slotIndexes.size());
            for (std::size_t k = 0; k < m_words.size(); ++k)
                slotOf(m_words[k].number) = static_cast<std::int32_t>(k);
        }
        std::int32_t& index = m_hashed ? slotOf(r.wordNumber) : m_dense[static_cast<std::size_t>(r.wordNumber)];
        if (index == kEmpty) {
            index = static_cast<std::int32_t>(m_words.size());
            m_words.push_back(Word{r.wordNumber, 0, 0, {}});
            counts.push_back(0);
        }
        wordOfRecord[i] = static_cast<std::uint32_t>(index);
        ++counts[static_cast<std::size_t>(index)];
    }
    // Counts of 2, 0 and 3 give offsets 0, 2, 2, 5: the third word's answers lie at 2 to 4.
    std::vector<std::size_t> offsets(counts.size() + 1, 0);
    for (std::size_t k = 0; k < counts.size(); ++k)
        offsets[k + 1] = offsets[k] + counts[k];
    // Time and result in one word: the time in the upper bits, right in the lowest.
    std::vector<std::uint64_t> reviews(answers);
    std::vector<std::size_t> fill(offsets.begin(), offsets.end() - 1);
    for (std::size_t i = 0; i < complete; ++i) {
        const ParsedRecord& r = records[i];
        if (!r.isMarker())
            reviews[fill[wordOfRecord[i]]++] = (static_cast<std::uint64_t>(r.time) << 1) | (r.result != 0 ? 1 : 0);
    }
    records = {};

    // Slices divide the words, not the answers, so one word's reviews are replayed in order and by
    // one thread.
    inSlices(static_cast<qsizetype>(m_words.size()), threadsFor(static_cast<qsizetype>(answers), kAnswersPerThread),
        [&](qsizetype first, qsizetype last) {
            for (auto k = static_cast<std::size_t>(first); k < static_cast<std::size_t>(last); ++k) {
                std::size_t at = offsets[k];
                // A known word without new answers; reviews[at] would belong to another word or
                // lie past the end.
                if (at == offsets[k + 1])
                    continue;
                Word& word = m_words[k];
                const auto grade = [](std::uint64_t review) {
                    return (review & 1) ? MemoryModel::Grade::Good : MemoryModel::Grade::Again;
                };
                // Only a word's first answer ever sets the initial state. A word known from an
                // earlier append skips this and continues from its stored state and time, which
                // makes appending equal to reading everything at once.
                if (word.answers == 0) {
                    word.lastAnswer = static_cast<std::int64_t>(reviews[at] >> 1);
                    word.state = MemoryModel::initial(grade(reviews[at]));
                    ++at;
                }
                for (; at < offsets[k + 1]; ++at) {
                    const auto time = static_cast<std::int64_t>(reviews[at] >> 1);
                    word.state = MemoryModel::next(
                        word.state, MemoryModel::elapsedCalendarDays(word.lastAnswer, time), grade(reviews[at]));
                    word.lastAnswer = time;
                }
                // Taken from the offsets because at has moved on by now.
                word.answers += static_cast<int>(offsets[k + 1] - offsets[k]);
            }
        });
}
