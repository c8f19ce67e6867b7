#include "core/platform/ProcessorCount.h"

#include <QtGlobal>

#include <algorithm>

#ifdef Q_OS_WIN
#error                                                                                                                 \
    "usableProcessorCount: count the bits of GetProcessAffinityMask's process mask (across processor groups with GetProcessGroupAffinity where there is more than one), at least one"
#else
#include <cerrno>
#include <sched.h>
#include <unistd.h>

#include <vector>
#endif

int usableProcessorCount()
{
#ifndef Q_OS_WIN
    // A mask of the default size covers 1024 processors; a larger machine needs a larger one.
    for (int processors = CPU_SETSIZE; processors <= (1 << 16); processors *= 2) {
        const std::size_t bytes = CPU_ALLOC_SIZE(processors);
        std::vector<cpu_set_t> mask((bytes + sizeof(cpu_set_t) - 1) / sizeof(cpu_set_t));
        if (sched_getaffinity(0, bytes, mask.data()) == 0)
            return std::max(1, CPU_COUNT_S(bytes, mask.data()));
        if (errno != EINVAL)
            break;
    }
    // No mask to be had: the processors online, which is what the process could run on.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(std::min<long>(online, 1 << 16)) : 1;
#endif
}

int workerCount(long long wanted, int cap)
{
    const long long limit = std::min<long long>(usableProcessorCount(), std::max(cap, 1));
    return static_cast<int>(std::clamp<long long>(wanted, 1, limit));
}
