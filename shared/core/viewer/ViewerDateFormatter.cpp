#include "core/viewer/ViewerDateFormatter.h"

#include "core/platform/LocalTime.h"

namespace {

void putTwo(char16_t* at, int value)
{
    at[0] = static_cast<char16_t>(u'0' + value / 10 % 10);
    at[1] = static_cast<char16_t>(u'0' + value % 10);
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

void makePrefix(char16_t (&prefix)[9], const LocalTime& local)
{
    putTwo(prefix, local.month);
    prefix[2] = u'/';
    putTwo(prefix + 3, local.day);
    prefix[5] = u'\u3000';
    putTwo(prefix + 6, local.hour);
    prefix[8] = u':';
}

} // namespace

ViewerDateFormatter::ViewerDateFormatter()
{
    LocalTime::takeUpTimeZone();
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
        const std::optional<LocalTime> local = LocalTime::of(t);
        if (!local)
            return {};
        char16_t prefix[9];
        makePrefix(prefix, *local);
        text = compose(prefix, local->minute, local->second);
        // Counting within the hour is right only when its first and last second are the same
        // local hour at the same offset (no change of offset and no leap second inside).
        const std::int64_t start = t - local->minute * 60 - local->second;
        const std::optional<LocalTime> first = LocalTime::of(start);
        const std::optional<LocalTime> last = LocalTime::of(start + 3599);
        if (first && last && first->utcOffset == local->utcOffset && last->utcOffset == local->utcOffset
            && first->hour == local->hour && last->hour == local->hour && first->day == local->day
            && last->day == local->day && first->minute == 0 && first->second == 0 && last->minute == 59
            && last->second == 59) {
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
