#pragma once

// The selected tab page of the main view, and the kind of a question; a test record stores it
// as its answer-kind digit (0 there marks a start or end marker).
enum class QuestionKind {
    Browse = 1,
    ForeignToJapanese = 2,
    JapaneseToForeign = 3,
};
