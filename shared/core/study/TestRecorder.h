#pragma once

#include "core/study/QuestionKind.h"

#include <cstdint>

// The document's pending answers of the running test.
class TestRecorder
{
public:
    virtual ~TestRecorder() = default;

    virtual void BeginTestRecord() = 0;
    // result 1 right, 0 wrong; the word is the one that was asked.
    virtual void AddTestAnswer(QuestionKind kind, int result, std::int32_t wordNumber) = 0;
    virtual void EndTestRecord() = 0;
};
