#include "game/shared/FarmParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game {
namespace {

struct ReachCase {
    const char* name;
    float distance;
    float degreesOffFacing;
    bool worked;
};

class FarmParamReach : public ::testing::TestWithParam<ReachCase> {};

// A tool of reach 2 that works anything within 1 and, beyond, only within 45° of the facing; the character at
// (3, 0, 5) faces +Z, and height never matters.
TEST_P(FarmParamReach, WorksTilesCloseByOrInFrontWithinReach) {
    FarmParam param;
    param.maxDistance = 2;
    param.maxDistanceToIgnoreAngle = 1;
    param.maxAngle = 45;
    const float radians = GetParam().degreesOffFacing * 3.14159265f / 180.f;
    const engine::Vector3 at(3, 0, 5);
    const engine::Vector3 tile =
        at + engine::Vector3(std::sin(radians), 4.f, std::cos(radians)) * engine::Vector3(GetParam().distance, 1, GetParam().distance);
    EXPECT_EQ(param.Reaches(at, {0, 0, 1}, tile), GetParam().worked);
}

INSTANTIATE_TEST_SUITE_P(FarmParam, FarmParamReach, ::testing::Values(
    ReachCase{"close_behind", 0.8f, 180, true},
    ReachCase{"in_reach_30_degrees_off", 1.5f, 30, true},
    ReachCase{"in_reach_60_degrees_off", 1.5f, 60, false},
    ReachCase{"out_of_reach_ahead", 2.5f, 0, false},
    ReachCase{"right_under_the_character", 0, 0, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
