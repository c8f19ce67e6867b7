/*
 * Reads a decimal integer from the start of a text in one pass that three public functions share,
 * each choosing which blanks and digits count. scan returns a value held in range together with
 * flags for digits seen and overflow; two of the callers take the value alone, while buddyInteger
 * looks at the flags first.
 */
#include "core/text/LeadingNumber.h"

#include <algorithm>
#include <limits>
#include <QChar>

namespace {

enum class Blanks { AnyWhiteSpace, SpaceAndTab };
enum class Digits { AnyScript, Ascii };

struct Scan
{
    bool hasDigits = false;
    bool overflow = false;
    std::int32_t value = 0; // held at the int range's ends on overflow
};

int digitValue(char16_t c, Digits digits)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    // ASCII digits were settled above, so this branch serves other scripts: a full-width ３ gives
    // 3.
    if (digits == Digits::AnyScript && c >= 0x80 && QChar::isDigit(c))
        return QChar::digitValue(c);
    return -1;
}

Scan scan(QStringView text, Blanks blanks, Digits digits)
{
    qsizetype i = 0;
    const auto isBlank = [blanks](QChar c) {
        return blanks == Blanks::AnyWhiteSpace ? c.isSpace() : (c == u' ' || c == u'\t');
    };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // One past the largest magnitude, so that INT_MIN itself is no overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    Scan result;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i].unicode(), digits);
        if (digit < 0)
            break;
        result.hasDigits = true;
        magnitude = magnitude * 10 + digit;
        // Held at 2147483648, so the next × 10 stays far inside 64 bits however many digits
        // follow.
        if (magnitude > kLimit) {
            magnitude = kLimit;
            result.overflow = true;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    const std::int64_t held = std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    // A magnitude of exactly 2147483648 leaves the loop unflagged: after a minus it is INT_MIN and
    // fits, otherwise the clamp lowers it to 2147483647 and the difference counts as overflow.
    result.overflow = result.overflow || held != value;
    result.value = static_cast<std::int32_t>(held);
    return result;
}

} // namespace

std::int32_t runtimeInteger(QStringView text)
{
    return scan(text, Blanks::AnyWhiteSpace, Digits::AnyScript).value;
}

std::int32_t fieldInteger(QStringView text)
{
    return scan(text, Blanks::SpaceAndTab, Digits::Ascii).value;
}

std::optional<std::int32_t> buddyInteger(QStringView text)
{
    const Scan s = scan(text, Blanks::AnyWhiteSpace, Digits::Ascii);
    if (!s.hasDigits || s.overflow)
        return std::nullopt;
    return s.value;
}
