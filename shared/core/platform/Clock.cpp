/*
 * Time is read through one replaceable pointer that starts at the system clock; an installed clock
 * must stay alive until another is installed.
 */
#include "core/platform/Clock.h"

#include <chrono>

namespace {
Clock g_system;
Clock* g_clock = &g_system;
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

std::int64_t Clock::steadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Clock& Clock::current()
{
    return *g_clock;
}

void Clock::install(Clock* clock)
{
    g_clock = clock ? clock : &g_system;
}
