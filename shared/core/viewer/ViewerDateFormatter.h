#pragma once

#include <cstdint>
#include <QString>

// viewerDateText's text ("%02d/%02d　%02d:%02d:%02d" in local time), made without QDateTime for
// the speed of large loads. The local time of one hour is asked of the C library once and the
// minutes and seconds within it are counted, as long as that hour has one UTC offset throughout.
class ViewerDateFormatter
{
public:
    ViewerDateFormatter(); // takes up the time zone as it now stands, as QDateTime does
    QString text(std::uint32_t time);

private:
    std::int64_t m_hourStart = 1; // [m_hourStart, m_hourEnd): one local hour of one offset
    std::int64_t m_hourEnd = 0;
    char16_t m_prefix[9] = {}; // "MM/DD　HH:" of that hour
    bool m_hasLast = false;
    std::uint32_t m_lastTime = 0;
    QString m_lastText;
};
