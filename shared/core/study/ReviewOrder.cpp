#include "core/study/ReviewOrder.h"

#include <algorithm>

ReviewOrder ReviewOrder::of(std::span<const std::int32_t> numbers, const LearnerMemory& memory, std::int64_t now)
{
    ReviewOrder result;
    // Sorted by value, not through the positions, which keeps a large list's sort in the cache.
    struct Key
    {
        double retrievability; // never-answered words after every retrievability, which is at most 1
        std::int32_t number;
        std::uint32_t position; // two words of one number keep their order
        bool operator<(const Key& o) const
        {
            if (retrievability != o.retrievability)
                return retrievability < o.retrievability;
            if (number != o.number)
                return number < o.number;
            return position < o.position;
        }
    };
    constexpr double kNeverAsked = 2.0;
    std::vector<Key> keys(numbers.size());
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        double r = kNeverAsked;
        if (const LearnerMemory::Word* word = memory.find(numbers[k])) {
            r = MemoryModel::retrievabilityAt(word->state, word->lastAnswer, now);
            result.retrievabilitySum += r;
            if (r < MemoryModel::kDesiredRetention)
                ++result.due;
        } else {
            ++result.neverAsked;
        }
        keys[k] = {r, numbers[k], static_cast<std::uint32_t>(k)};
    }
    std::sort(keys.begin(), keys.end());
    result.order.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        result.order[k] = keys[k].position;
    return result;
}
