#include "game/shared/StatFormat.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The value as two decimals would write it, read back; in double, so the float's noise does not add up.
double RoundedToCents(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

// Differences of rounded values are whole cents apart from the truth by float noise only.
constexpr double kStatNoise = 1e-6;

std::string ShortestStatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

}  // namespace

std::string FormatStatValue(StatFormatType format, float value, int multiplier) {
    if (format == StatFormatType::Integer) return std::to_string(static_cast<long long>(std::trunc(value)) * multiplier);
    return ShortestStatNumber(RoundedToCents(value) * multiplier);
}

std::string FormatStatBonus(StatFormatType format, float current, float next, int multiplier) {
    long long bonus = 0;
    if (format == StatFormatType::Integer) {
        bonus = (static_cast<long long>(std::trunc(next)) - static_cast<long long>(std::trunc(current))) * multiplier;
    } else {
        const double step = (RoundedToCents(next) - RoundedToCents(current)) * multiplier;
        bonus = static_cast<long long>(std::trunc(step + (step < 0 ? -kStatNoise : kStatNoise)));
    }
    return "+" + std::to_string(bonus);
}

}  // namespace game
