#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Test records as a record file holds them, built here rather than by the program's formatter,
// so that a fault in the formatter cannot hide in the expectation.
inline QByteArray recordBytes(std::uint32_t time, std::uint32_t word, std::uint32_t result, std::uint32_t kind)
{
    return QString::asprintf("%08X%06X%01X%01X", time, word & 0xFFFFFFu, result & 0xFu, kind & 0xFu).toLatin1();
}

// A start or end marker at a time.
inline QByteArray markerBytes(std::uint32_t time)
{
    return recordBytes(time, 0xFFFFFF, 0, 0);
}
