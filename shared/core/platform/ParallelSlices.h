#pragma once

#include "core/platform/ProcessorCount.h"

#include <QtGlobal>

#include <algorithm>
#include <thread>
#include <vector>

// The threads for a job of items when each thread should have at least perThread of them: one
// below two threads' worth, at most eight.
inline int threadsFor(qsizetype items, qsizetype perThread)
{
    const qsizetype wanted = items / perThread;
    return wanted < 2 ? 1 : workerCount(wanted, 8);
}

// Runs work(first, last) over [0, n) in even slices, one thread each; with one thread (or at most
// one item) on the calling thread.
template <class Work> void inSlices(qsizetype n, int threads, Work work)
{
    const auto count = static_cast<int>(std::min<qsizetype>(threads, std::max<qsizetype>(n, 1)));
    if (count <= 1) {
        work(qsizetype{0}, n);
        return;
    }
    std::vector<std::thread> running;
    running.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t) {
        const qsizetype first = n * t / count;
        const qsizetype last = n * (t + 1) / count;
        running.emplace_back([=] { work(first, last); });
    }
    for (std::thread& thread : running)
        thread.join();
}
