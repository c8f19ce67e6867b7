#pragma once

#include <cstdint>
#include <QDateTime>

// The one source of time: record stamps, the clock line and question timers read it, and
// tests install a clock they set and advance.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    // Milliseconds of a steady clock, for measuring intervals.
    virtual std::int64_t steadyMs() const;

    // Calendar time in whole seconds since 1970, as the runtime's time() gives it.
    std::int64_t seconds() const { return now().toSecsSinceEpoch(); }

    static Clock& current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(Clock* clock);
};
