#pragma once

#include <array>
#include <optional>
#include <QString>

class CrtRandom;
class WordList;

// The eight answer buttons of the eight-choice page: their texts and where the right one is.
struct ChoiceSet
{
    static constexpr int kCount = 8;
    static constexpr int kNoWord = -1;

    // Starts cleared: no word, the buttons spell "正解はこの中から".
    ChoiceSet();

    int correctPosition = kNoWord; // 1..8, or kNoWord
    std::array<QString, kCount> texts; // position p at index p - 1

    bool hasWord() const { return correctPosition != kNoWord; }
    // Text at a 1-based position; empty outside 1..8.
    QString text(int position) const;
    QString correctText() const { return text(correctPosition); }
    // A click on the button at a 1-based position: 1 right, 0 wrong; nothing without a word.
    std::optional<int> judge(int position) const;

    friend bool operator==(const ChoiceSet&, const ChoiceSet&) = default;
};

// Draws the choices for the list's current word from the shared generator: the right
// position first, then one wrong meaning per slot, refusing a position equal to the word's
// number and any entry with the same base form. An empty list gives the cleared set without
// drawing. When no position could ever be accepted, only the right position is drawn and the
// seven wrong slots stay empty, instead of drawing for ever.
ChoiceSet BuildChoiceSet(const WordList& words, CrtRandom& random);
