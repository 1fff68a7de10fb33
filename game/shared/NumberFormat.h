#pragma once
// How amounts and durations are written wherever the player sees them.

#include <chrono>
#include <cstdint>
#include <locale>
#include <string>

namespace game {

// A duration in 100-nanosecond ticks, the unit of the save record's dates.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Abbreviates with the first of T (10^12), B, M, K (10^3) the magnitude reaches: the whole part, then one
// decimal digit rounded half to even and capped at 9 (2,960,000 gives "2.9M"), which is left out when it is 0
// ("1K"). Below 1,000 the number is written plainly with noExtraZeroes ("12.5"), else with two decimals
// ("12.50"). A negative number is its magnitude's text after a minus sign.
std::string FormatIdleGameGold(double number, bool noExtraZeroes = true);

// The whole number with the digit groups of the global C++ locale ("1,234,567" in English). A locale without
// grouping (the "C" locale the program starts in) gets the invariant convention: "," every three digits.
std::string FormatLongNumber(int64_t number);
std::string FormatLongNumber(int64_t number, const std::locale& locale);

// "dd:hh:mm:ss" when the span has whole days, else "hh:mm:ss" with hours, else "mm:ss" with minutes, else "ss".
// Each field has at least two digits; days may have more. Fractions of a second are dropped.
std::string FormatTimeSpanAuto(TimeSpan span);

}  // namespace game
