#pragma once

#include <cstdint>

// A loaded word as the word list keeps it until someone asks for its WordEntry: the numbers, and
// each text as a place in one of the list's two text blocks (the body as read, or the block of
// texts the loader had to change). A third of a WordEntry's size, and no allocation of its own.
struct StoredWord
{
    struct Text
    {
        // The top bit of length marks a text in the block of changed texts.
        static constexpr std::uint32_t kChangedBit = 0x80000000u;
        std::uint32_t offset = 0; // in code units from the start of its block
        std::uint32_t length = 0;

        bool isEmpty() const { return (length & ~kChangedBit) == 0; }
        std::uint32_t size() const { return length & ~kChangedBit; }
        bool changed() const { return (length & kChangedBit) != 0; }
    };

    std::int32_t number = 0;
    std::int32_t wordForm = 0;
    std::int32_t partOfSpeech = 0;
    std::int32_t frequency = 0;
    std::int32_t readingKind = 0;
    Text word;
    Text wordKey;
    Text baseForm;
    Text meaning;
    Text spareText;
    Text section;
    Text occurrence;
    Text example;
    Text exampleTranslation;
};
