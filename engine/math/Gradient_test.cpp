/*
 * Tests gradient sampling through one table of gradient, t and expected colour. Two small builders
 * supply the ramps most cases share, taking the mode as a parameter so that Blend and Fixed run on
 * the same keys.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct GradientCase {
    const char* name;
    Gradient gradient;
    float t;
    Color expected;
};
class GradientEvaluate : public ::testing::TestWithParam<GradientCase> {};
TEST_P(GradientEvaluate, GivesExpectedColor) {
    const GradientCase& c = GetParam();
    Color actual = c.gradient.Evaluate(c.t);
    EXPECT_NEAR(actual.r, c.expected.r, 1e-5f) << "r";
    EXPECT_NEAR(actual.g, c.expected.g, 1e-5f) << "g";
    EXPECT_NEAR(actual.b, c.expected.b, 1e-5f) << "b";
    EXPECT_NEAR(actual.a, c.expected.a, 1e-5f) << "a";
}

// Red at 0.2, blue at 0.6; alpha 1 at 0 and 0 at 1, keyed at other times than the colours.
Gradient RedToBlue(GradientMode mode) {
    // Both lists are given latest key first, so the expected colours come out right only if the
    // constructor sorts them.
    return Gradient({{Color::Blue(), 0.6f}, {Color::Red(), 0.2f}}, {{0.f, 1.f}, {1.f, 0.f}}, mode);
}
// Three colour keys, so Fixed must pick the key to the right of t rather than the last one.
Gradient ThreeKeys(GradientMode mode) {
    // The empty alpha list makes every sample opaque, leaving colour key selection as the only
    // thing under test.
    return Gradient({{Color::Red(), 0.f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.f}}, {}, mode);
}

// Colour and alpha are worked out separately. At t = 0.3 the colour is (0.3 - 0.2) / (0.6 - 0.2) =
// 0.25 of the way from red to blue, while alpha has fallen from 1 to 0.7. In Fixed mode the same t
// takes the next key of each list: blue from 0.6 and alpha 0 from 1. A t exactly on a key takes
// that key, so 0.5 is green and 0.51 already blue.
INSTANTIATE_TEST_SUITE_P(Gradient, GradientEvaluate, ::testing::Values(
    GradientCase{"empty_is_opaque_white", Gradient(), 0.3f, Color::White()},
    GradientCase{"before_first_key_holds", RedToBlue(GradientMode::Blend), 0.1f, Color(1.f, 0.f, 0.f, 0.9f)},
    GradientCase{"after_last_key_holds", RedToBlue(GradientMode::Blend), 0.8f, Color(0.f, 0.f, 1.f, 0.2f)},
    GradientCase{"blend_between_colour_keys", RedToBlue(GradientMode::Blend), 0.3f, Color(0.75f, 0.f, 0.25f, 0.7f)},
    GradientCase{"t_clamped_below", RedToBlue(GradientMode::Blend), -3.f, Color(1.f, 0.f, 0.f, 1.f)},
    GradientCase{"t_clamped_above", RedToBlue(GradientMode::Blend), 3.f, Color(0.f, 0.f, 1.f, 0.f)},
    GradientCase{"fixed_takes_next_key", RedToBlue(GradientMode::Fixed), 0.3f, Color(0.f, 0.f, 1.f, 0.f)},
    GradientCase{"fixed_on_key_takes_that_key", ThreeKeys(GradientMode::Fixed), 0.5f, Color::Green()},
    GradientCase{"fixed_just_past_key", ThreeKeys(GradientMode::Fixed), 0.51f, Color::Blue()},
    GradientCase{"fixed_first_segment", ThreeKeys(GradientMode::Fixed), 0.2f, Color::Green()},
    GradientCase{"blend_three_keys_second_segment", ThreeKeys(GradientMode::Blend), 0.75f,
                 Color(0.f, 0.5f, 0.5f, 1.f)},
    GradientCase{"single_keys", Gradient({{Color::Cyan(), 0.5f}}, {{0.25f, 0.5f}}), 0.9f, Color(0.f, 1.f, 1.f, 0.25f)},
    GradientCase{"colour_key_alpha_ignored", Gradient({{Color::Clear(), 0.f}}, {}), 0.5f, Color::Black()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
