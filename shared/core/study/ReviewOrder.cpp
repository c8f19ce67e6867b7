#include "core/study/ReviewOrder.h"

#include <algorithm>
#include <numeric>

ReviewOrder ReviewOrder::of(std::span<const std::int32_t> numbers, const LearnerMemory& memory, std::int64_t now)
{
    ReviewOrder result;
    // Never-answered words sort after every retrievability, which lies in [0, 1].
    constexpr double kNeverAsked = 2.0;
    std::vector<double> keys(numbers.size(), kNeverAsked);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const LearnerMemory::Word* word = memory.find(numbers[k]);
        if (!word) {
            ++result.neverAsked;
            continue;
        }
        const double r = MemoryModel::retrievabilityAt(word->state, word->lastAnswer, now);
        keys[k] = r;
        result.retrievabilitySum += r;
        if (r < MemoryModel::kDesiredRetention)
            ++result.due;
    }
    result.order.resize(numbers.size());
    std::iota(result.order.begin(), result.order.end(), std::size_t{0});
    // Two words of one number keep their order; nothing else is left to chance.
    std::sort(result.order.begin(), result.order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a] != keys[b])
            return keys[a] < keys[b];
        if (numbers[a] != numbers[b])
            return numbers[a] < numbers[b];
        return a < b;
    });
    return result;
}
