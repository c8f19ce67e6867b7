#pragma once

#include "core/study/LearnerMemory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The review ordering: words answered before by their retrievability now, lowest first (equal
// ones by number), then the words never answered, by number.
struct ReviewOrder
{
    // order[k] is the old 0-based position of the word that goes k-th.
    std::vector<std::size_t> order;
    int due = 0; // answered words whose retrievability is below the desired retention
    int neverAsked = 0;
    double retrievabilitySum = 0; // over the answered words, for a mean

    // numbers: the words' numbers in their current order.
    static ReviewOrder of(std::span<const std::int32_t> numbers, const LearnerMemory& memory, std::int64_t now);
};
