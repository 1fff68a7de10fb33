/*
 * Turns amounts and durations into text by plain arithmetic on magnitudes, without keeping any
 * state. Gold is scaled by the largest suffix it reaches, long numbers are grouped from the right
 * by a locale's rules, and time spans are split into fields by division and remainder. Signs are
 * handled apart from the digits, so the digit code sees magnitudes only.
 */
#include "game/shared/NumberFormat.h"

#include "engine/math/Math.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {
namespace {

struct Suffix {
    double value;
    char letter;
};
// Must stay in descending order: the first value the number reaches wins, so with K in front a
// million would read 1000K.
constexpr Suffix kSuffixes[] = {{1e12, 'T'}, {1e9, 'B'}, {1e6, 'M'}, {1e3, 'K'}};

// At least two digits after the sign: "05", "-05", "123".
void AppendTwoDigits(std::string& out, int64_t value) {
    if (value < 0) out += '-';
    // Negating in unsigned arithmetic stays defined for the smallest int64_t, whose magnitude does
    // not fit the signed type.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

}  // namespace

std::string FormatIdleGameGold(double number, bool noExtraZeroes) {
    // Catches NaN and both infinities before the sign test, since fmod of an infinity would yield
    // NaN below.
    if (!std::isfinite(number)) return fmt::format("{}", number);
    if (number < 0) return "-" + FormatIdleGameGold(-number, noExtraZeroes);
    for (const Suffix& suffix : kSuffixes) {
        if (number < suffix.value) continue;
        // Taking the remainder off first makes the division exact to a whole number, so {:.0f} has
        // nothing to round up. For 1,500 the rest is 500, whole is 1 and the digit is 5.
        const double rest = std::fmod(number, suffix.value);
        const double whole = (number - rest) / suffix.value;
        // Half to even, and never 10: 2,960,000 reads 2.9M, not 3.0M or 2.10M.
        double digit = std::nearbyint(rest / (suffix.value / 10));
        if (digit >= 10) digit = 9;
        if (digit == 0) return fmt::format("{:.0f}{}", whole, suffix.letter);
        return fmt::format("{:.0f}.{:.0f}{}", whole, digit, suffix.letter);
    }
    return noExtraZeroes ? fmt::format("{}", number) : fmt::format("{:.2f}", number);
}

// std::locale() copies the global locale at the time of the call, so a later change of it shows in
// the next call.
std::string FormatLongNumber(int64_t number) { return FormatLongNumber(number, std::locale()); }

std::string FormatLongNumber(int64_t number, const std::locale& locale) {
    char separator = ',';
    std::string sizes = "\3";
    if (std::has_facet<std::numpunct<char>>(locale)) {
        const auto& punct = std::use_facet<std::numpunct<char>>(locale);
        // An empty grouping, as in the "C" locale, or an unusable first size leaves the defaults
        // of "," and three digits in place.
        if (!punct.grouping().empty() && punct.grouping()[0] > 0) {
            sizes = punct.grouping();
            separator = punct.thousands_sep();
        }
    }
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    // Groups are read from the right; the last size repeats, and a size of CHAR_MAX or below 1 ends grouping.
    std::string reversed;
    size_t group = 0;
    int inGroup = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        // With sizes 3 then 2, 1234567 takes 567, then 34, then 12; the clamped index repeats the
        // last size. The separator is added only when another digit follows, so 999 gets none.
        const char size = sizes[std::min(group, sizes.size() - 1)];
        if (size > 0 && size != CHAR_MAX && inGroup == size) {
            reversed += separator;
            inGroup = 0;
            ++group;
        }
        reversed += digits[i];
        ++inGroup;
    }
    std::string out = number < 0 ? "-" : "";
    out.append(reversed.rbegin(), reversed.rend());
    return out;
}

std::string FormatTimeSpanAuto(TimeSpan span) {
    using namespace std::chrono;
    // Each unit is counted whole, then reduced modulo the next larger one. A span of 90,061
    // seconds gives 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second.
    const int64_t ticks = span.count();
    const int64_t days = ticks / duration_cast<TimeSpan>(hours(24)).count();
    const int64_t hoursPart = ticks / duration_cast<TimeSpan>(hours(1)).count() % 24;
    const int64_t minutesPart = ticks / duration_cast<TimeSpan>(minutes(1)).count() % 60;
    const int64_t secondsPart = ticks / duration_cast<TimeSpan>(seconds(1)).count() % 60;
    std::string out;
    const auto field = [&out](int64_t value) {
        if (!out.empty()) out += ':';
        AppendTwoDigits(out, value);
    };
    // Once a leading unit is chosen, the smaller ones are written even when zero, as in 23:00:09.
    if (days > 0) {
        field(days);
        field(hoursPart);
        field(minutesPart);
    } else if (hoursPart > 0) {
        field(hoursPart);
        field(minutesPart);
    } else if (minutesPart > 0) {
        field(minutesPart);
    }
    field(secondsPart);
    return out;
}

}  // namespace game
