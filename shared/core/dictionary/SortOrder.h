#pragma once

// Primary orderings of the word list, with their stored values.
enum class SortOrder {
    NumberAscending = 1,
    NumberDescending = 2,
    AlphabetAscending = 3,
    AlphabetDescending = 4,
    Random1 = 5,
    Random2 = 6,
    // From the learner's records: the words most likely forgotten first (see ReviewOrder).
    ReviewNeed = 7,
};

// Orderings applied on top of the primary one.
enum class FrequencyOrder {
    None = 0,
    HighFirst = 1,
    LowFirst = 2,
};
