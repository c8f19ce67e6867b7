#pragma once

#include <cstdint>

// A loaded word as the word list keeps it until someone asks for its WordEntry: the two numbers
// the orderings read, and the place of the word's packed texts in the list's text store.
struct StoredWord
{
    std::int32_t number = 0;
    std::int32_t frequency = 0;
    std::uint32_t texts = 0; // in code units from the start of the store
};
