#error "LocalTime has no Windows implementation yet: write the functions listed in LocalTime_win.cpp"

// takeUpTimeZone: _tzset(), so that a changed TZ (or the system's zone) is read again.
//
// of: _localtime64_s for the fields; the offset is the difference between _mkgmtime64 of those
// fields and time, since the CRT's struct tm has no tm_gmtoff. nullopt when _localtime64_s fails.
