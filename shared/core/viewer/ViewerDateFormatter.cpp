#include "core/viewer/ViewerDateFormatter.h"

#include <ctime>

namespace {

void putTwo(char16_t* at, int value)
{
    at[0] = static_cast<char16_t>(u'0' + value / 10 % 10);
    at[1] = static_cast<char16_t>(u'0' + value % 10);
}

bool localTime(std::int64_t time, std::tm& out)
{
    const std::time_t t = static_cast<std::time_t>(time);
    return localtime_r(&t, &out) != nullptr;
}

QString compose(const char16_t (&prefix)[9], int minute, int second)
{
    char16_t text[14];
    for (int i = 0; i < 9; ++i)
        text[i] = prefix[i];
    putTwo(text + 9, minute);
    text[11] = u':';
    putTwo(text + 12, second);
    return QString(reinterpret_cast<const QChar*>(text), 14);
}

void makePrefix(char16_t (&prefix)[9], const std::tm& tm)
{
    putTwo(prefix, tm.tm_mon + 1);
    prefix[2] = u'/';
    putTwo(prefix + 3, tm.tm_mday);
    prefix[5] = u'\u3000';
    putTwo(prefix + 6, tm.tm_hour);
    prefix[8] = u':';
}

} // namespace

ViewerDateFormatter::ViewerDateFormatter()
{
    tzset();
}

QString ViewerDateFormatter::text(std::uint32_t time)
{
    // Answers of one test lie seconds apart, so the last text and the last hour are hit nearly
    // always.
    if (m_hasLast && time == m_lastTime)
        return m_lastText;
    const std::int64_t t = time;
    QString text;
    if (t >= m_hourStart && t < m_hourEnd) {
        const std::int64_t within = t - m_hourStart;
        text = compose(m_prefix, static_cast<int>(within / 60), static_cast<int>(within % 60));
    } else {
        std::tm tm{};
        if (!localTime(t, tm))
            return {};
        char16_t prefix[9];
        makePrefix(prefix, tm);
        text = compose(prefix, tm.tm_min, tm.tm_sec);
        // Counting within the hour is right only when its first and last second are the same
        // local hour at the same offset (no change of offset and no leap second inside).
        const std::int64_t start = t - tm.tm_min * 60 - tm.tm_sec;
        std::tm first{};
        std::tm last{};
        if (localTime(start, first) && localTime(start + 3599, last) && first.tm_gmtoff == tm.tm_gmtoff
            && last.tm_gmtoff == tm.tm_gmtoff && first.tm_hour == tm.tm_hour && last.tm_hour == tm.tm_hour
            && first.tm_mday == tm.tm_mday && last.tm_mday == tm.tm_mday && first.tm_min == 0 && first.tm_sec == 0
            && last.tm_min == 59 && last.tm_sec == 59) {
            m_hourStart = start;
            m_hourEnd = start + 3600;
            for (int i = 0; i < 9; ++i)
                m_prefix[i] = prefix[i];
        } else {
            m_hourStart = 1;
            m_hourEnd = 0;
        }
    }
    m_hasLast = true;
    m_lastTime = time;
    m_lastText = text;
    return text;
}
