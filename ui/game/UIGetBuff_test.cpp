/*
 * Checks the wording of the buff duration through FormatBuffDuration alone, with no window or
 * engine objects: the switch at one minute, the rounding, and formats without a placeholder.
 */
#include "ui/game/UIGetBuff.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct DurationCase {
    const char* name;
    float seconds;
    const char* text;
};

class BuffDurationText : public ::testing::TestWithParam<DurationCase> {};

// Minutes only above a whole minute: exactly 60 seconds still reads in seconds.
TEST_P(BuffDurationText, ReadsInSecondsUpToAMinuteThenInMinutes) {
    EXPECT_EQ(FormatBuffDuration(GetParam().seconds, "FOR {0} SECONDS", "FOR {0} MINUTES"), GetParam().text);
}

// 61 seconds is 1.0167 minutes, which rounds to 1 and loses its fraction. The lambda names each
// case, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(UIGetBuff, BuffDurationText, ::testing::Values(
    DurationCase{"whole_seconds", 30.f, "FOR 30 SECONDS"},
    DurationCase{"a_minute_is_still_seconds", 60.f, "FOR 60 SECONDS"},
    DurationCase{"just_above_a_minute", 61.f, "FOR 1 MINUTES"},
    DurationCase{"half_minutes_keep_their_fraction", 90.f, "FOR 1.5 MINUTES"},
    DurationCase{"whole_minutes", 300.f, "FOR 5 MINUTES"},
    DurationCase{"fractions_of_a_second", 12.5f, "FOR 12.5 SECONDS"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(UIGetBuff, AFormatWithoutPlaceholderIsShownAsItIs) {
    // The two durations lie on either side of a minute, so both formats are covered.
    EXPECT_EQ(FormatBuffDuration(30.f, "A WHILE", "LONG"), "A WHILE");
    EXPECT_EQ(FormatBuffDuration(600.f, "A WHILE", "LONG"), "LONG");
}

}  // namespace
}  // namespace game
