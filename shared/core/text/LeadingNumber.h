#pragma once

#include <cstdint>
#include <optional>
#include <QStringView>

// Decimal numbers at the start of a text, read the ways the original platform reads them. All
// of them skip leading white space, take one optional sign and stop at the first character that
// is not a digit; they differ in which white space and digits count and in what a text without
// digits or beyond the int range gives.

// The runtime's wide-character conversion (_wtoi/_wtol): any white space, the decimal digits of
// every script (full-width ones too), no digits gives 0, values beyond the int range are held at
// its ends. Dictionary columns and the start-up switch's process identifier.
std::int32_t runtimeInteger(QStringView text);

// A form's number field as the view reads it: blanks and tabs, ASCII digits only, no digits gives
// 0, held at the int range's ends (so a huge jump number still means "the last word").
std::int32_t fieldInteger(QStringView text);

// An up-down control's buddy: any white space, ASCII digits only; nullopt when there are no
// digits or the value does not fit an int, so the control keeps its own position.
std::optional<std::int32_t> buddyInteger(QStringView text);
