/*
 * Tests Evaluate in two ways: the ends of each curve listed in the name table, and chosen points
 * in between whose values can be worked out by hand.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class EaseEnds : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseEnds, StartAtZeroEndAtOneAndClampOutside) {
    // The tolerance allows for float rounding, as in the sines and cosines at the ends.
    EXPECT_NEAR(Evaluate(GetParam(), 0.f), 0.f, 1e-5f);
    EXPECT_NEAR(Evaluate(GetParam(), 1.f), 1.f, 1e-5f);
    EXPECT_NEAR(Evaluate(GetParam(), -3.f), 0.f, 1e-5f);
    EXPECT_NEAR(Evaluate(GetParam(), 7.f), 1.f, 1e-5f);
}

// The lambda runs at once to build the list from the name table, so a new row there is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(Tween, EaseEnds, ::testing::ValuesIn([] {
    std::vector<Ease> all;
    for (const auto& [ease, name] : EnumNames<Ease>::values) all.push_back(ease);
    return all;
}()), [](const auto& info) { return std::string(EnumToName(info.param)); });

struct EaseCase {
    Ease ease;
    float t, value;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheirCurves) {
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().value, 1e-4f);
}

// For example, InExpo at 0.5 is 2^-5 = 0.03125, and OutElastic at 0.1 is 0.5 * sin(30 degrees) + 1
// = 1.25.
INSTANTIATE_TEST_SUITE_P(Tween, EaseValues, ::testing::Values(
    EaseCase{Ease::Linear, 0.3f, 0.3f},
    EaseCase{Ease::InQuad, 0.5f, 0.25f},
    EaseCase{Ease::OutQuad, 0.5f, 0.75f},
    EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
    EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
    EaseCase{Ease::OutSine, 0.5f, 0.70711f},
    EaseCase{Ease::InExpo, 0.5f, 0.03125f},
    EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
    EaseCase{Ease::InBounce, 0.5f, 0.234375f},
    EaseCase{Ease::OutBack, 0.5f, 1.0876975f},     // overshoots
    EaseCase{Ease::InBack, 0.5f, -0.0876975f},     // pulls back first
    EaseCase{Ease::OutElastic, 0.1f, 1.25f}));

}  // namespace
}  // namespace engine
