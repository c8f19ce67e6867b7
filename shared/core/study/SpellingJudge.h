#pragma once

#include "core/study/QuestionKind.h"

#include <optional>
#include <QString>

// The spelling page's hint: the answer word's first character, then one "▯" for every further
// UTF-16 code unit, letters and spaces alike; empty for an empty word. A first character made
// of a surrogate pair is kept whole (one box fewer), so the hint never starts with half a
// character and always has as many code units as the word. Any length is handled.
QString spellingHint(const QString& answerWord);

// The learner's input with white space trimmed at both ends, compared with the answer word as
// stored, letter case ignored code unit by code unit.
bool isSpellingRight(const QString& input, const QString& answerWord);

// What "決定" does: nothing (nullopt) unless the spelling page is selected and there is an
// answer word; otherwise 1 right or 0 wrong.
std::optional<int> judgeSpelling(QuestionKind selected, const QString& input, const QString& answerWord);
