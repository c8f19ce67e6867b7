/*
 * Converts a moment to local time through the C library's tables.
 */
#include "core/platform/LocalTime.h"

#include <ctime>

void LocalTime::takeUpTimeZone()
{
    tzset();
}

// localtime_r() need not read TZ again, so takeUpTimeZone() has to follow a change of it.
std::optional<LocalTime> LocalTime::of(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return std::nullopt;
    // tm_mon counts from 0: January's 0 becomes 1.
    return LocalTime{.month = tm.tm_mon + 1,
        .day = tm.tm_mday,
        .hour = tm.tm_hour,
        .minute = tm.tm_min,
        .second = tm.tm_sec,
        .utcOffset = tm.tm_gmtoff};
}
