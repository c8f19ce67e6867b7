#pragma once

#include "core/records/RecordFormat.h"
#include "core/study/MemoryModel.h"

#include <cstdint>
#include <QByteArrayView>
#include <vector>

// What a learner's record file for one dictionary says about each word asked: every recorded
// answer is one review at its recorded time (right: Good; wrong or timed out: Again), the blocks
// in file order and the answers of each block in time order. The file is read as the results
// viewer reads it: a torn last block as closed at its last answer, nothing after the first
// damaged block. Words never answered have no entry.
class LearnerMemory
{
public:
    struct Word
    {
        std::int32_t number = 0;
        int answers = 0;
        std::int64_t lastAnswer = 0; // seconds since 1970 UTC
        MemoryModel::State state;
    };

    LearnerMemory() = default;
    // The bytes of a record file. Large files are read on several threads.
    static LearnerMemory fromRecords(QByteArrayView bytes);
    // Records as parseTestRecords(withClosedTail(bytes)) gives them, e.g. read in a stream.
    static LearnerMemory fromParsed(std::vector<ParsedRecord> records);

    // Folds in the answers of bytes appended to the file after those read so far, as if the
    // whole file were read again. True when bytes end on a closed block with nothing torn or
    // damaged, so that what is appended later may follow in turn; after false only a fresh
    // reading of the whole file is right.
    bool append(QByteArrayView bytes);

    // In the order the words were first answered.
    const std::vector<Word>& words() const { return m_words; }
    bool isEmpty() const { return m_words.empty(); }
    // nullptr for a word never answered.
    const Word* find(std::int32_t number) const;

private:
    void appendParsed(std::vector<ParsedRecord> records);
    // Open addressing from word number to index in m_words, once a number is too large for
    // m_dense; kEmpty marks a free slot.
    static constexpr std::int32_t kEmpty = -1;
    std::int32_t& slotOf(std::int32_t number);
    std::int32_t slotValue(std::int32_t number) const;
    void reserveSlots(std::size_t words);

    std::vector<Word> m_words;
    // Index in m_words by word number while every number is small; kEmpty for a word not answered.
    std::vector<std::int32_t> m_dense;
    bool m_hashed = false; // numbers are looked up in the slots instead
    std::vector<std::int32_t> m_slotNumbers;
    std::vector<std::int32_t> m_slotIndexes;
    std::size_t m_mask = 0;
};
