#include "ui/game/IdleGold.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace game {
namespace {

using namespace std::chrono_literals;

struct OfflineCase {
    const char* name;
    TimeSpan away;
    std::optional<int> gold;   // at the default 30 gold per hour, 5 minutes at least
};

class OfflineGold : public ::testing::TestWithParam<OfflineCase> {};

TEST_P(OfflineGold, PaysTheRatePerMinuteTruncatedOnlyPastTheMinimumTime) {
    EXPECT_EQ(IdleGold::GoldFor(GetParam().away, 30, 5), GetParam().gold);
}

constexpr TimeSpan kYear = std::chrono::duration_cast<TimeSpan>(std::chrono::hours(24) * 365.25);

INSTANTIATE_TEST_SUITE_P(IdleGold, OfflineGold, ::testing::Values(
    OfflineCase{"just_below_the_minimum", 4min + 59s, std::nullopt},
    OfflineCase{"the_minimum_truncates_2_5", 5min, 2},
    OfflineCase{"one_hour", 1h, 30},
    OfflineCase{"three_hours", 3h, 90},
    OfflineCase{"seconds_only", 42s, std::nullopt},
    OfflineCase{"never_saved", TimeSpan(0), std::nullopt},
    OfflineCase{"clock_set_back", -3h, std::nullopt},
    OfflineCase{"ten_years", kYear * 10, 2'629'800},
    // A date far in the past (a broken record) is worth more than 32 bits hold: the amount stops at the top.
    OfflineCase{"longest_span", TimeSpan(INT64_MAX), INT_MAX},
    OfflineCase{"earliest_span", TimeSpan(INT64_MIN), std::nullopt}),
    [](const auto& i) { return std::string(i.param.name); });

// Below one gold nothing is owed, however long the absence.
TEST(IdleGold, ARateTooSmallForAWholeGoldPaysNothing) {
    EXPECT_EQ(IdleGold::GoldFor(1h, 0, 5), std::nullopt);
    EXPECT_EQ(IdleGold::GoldFor(59min, 1, 5), std::nullopt);
    EXPECT_EQ(IdleGold::GoldFor(61min, 1, 5), 1);
}

}  // namespace
}  // namespace game
