/*
 * Feeds a table of stat rows to FormatStatValue and FormatStatBonus and compares both texts
 * exactly, covering rounding, truncation and scaling in the two formats.
 */
#include "game/shared/StatFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

struct StatTextCase {
    const char* name;
    StatFormatType format;
    float current;
    // Empty when the row has no further upgrade; the test then skips the bonus check and bonusText
    // goes unused.
    std::optional<float> next;
    int multiplier;
    const char* currentText;
    const char* bonusText;   // with a next value
};

class StatRowTexts : public ::testing::TestWithParam<StatTextCase> {};

TEST_P(StatRowTexts, ShowTheScaledValueAndTheNextStep) {
    const StatTextCase& c = GetParam();
    EXPECT_EQ(FormatStatValue(c.format, c.current, c.multiplier), c.currentText);
    if (c.next) { EXPECT_EQ(FormatStatBonus(c.format, c.current, *c.next, c.multiplier), c.bonusText); }
}

INSTANTIATE_TEST_SUITE_P(StatFormat, StatRowTexts, ::testing::Values(
    StatTextCase{"speed_in_tenths", StatFormatType::Float, 4.5f, 5.0f, 10, "45", "+5"},
    StatTextCase{"two_decimals_as_percent", StatFormatType::Float, 1.05f, 1.1f, 100, "105", "+5"},
    // 1.15f - 1.1f is 0.0499999...: truncating the raw difference would show +4.
    StatTextCase{"float_noise_never_loses_a_step", StatFormatType::Float, 1.1f, 1.15f, 100, "110", "+5"},
    StatTextCase{"whole_value_has_no_decimals", StatFormatType::Float, 2.0f, 2.5f, 1, "2", "+0"},
    StatTextCase{"third_decimal_is_rounded_away", StatFormatType::Float, 1.237f, 1.5f, 1, "1.24", "+0"},
    StatTextCase{"kept_decimals_show", StatFormatType::Float, 1.05f, 1.5f, 10, "10.5", "+4"},
    StatTextCase{"integer_drops_the_fraction", StatFormatType::Integer, 3.9f, 5.2f, 1, "3", "+2"},
    StatTextCase{"integer_times_multiplier", StatFormatType::Integer, 120.f, 140.f, 2, "240", "+40"},
    StatTextCase{"last_row_only_current", StatFormatType::Integer, 300.f, std::nullopt, 1, "300", ""}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
