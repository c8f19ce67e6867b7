#pragma once

#include <QByteArrayView>

#include <cstdint>

// The leading hexadecimal digits of a fixed-width text field, either letter case, as the
// runtime's conversion reads them: reading stops at the first other character. Fields of up to
// 16 digits fit.
inline std::uint64_t leadingHexValue(QByteArrayView field)
{
    std::uint64_t value = 0;
    for (const char c : field) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}
