#pragma once

#include <cstdint>
#include <optional>

// A moment in the local time of the machine's time zone, as the C library's tables give it.
struct LocalTime
{
    int month = 0; // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0; // 60 in a leap second
    long utcOffset = 0; // seconds east of UTC at that moment

    // Takes up the time zone as it now stands (TZ), as QDateTime does.
    static void takeUpTimeZone();
    // time, in seconds since 1970 UTC; nullopt when the C library cannot convert it.
    static std::optional<LocalTime> of(std::int64_t time);
};
