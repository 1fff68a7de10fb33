#pragma once
// The texts of one stat row of the upgrade window: the stat's value and what the next upgrade adds, both scaled by
// the row's multiplier (a speed of 1.05 shown with 100 reads 105).

#include "game/shared/StatFormatType.h"

#include <string>

namespace game {

// Integer: the value's whole part times the multiplier. Float: the value rounded to two decimals, times the
// multiplier, in the shortest form ("45", "10.5").
std::string FormatStatValue(StatFormatType format, float value, int multiplier);
// "+{0}": Integer, the difference of the whole parts; Float, the whole part of the difference of the two
// rounded values, so that a step of 0.05 shown with 100 reads +5 even where the float sum lands a hair below.
std::string FormatStatBonus(StatFormatType format, float current, float next, int multiplier);

}  // namespace game
