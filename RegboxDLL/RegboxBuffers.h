#pragma once

#include "Regbox.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace regbox {

// Caller text as a QString; a null pointer reads as empty.
inline QString fromCaller(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Copies text into a caller buffer of kRegboxBufferUnits units: cut to one less, then NUL.
inline void copyToCaller(const QString& text, char16_t* out)
{
    if (!out)
        return;
    const auto units = std::min<qsizetype>(text.size(), kRegboxBufferUnits - 1);
    std::memcpy(out, text.utf16(), static_cast<std::size_t>(units) * sizeof(char16_t));
    out[units] = u'\0';
}

} // namespace regbox
