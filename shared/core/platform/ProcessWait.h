#pragma once

#include <cstdint>

enum class ProcessWaitResult {
    Ended, // the process ended within the time limit
    NotRunning, // no such process (already gone), nothing waited for
    TimedOut, // still running when the limit ran out
};

// Waits at most timeoutMs for another process to end.
ProcessWaitResult waitForProcessEnd(std::int64_t pid, int timeoutMs);
