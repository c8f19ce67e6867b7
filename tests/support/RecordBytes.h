#pragma once

#include <cstdint>
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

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

// One test: its start marker, answers (word, result) a second apart, its end marker a second after
// the last answer.
inline QByteArray testBlockBytes(std::uint32_t start, const QList<std::pair<int, int>>& answers)
{
    QByteArray block = markerBytes(start);
    std::uint32_t t = start;
    for (const auto& [word, result] : answers)
        block += recordBytes(++t, static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(result), 2);
    return block + markerBytes(t + 1);
}
