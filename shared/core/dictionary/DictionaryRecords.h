#pragma once

#include "core/text/LeadingNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The record grammar of a dictionary's plain body, for every reader of it: 13 columns, the first
// twelve each ended by a TAB, the last by CR LF; a body may end anywhere, the last column with it.
namespace dictionaryRecords {

constexpr int kColumns = 13;

// The first c in [p, end), or end. Eight units at a time where the processor allows, since a
// body is mostly the walk from one separator to the next; columns are short, so no setup.
inline const char16_t* findUnit(const char16_t* p, const char16_t* end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, needle)));
        if (mask != 0)
            return p + std::countr_zero(mask) / 2;
        p += 8;
    }
#endif
    return std::find(p, end, c);
}

// Columns 1 to 12 end at the next TAB, or at the end of the body.
inline std::u16string_view takeColumn(const char16_t*& p, const char16_t* end)
{
    const char16_t* stop = findUnit(p, end, u'\t');
    const std::u16string_view column(p, static_cast<std::size_t>(stop - p));
    p = stop == end ? end : stop + 1;
    return column;
}

// Column 13 ends at the next CR; the unit after it (the LF) is skipped unseen.
inline std::u16string_view takeLastColumn(const char16_t*& p, const char16_t* end)
{
    const char16_t* stop = findUnit(p, end, u'\r');
    const std::u16string_view column(p, static_cast<std::size_t>(stop - p));
    p = end - stop > 2 ? stop + 2 : end;
    return column;
}

// The thirteen columns of one record.
using Columns = std::array<std::u16string_view, kColumns>;

// Takes the record at p into columns. A body read in pieces says whether its end is near
// (atEnd false): a record that runs to the piece's end is then not taken and p stays, so that
// the next piece reads it whole.
inline bool takeRecord(const char16_t*& p, const char16_t* end, bool atEnd, Columns& columns)
{
    const char16_t* q = p;
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
        columns[c] = takeColumn(q, end);
        if (q == end && !atEnd)
            return false;
    }
    columns.back() = takeLastColumn(q, end);
    // The CR and LF after the last column must both be in the piece.
    if (!atEnd && end - (columns.back().data() + columns.back().size()) < 2)
        return false;
    p = q;
    return true;
}

// Numeric columns read as the runtime's wide conversion reads them.
inline std::int32_t toInt(std::u16string_view column)
{
    // Nearly every column is a few plain digits, which cannot overflow; anything else (blanks,
    // a sign, other scripts' digits, more digits) goes through the full conversion.
    if (!column.empty() && column.size() <= 9) {
        std::int32_t value = 0;
        std::size_t i = 0;
        for (; i < column.size() && column[i] >= u'0' && column[i] <= u'9'; ++i)
            value = value * 10 + (column[i] - u'0');
        if (i == column.size())
            return value;
    }
    return runtimeInteger(QStringView(column.data(), static_cast<qsizetype>(column.size())));
}

} // namespace dictionaryRecords
