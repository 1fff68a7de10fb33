/*
 * Checks AnimationCurve::Evaluate in two ways. A table of fixed values covers clamping, tangents,
 * stepped segments, key order and the factory helpers. A second test builds curves of several
 * sizes through AddKey, shaped so that plain linear interpolation gives the right answer, to check
 * that the segment search picks the correct pair of keys.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

constexpr float kStep = std::numeric_limits<float>::infinity();

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};
class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};
TEST_P(CurveEvaluate, GivesExpectedValue) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
}
// Keys (0, 0) and (2, 2) with slope-1 tangents are a straight line only when tangents are scaled by the
// segment length; unscaled, the value at t = 0.5 would be 0.40625.
const AnimationCurve kLineOverTwoSeconds({{0.f, 0.f, 1.f, 1.f}, {2.f, 2.f, 1.f, 1.f}});
// With flat tangents from 0 to 1 the curve is 3t^2 - 2t^3; at 0.25 that is 0.1875 - 0.03125 =
// 0.15625.
const AnimationCurve kFlat({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
// In in_tangent_shapes_end both values are 0, so only the tangent term is left: (0.125 - 0.25) * 4
// = -0.5. duplicate_time_jumps reads at the shared time 1, where the search steps past both keys
// and starts from the later one, giving 5. linear_helper has slope 5, so 10 + 1.5 * 5 = 17.5.
INSTANTIATE_TEST_SUITE_P(AnimationCurve, CurveEvaluate, ::testing::Values(
    CurveCase{"no_keys_is_zero", AnimationCurve(), 0.5f, 0.f},
    CurveCase{"one_key_everywhere", AnimationCurve({{1.f, 7.f, 3.f, 3.f}}), -10.f, 7.f},
    CurveCase{"one_key_after", AnimationCurve({{1.f, 7.f, 3.f, 3.f}}), 10.f, 7.f},
    CurveCase{"clamped_before_first", kLineOverTwoSeconds, -1.f, 0.f},
    CurveCase{"clamped_after_last", kLineOverTwoSeconds, 5.f, 2.f},
    CurveCase{"tangents_scaled_by_segment", kLineOverTwoSeconds, 0.5f, 0.5f},
    CurveCase{"tangents_scaled_middle", kLineOverTwoSeconds, 1.f, 1.f},
    CurveCase{"flat_tangents_ease", kFlat, 0.25f, 0.15625f},
    CurveCase{"flat_tangents_middle", kFlat, 0.5f, 0.5f},
    CurveCase{"exactly_on_inner_key", AnimationCurve({{0.f, 0.f}, {1.f, 5.f}, {2.f, 0.f}}), 1.f, 5.f},
    CurveCase{"in_tangent_shapes_end", AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.f, 4.f, 0.f}}), 0.5f, -0.5f},
    CurveCase{"out_tangent_shapes_start", AnimationCurve({{0.f, 0.f, 0.f, 4.f}, {1.f, 0.f, 0.f, 0.f}}), 0.5f, 0.5f},
    CurveCase{"stepped_out_holds_left", AnimationCurve({{0.f, 1.f, 0.f, kStep}, {1.f, 3.f, 0.f, 0.f}}), 0.99f, 1.f},
    CurveCase{"stepped_in_holds_left", AnimationCurve({{0.f, 1.f, 0.f, 0.f}, {1.f, 3.f, kStep, 0.f}}), 0.5f, 1.f},
    CurveCase{"stepped_reaches_right_at_key", AnimationCurve({{0.f, 1.f, 0.f, kStep}, {1.f, 3.f, 0.f, 0.f}}), 1.f,
              3.f},
    CurveCase{"unsorted_keys_sorted", AnimationCurve({{2.f, 2.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}}), 0.5f, 0.5f},
    CurveCase{"duplicate_time_jumps", AnimationCurve({{0.f, 0.f}, {1.f, 0.f}, {1.f, 5.f}, {2.f, 5.f}}), 1.f, 5.f},
    CurveCase{"nan_time_key_dropped", AnimationCurve({{0.f, 0.f}, {std::nanf(""), 9.f}, {1.f, 0.f}}), 0.5f, 0.f},
    CurveCase{"linear_helper", AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f), 2.5f, 17.5f},
    CurveCase{"linear_helper_reversed_times", AnimationCurve::Linear(3.f, 20.f, 1.f, 10.f), 2.5f, 17.5f},
    CurveCase{"ease_in_out_helper", AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 4.f), 0.5f, 0.625f},
    CurveCase{"constant_helper", AnimationCurve::Constant(0.f, 1.f, 3.f), 0.3f, 3.f}),
    [](const auto& info) { return std::string(info.param.name); });

// With each key's tangents equal to the slopes of its neighbouring segments, every segment is a straight
// line, so the curve must match linear interpolation of the keys wherever the segment search lands.
class CurveSegmentSearch : public ::testing::TestWithParam<int> {};
TEST_P(CurveSegmentSearch, FindsTheRightSegment) {
    int count = GetParam();
    // Uneven but rising times: 0, 0.6, 1.2, 1.5, 2.1 and so on, with gaps of 0.6 or 0.3. No two
    // keys coincide, so the slopes below never divide by zero.
    auto timeOf = [](int i) { return static_cast<float>(i) * 0.5f + static_cast<float>(i % 3) * 0.1f; };
    auto valueOf = [](int i) { return std::sin(static_cast<float>(i)) * 10.f; };
    AnimationCurve curve;
    // Added in reverse order, so AddKey's sorted insertion is exercised too.
    for (int i = count - 1; i >= 0; --i) {
        // The first key has no segment on its left and the last none on its right, so those
        // tangents are 0; Evaluate does not read them, as it holds the curve flat outside the
        // keys.
        float in = i > 0 ? (valueOf(i) - valueOf(i - 1)) / (timeOf(i) - timeOf(i - 1)) : 0.f;
        float out = i + 1 < count ? (valueOf(i + 1) - valueOf(i)) / (timeOf(i + 1) - timeOf(i)) : 0.f;
        curve.AddKey({timeOf(i), valueOf(i), in, out});
    }
    ASSERT_EQ(curve.Keys().size(), static_cast<size_t>(count));
    for (int i = 0; i + 1 < count; ++i) {
        // 0 reads exactly on a key; 1 is left out because it is the 0 of the next segment.
        for (float f : {0.f, 0.3f, 0.75f}) {
            float t = timeOf(i) + (timeOf(i + 1) - timeOf(i)) * f;
            float expected = valueOf(i) + (valueOf(i + 1) - valueOf(i)) * f;
            EXPECT_NEAR(curve.Evaluate(t), expected, 1e-3f) << "segment " << i << " fraction " << f;
        }
    }
}
// Evaluate walks curves of up to 8 keys and bisects longer ones, so 8 and 9 sit on either side of
// that switch; 2 is the smallest curve with a segment.
INSTANTIATE_TEST_SUITE_P(AnimationCurve, CurveSegmentSearch, ::testing::Values(2, 3, 8, 9, 64));

}  // namespace
}  // namespace engine
