/*
 * Checks the three formatters of NumberFormat.h against tables of inputs and exact expected texts.
 * Each table feeds a parameterized fixture, whose single test body runs once per row, so a new
 * case is just a new row. One further test builds its own locale to cover separators and group
 * sizes other than the default.
 */
#include "game/shared/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>

namespace game {
namespace {

// One row of the gold table; name becomes the suffix of the test's name.
struct GoldCase {
    const char* name;
    double number;
    bool noExtraZeroes;
    const char* expected;
};

class FormatIdleGameGoldTest : public ::testing::TestWithParam<GoldCase> {};

TEST_P(FormatIdleGameGoldTest, Abbreviates) {
    // The left side is a std::string, so the comparison is by content and not by pointer.
    EXPECT_EQ(FormatIdleGameGold(GetParam().number, GetParam().noExtraZeroes), GetParam().expected);
}

// The rows sit on the edges of the rounding. 1,250 leaves 250 / 100 = 2.5, which goes to the even
// 2, while 1,350 gives 3.5 and goes to 4. 1,050 gives 0.5, which becomes 0 and is dropped. 999,999
// gives 9.99, which rounds to 10 and is capped at 9. GoogleTest needs the names from the last
// argument to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Format, FormatIdleGameGoldTest, ::testing::Values(
    GoldCase{"zero", 0, true, "0"},
    GoldCase{"below_thousand_plain", 999, true, "999"},
    GoldCase{"below_thousand_two_decimals", 999, false, "999.00"},
    GoldCase{"fraction_plain", 12.5, true, "12.5"},
    GoldCase{"fraction_two_decimals", 12.5, false, "12.50"},
    GoldCase{"exact_thousand_drops_zero_digit", 1000, true, "1K"},
    GoldCase{"thousand_ignores_extra_zeroes_flag", 1000, false, "1K"},
    GoldCase{"one_and_a_half_thousand", 1500, true, "1.5K"},
    GoldCase{"half_digit_rounds_to_even_down", 1250, true, "1.2K"},
    GoldCase{"half_digit_rounds_to_even_up", 1350, true, "1.4K"},
    GoldCase{"half_to_zero_digit_is_left_out", 1050, true, "1K"},
    GoldCase{"digit_ten_becomes_nine", 2960000, true, "2.9M"},
    GoldCase{"just_below_million_stays_thousands", 999999, true, "999.9K"},
    GoldCase{"billion", 1e9, true, "1B"},
    GoldCase{"trillions", 2.5e12, true, "2.5T"},
    GoldCase{"beyond_trillions_keeps_T", 1.234e15, true, "1234T"},
    GoldCase{"negative_is_its_magnitude_with_a_minus", -1500, true, "-1.5K"},
    GoldCase{"negative_small", -7, true, "-7"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LongCase {
    const char* name;
    int64_t number;
    const char* expected;
};

class FormatLongNumberTest : public ::testing::TestWithParam<LongCase> {};

// The program runs in the "C" locale, which has no grouping: the invariant "," every three digits applies.
TEST_P(FormatLongNumberTest, GroupsDigitsInThrees) {
    // Passing the classic locale keeps the result independent of whatever global locale the test
    // process has.
    EXPECT_EQ(FormatLongNumber(GetParam().number, std::locale::classic()), GetParam().expected);
}

// The smallest value guards the unsigned negation: its magnitude is one more than the largest
// int64_t. 999 and 1000 lie on either side of the first separator.
INSTANTIATE_TEST_SUITE_P(Format, FormatLongNumberTest, ::testing::Values(
    LongCase{"zero", 0, "0"},
    LongCase{"three_digits", 999, "999"},
    LongCase{"four_digits", 1000, "1,000"},
    LongCase{"millions", 1234567, "1,234,567"},
    LongCase{"negative", -1234, "-1,234"},
    LongCase{"smallest", INT64_MIN, "-9,223,372,036,854,775,808"},
    LongCase{"largest", INT64_MAX, "9,223,372,036,854,775,807"}),
    [](const auto& info) { return std::string(info.param.name); });

// A locale with its own separator and group sizes (three, then twos, as written in India).
class TwoThenThree final : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return '.'; }
    // Each character is a group size by its numeric value, read from the rightmost group; the last
    // one repeats.
    std::string do_grouping() const override { return "\3\2"; }
};

TEST(FormatLongNumber, FollowsTheLocalesSeparatorAndGroups) {
    // The locale takes ownership of the facet, which is created with a reference count of 0, so
    // the test must not delete it.
    const std::locale locale(std::locale::classic(), new TwoThenThree);
    // The third group shows that the size of 2 repeats after the list has run out.
    EXPECT_EQ(FormatLongNumber(1234567, locale), "12.34.567");
    EXPECT_EQ(FormatLongNumber(999, locale), "999");
}

struct SpanCase {
    const char* name;
    // Coarser chrono durations convert to these ticks without loss, so rows can be written in
    // seconds or days.
    TimeSpan span;
    const char* expected;
};

class FormatTimeSpanAutoTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(FormatTimeSpanAutoTest, ShowsTheLargestNonZeroUnitFirst) {
    EXPECT_EQ(FormatTimeSpanAuto(GetParam().span), GetParam().expected);
}

using std::chrono::days;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// The rows cover each choice of leading unit and the zero fields after it. 59,999 ms shows that
// fractions are cut and not rounded: 59.999 seconds reads 59, not 01:00.
INSTANTIATE_TEST_SUITE_P(Format, FormatTimeSpanAutoTest, ::testing::Values(
    SpanCase{"zero", TimeSpan(0), "00"},
    SpanCase{"seconds", seconds(5), "05"},
    SpanCase{"fraction_dropped", milliseconds(59999), "59"},
    SpanCase{"minutes", minutes(1) + seconds(5), "01:05"},
    SpanCase{"whole_hour", hours(1), "01:00:00"},
    SpanCase{"hours", hours(1) + minutes(1) + seconds(1), "01:01:01"},
    SpanCase{"hours_with_zero_minutes", hours(23) + seconds(9), "23:00:09"},
    SpanCase{"whole_day", days(1), "01:00:00:00"},
    SpanCase{"days", days(1) + hours(1) + minutes(1) + seconds(1), "01:01:01:01"},
    SpanCase{"many_days", days(100), "100:00:00:00"},
    SpanCase{"negative_seconds", seconds(-5), "-05"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
