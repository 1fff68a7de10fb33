/*
 * Checks the math helpers against values worked out by hand and against properties that must hold
 * for whatever the helper returns. Simple helpers go through tables: a case struct holds inputs or
 * a finished result, a TEST_P body compares, and the case's name becomes the test's name.
 * Rotations are judged by where they send the axes or by the angle between them, because q and -q
 * are the same rotation and their components can't be compared directly. The smoothing tests run a
 * loop in which the value and velocity from one step feed the next, and check limits on the way as
 * well as the end point.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Absolute tolerance per component, so it suits values around 1. Tests that need exact equality
// pass 0 instead.
constexpr float kTol = 1e-4f;

// A failure is reported at the lines in this helper, so the streamed letter tells the axis but not
// which call failed. A tolerance of 0 demands equal components, and a NaN component fails at any
// tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Works for any case struct with a name member. GoogleTest needs the names within one suite to be
// unique and made of letters, digits and underscores, or registration fails.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// ---- Scalar helpers ----

struct ScalarCase {
    const char* name;
    // Holds the result, not the inputs: the helper runs while the table is being built, before the
    // test body, so a breakpoint in the body comes too late to step into it.
    float actual;
    float expected;
};
class ScalarHelpers : public ::testing::TestWithParam<ScalarCase> {};
TEST_P(ScalarHelpers, GiveExpectedValue) { EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-5f); }
// Some expected values traced: the reversed range gives (12 - 20) / (10 - 20) = 0.8. PingPong(3,
// 2) is on its way back, 4 - 3 = 1, and 4.5 has passed the full cycle of 4, leaving 0.5.
// DeltaAngle(1080, 90) is -990, which wraps to 90. SmoothStep at a quarter is t * t * (3 - 2t) =
// 0.0625 * 2.5 = 0.15625.
INSTANTIATE_TEST_SUITE_P(Math, ScalarHelpers, ::testing::Values(
    ScalarCase{"clamp_below", Clamp(-2.f, 0.f, 1.f), 0.f},
    ScalarCase{"clamp_above", Clamp(3.f, 0.f, 1.f), 1.f},
    ScalarCase{"lerp_clamps_t", Lerp(2.f, 4.f, 1.5f), 4.f},
    ScalarCase{"lerp_clamps_negative_t", Lerp(2.f, 4.f, -1.f), 2.f},
    ScalarCase{"lerp_unclamped_extrapolates", LerpUnclamped(2.f, 4.f, 1.5f), 5.f},
    ScalarCase{"inverse_lerp_middle", InverseLerp(10.f, 20.f, 15.f), 0.5f},
    ScalarCase{"inverse_lerp_reversed_range", InverseLerp(20.f, 10.f, 12.f), 0.8f},
    ScalarCase{"inverse_lerp_clamps", InverseLerp(10.f, 20.f, 30.f), 1.f},
    ScalarCase{"inverse_lerp_degenerate_is_zero", InverseLerp(5.f, 5.f, 5.f), 0.f},
    ScalarCase{"move_towards_steps", MoveTowards(0.f, 10.f, 3.f), 3.f},
    ScalarCase{"move_towards_down", MoveTowards(0.f, -10.f, 3.f), -3.f},
    ScalarCase{"move_towards_stops_at_target", MoveTowards(9.f, 10.f, 3.f), 10.f},
    ScalarCase{"repeat_negative_wraps", Repeat(-1.f, 360.f), 359.f},
    ScalarCase{"repeat_exact_length_is_zero", Repeat(720.f, 360.f), 0.f},
    ScalarCase{"ping_pong_rising", PingPong(0.5f, 2.f), 0.5f},
    ScalarCase{"ping_pong_falling", PingPong(3.f, 2.f), 1.f},
    ScalarCase{"ping_pong_second_cycle", PingPong(4.5f, 2.f), 0.5f},
    ScalarCase{"delta_angle_across_zero", DeltaAngle(350.f, 10.f), 20.f},
    ScalarCase{"delta_angle_backwards", DeltaAngle(10.f, 350.f), -20.f},
    ScalarCase{"delta_angle_large_inputs", DeltaAngle(1080.f, 90.f), 90.f},
    ScalarCase{"delta_angle_half_turn_positive", DeltaAngle(0.f, 180.f), 180.f},
    ScalarCase{"move_towards_angle_short_way", MoveTowardsAngle(350.f, 10.f, 5.f), 355.f},
    ScalarCase{"move_towards_angle_arrives", MoveTowardsAngle(350.f, 10.f, 30.f), 10.f},
    ScalarCase{"smooth_step_middle", SmoothStep(0.f, 10.f, 0.5f), 5.f},
    ScalarCase{"smooth_step_quarter_eases", SmoothStep(0.f, 1.f, 0.25f), 0.15625f},
    ScalarCase{"smooth_step_clamps", SmoothStep(0.f, 10.f, 2.f), 10.f},
    ScalarCase{"sign_zero_is_positive", Sign(0.f), 1.f},
    ScalarCase{"sign_negative", Sign(-0.1f), -1.f},
    ScalarCase{"round_to_even_half_down", RoundToEven(2.5f), 2.f},
    ScalarCase{"round_to_even_half_up", RoundToEven(3.5f), 4.f},
    ScalarCase{"round_to_even_negative_half", RoundToEven(-2.5f), -2.f},
    ScalarCase{"round_to_even_not_half", RoundToEven(2.51f), 3.f}),
    CaseName<ScalarCase>);

struct IntCase {
    const char* name;
    int actual;
    int expected;
};
class IntHelpers : public ::testing::TestWithParam<IntCase> {};
// Exact comparison, because an integer that is off by one is already a wrong rounding rule.
TEST_P(IntHelpers, GiveExpectedValue) { EXPECT_EQ(GetParam().actual, GetParam().expected); }
// Halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The value just
// below a half catches rounding done as floor(x + 0.5): in float that sum rounds up to 1. Inputs
// beyond the int range must stick to its ends and NaN must give 0, since a plain cast of either is
// undefined. The lowest int is written as a subtraction because 2147483648 doesn't fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(Math, IntHelpers, ::testing::Values(
    IntCase{"round_half_zero", RoundToInt(0.5f), 0},
    IntCase{"round_half_one", RoundToInt(1.5f), 2},
    IntCase{"round_half_two", RoundToInt(2.5f), 2},
    IntCase{"round_negative_half", RoundToInt(-0.5f), 0},
    IntCase{"round_negative_one_half", RoundToInt(-1.5f), -2},
    IntCase{"round_just_below_half", RoundToInt(0.49999997f), 0},
    IntCase{"round_large_exact", RoundToInt(16777216.f), 16777216},
    IntCase{"round_saturates_high", RoundToInt(1e20f), 2147483647},
    IntCase{"round_saturates_low", RoundToInt(-1e20f), -2147483647 - 1},
    IntCase{"round_nan_is_zero", RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0},
    IntCase{"floor_negative", FloorToInt(-0.5f), -1},
    IntCase{"ceil_negative", CeilToInt(-0.5f), 0},
    IntCase{"ceil_positive", CeilToInt(1.01f), 2},
    IntCase{"clamp_int", Clamp(7, 0, 5), 5}),
    CaseName<IntCase>);

TEST(MathApproximately, RelativeToMagnitude) {
    EXPECT_TRUE(Approximately(1.f, 1.f + 5e-7f));
    EXPECT_FALSE(Approximately(1.f, 1.001f));
    // The gap of 0.5 is accepted because it is 5e-7 of the magnitude, the same ratio as in the
    // first check.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    // Against zero a relative tolerance shrinks to nothing, so even 1e-30 counts as different.
    // Code that tests for "almost zero" needs its own threshold.
    EXPECT_FALSE(Approximately(0.f, 1e-30f));
    EXPECT_TRUE(Approximately(0.f, 0.f));
}

// ---- Vector helpers ----

TEST(MathVector, NormalizedIsZeroForTinyVectors) {
    // The result must be exactly zero, hence the tolerance of 0. Other helpers and tests rely on
    // this cutoff to recognise a direction that is too short to use.
    ExpectNear(Normalized(Vector3(0.f, 0.f, 1e-6f)), Vectors::Zero, 0.f);
    ExpectNear(Normalized(Vector3(3.f, 0.f, 4.f)), Vector3(0.6f, 0.f, 0.8f));
}

TEST(MathVector, ClampMagnitudeShortensOnlyLongVectors) {
    // The length is 5 and the limit 2.5, so the components are halved. The next vector has length
    // 0.5 and must come back unchanged, not stretched to the limit.
    ExpectNear(ClampMagnitude(Vector3(3.f, 0.f, 4.f), 2.5f), Vector3(1.5f, 0.f, 2.f));
    ExpectNear(ClampMagnitude(Vector3(0.3f, 0.f, 0.4f), 2.5f), Vector3(0.3f, 0.f, 0.4f));
}

TEST(MathVector, MoveTowardsStopsAtTarget) {
    ExpectNear(MoveTowards(Vectors::Zero, Vector3(10.f, 0.f, 0.f), 4.f), Vector3(4.f, 0.f, 0.f));
    // The target is 5 away and the step may be 6, so the result is the target itself and not a
    // point beyond it.
    ExpectNear(MoveTowards(Vectors::Zero, Vector3(3.f, 0.f, 4.f), 6.f), Vector3(3.f, 0.f, 4.f));
    // Start and target coincide, so dividing by the distance would give NaN, which the comparison
    // rejects.
    ExpectNear(MoveTowards(Vectors::One, Vectors::One, 1.f), Vectors::One);
}

TEST(MathVector, ProjectOnPlaneDropsNormalPart) {
    // The normal has length 5 on purpose: the helper must divide by its squared length. Here that
    // is (1, 2, 3) - (0, 5, 0) * 10 / 25 = (1, 0, 3).
    ExpectNear(ProjectOnPlane(Vector3(1.f, 2.f, 3.f), Vector3(0.f, 5.f, 0.f)), Vector3(1.f, 0.f, 3.f));
    // A zero normal defines no plane, and the vector is expected back as it was instead of a
    // division by zero.
    ExpectNear(ProjectOnPlane(Vector3(1.f, 2.f, 3.f), Vectors::Zero), Vector3(1.f, 2.f, 3.f));
}

TEST(MathVector, DistanceAndSqrMagnitude) {
    EXPECT_FLOAT_EQ(Distance(Vector3(1.f, 1.f, 1.f), Vector3(4.f, 5.f, 1.f)), 5.f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(1.f, 2.f, 2.f)), 9.f);
}

struct AngleCase {
    const char* name;
    Vector3 from, to, axis;
    // The unsigned angle lies in 0 to 180 and ignores the axis. The signed one has the same size,
    // and the axis decides its sign.
    float unsignedDegrees, signedDegrees;
};
class VectorAngles : public ::testing::TestWithParam<AngleCase> {};
TEST_P(VectorAngles, MatchHandedness) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Angle(c.from, c.to), c.unsignedDegrees, 1e-3f);
    EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-3f);
}
// The tiny angle is 0.0001745 radians, about 0.01 degrees. Its cosine rounds to exactly 1 in
// float, so an arc cosine would return 0 and miss the 1e-3 tolerance. For opposite vectors the
// cross product is zero and gives no sign; the expected result is +180.
INSTANTIATE_TEST_SUITE_P(Math, VectorAngles, ::testing::Values(
    AngleCase{"forward_to_right_is_clockwise_about_up", Vectors::Forward, Vectors::Right, Vectors::Up, 90.f, 90.f},
    AngleCase{"forward_to_left_is_negative", Vectors::Forward, -Vectors::Right, Vectors::Up, 90.f, -90.f},
    AngleCase{"axis_flipped_flips_sign", Vectors::Forward, Vectors::Right, -Vectors::Up, 90.f, -90.f},
    AngleCase{"opposite", Vectors::Forward, -Vectors::Forward, Vectors::Up, 180.f, 180.f},
    AngleCase{"lengths_do_not_matter", Vector3(0.f, 0.f, 5.f), Vector3(2.f, 0.f, 2.f), Vectors::Up, 45.f, 45.f},
    AngleCase{"tiny_angle_keeps_precision", Vectors::Forward, Vector3(0.0001745f, 0.f, 1.f), Vectors::Up, 0.01f,
              0.01f},
    AngleCase{"zero_vector_is_zero", Vectors::Zero, Vectors::Right, Vectors::Up, 0.f, 0.f}),
    CaseName<AngleCase>);

// ---- Rotation helpers ----

struct DirectionCase {
    const char* name;
    Quaternion rotation;
    Vector3 forward, right, up;
};
class RotationAxes : public ::testing::TestWithParam<DirectionCase> {};
// Checking the three axes together pins the whole rotation, as forward alone would leave the roll
// about it free.
TEST_P(RotationAxes, FollowLeftHandedConvention) {
    const DirectionCase& c = GetParam();
    ExpectNear(Forward(c.rotation), c.forward);
    ExpectNear(Right(c.rotation), c.right);
    ExpectNear(Up(c.rotation), c.up);
}
// The combined case follows the right vector through the order Z, X, Y: roll 90 takes right to up,
// pitch 90 takes up to forward, and yaw 90 takes forward to right, where it started. The
// angle-axis case uses an axis of length 2, so the helper has to normalise it.
INSTANTIATE_TEST_SUITE_P(Math, RotationAxes, ::testing::Values(
    DirectionCase{"identity", Quaternion(), Vectors::Forward, Vectors::Right, Vectors::Up},
    DirectionCase{"yaw_90_faces_right", Euler(0.f, 90.f, 0.f), Vectors::Right, -Vectors::Forward, Vectors::Up},
    DirectionCase{"pitch_90_faces_down", Euler(90.f, 0.f, 0.f), -Vectors::Up, Vectors::Right, Vectors::Forward},
    DirectionCase{"roll_90_turns_right_to_up", Euler(0.f, 0.f, 90.f), Vectors::Forward, Vectors::Up, -Vectors::Right},
    // Z, then X, then Y: pitch down first, so the yaw that follows carries the roll-free right vector round.
    DirectionCase{"pitch_then_yaw", Euler(90.f, 90.f, 0.f), -Vectors::Up, -Vectors::Forward, Vectors::Right},
    DirectionCase{"roll_then_pitch_then_yaw", Euler(90.f, 90.f, 90.f), -Vectors::Up, Vectors::Right,
                  Vectors::Forward},
    DirectionCase{"angle_axis_matches_euler_yaw", AngleAxis(90.f, Vector3(0.f, 2.f, 0.f)), Vectors::Right,
                  -Vectors::Forward, Vectors::Up}),
    CaseName<DirectionCase>);

class EulerRoundTrip : public ::testing::TestWithParam<Vector3> {};
// Angles go to a quaternion and back. The same rotation can be written with different angles, so
// the rotations are compared first and the single angles only where they are unique.
TEST_P(EulerRoundTrip, GivesSameRotationAndCanonicalAngles) {
    Vector3 degrees = GetParam();
    Quaternion q = Euler(degrees);
    Vector3 back = EulerAngles(q);
    EXPECT_LT(Angle(Euler(back), q), 0.05f);
    for (int i = 0; i < 3; ++i) {
        // Returned angles lie in [0, 360), so a pitch of -30 comes back as about 330. The last
        // case, a yaw of -0.001, sits just under the upper end, where rounding could produce 360
        // itself.
        EXPECT_GE(back[i], 0.f);
        EXPECT_LT(back[i], 360.f);
    }
    // With pitch at 90 or 270, yaw and roll turn about the same line, so just their combination
    // can be recovered and comparing them singly would fail. A pitch of 89.9 is 0.1 away and is
    // still compared.
    bool gimbal = std::fabs(DeltaAngle(degrees.x, 90.f)) < 0.01f || std::fabs(DeltaAngle(degrees.x, 270.f)) < 0.01f;
    if (!gimbal) {
        // DeltaAngle makes 330 and -30 equal, and likewise 359.999 and a value just above 0.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(DeltaAngle(back[i], degrees[i]), 0.f, 0.01f) << "axis " << i;
    }
}
// No name function is given, so GoogleTest numbers these cases by position, and inserting one in
// the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTrip, ::testing::Values(
    Vector3(0.f, 0.f, 0.f), Vector3(30.f, 45.f, 60.f), Vector3(-30.f, 200.f, 10.f), Vector3(0.f, 359.f, 0.f),
    Vector3(89.f, 10.f, 20.f), Vector3(89.9f, 10.f, 20.f), Vector3(90.f, 30.f, 0.f), Vector3(-90.f, 30.f, 0.f), Vector3(90.f, 30.f, 40.f),
    Vector3(0.f, -0.001f, 0.f)));

struct LookCase {
    const char* name;
    Vector3 forward, up;
};
class LookRotationCases : public ::testing::TestWithParam<LookCase> {};
TEST_P(LookRotationCases, FacesForwardWithUpInPlane) {
    const LookCase& c = GetParam();
    Quaternion q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    // The requested forward may have any length, so it is normalised before comparing.
    ExpectNear(Forward(q), Normalized(c.forward));
    Vector3 right = Right(q);
    EXPECT_NEAR(Dot(right, Forward(q)), 0.f, kTol);
    // The rotation's up leans towards the requested up, unless the two are parallel.
    if (SqrMagnitude(Cross(Normalized(c.forward), Normalized(c.up))) > 1e-6f) {
        // Right being perpendicular to the requested up puts that up vector in the plane of the
        // result's forward and up. An upside-down result would pass this as well; the next check
        // rules it out.
        EXPECT_NEAR(Dot(right, c.up), 0.f, kTol);
        EXPECT_GT(Dot(Up(q), c.up), 0.f);
    }
}
// For almost_straight_up the squared cross product is about 1e-12, below the threshold, so the up
// checks are skipped as they are for the exactly vertical cases. The same happens with a zero up,
// where the choice of roll is left to LookRotation.
INSTANTIATE_TEST_SUITE_P(Math, LookRotationCases, ::testing::Values(
    LookCase{"forward", Vectors::Forward, Vectors::Up},
    LookCase{"back", -Vectors::Forward, Vectors::Up},
    LookCase{"unnormalised_diagonal", Vector3(3.f, -2.f, 5.f), Vectors::Up},
    LookCase{"straight_up", Vectors::Up, Vectors::Up},
    LookCase{"straight_down", Vector3(0.f, -4.f, 0.f), Vectors::Up},
    LookCase{"almost_straight_up", Vector3(1e-6f, 1.f, 0.f), Vectors::Up},
    LookCase{"slanted_up", Vectors::Forward, Vector3(1.f, 1.f, 0.f)},
    LookCase{"zero_up", Vectors::Right, Vectors::Zero}),
    CaseName<LookCase>);

TEST(MathLookRotation, ZeroForwardIsIdentityAndKnownTurns) {
    // A zero forward gives no direction to face, and the expected answer is the identity.
    EXPECT_LT(Angle(LookRotation(Vectors::Zero), Quaternion()), 1e-4f);
    EXPECT_LT(Angle(LookRotation(Vectors::Right), Euler(0.f, 90.f, 0.f)), 1e-2f);
    EXPECT_LT(Angle(LookRotation(Vector3(0.f, -1.f, 1.f)), Euler(45.f, 0.f, 0.f)), 1e-2f);
    // Looking straight up with up = Y pitches up from +Z without any yaw.
    EXPECT_LT(Angle(LookRotation(Vectors::Up), Euler(-90.f, 0.f, 0.f)), 1e-2f);
}

TEST(MathFromToRotation, TurnsOneDirectionOntoAnother) {
    // The opposite pairs have a zero cross product and no unique turning axis, so a helper that
    // builds its axis from the cross product needs a special case for them. The equal pair must
    // give no turn at all.
    std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vectors::Forward, Vectors::Right}, {Vector3(1.f, 2.f, 3.f), Vector3(-3.f, 0.5f, 1.f)},
        {Vectors::Forward, -Vectors::Forward}, {Vectors::Up, -Vectors::Up}, {Vectors::Right, Vectors::Right}};
    for (const auto& [from, to] : cases) {
        Quaternion q = FromToRotation(from, to);
        ExpectNear(q * Normalized(from), Normalized(to));
    }
    // A half turn about forward keeps up where it was.
    ExpectNear(Up(FromToRotation(Vectors::Forward, -Vectors::Forward)), Vectors::Up);
}

TEST(MathQuaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Angle(Euler(0.f, 10.f, 0.f), Euler(0.f, 100.f, 0.f)), 90.f, 1e-3f);
    // A yaw of 350 is reached by turning 10 the other way, and the angle reported is the shorter
    // one.
    EXPECT_NEAR(Angle(Euler(0.f, 0.f, 0.f), Euler(0.f, 350.f, 0.f)), 10.f, 1e-3f);
    EXPECT_NEAR(Angle(Quaternion(), -Quaternion()), 0.f, 1e-5f);   // same rotation, opposite sign
    // The cosine of such a small angle rounds to 1 in float, so an arc cosine would give 0, too
    // far off for this tolerance.
    EXPECT_NEAR(Angle(Quaternion(), Euler(0.f, 0.01f, 0.f)), 0.01f, 1e-4f);
}

TEST(MathQuaternion, SlerpTakesShortArcAndClamps) {
    Quaternion a = Euler(0.f, 10.f, 0.f);
    Quaternion b = -Euler(0.f, 50.f, 0.f);   // same rotation as +50 with the far-arc sign
    // Halfway from 10 to 50 is 30. Without flipping the sign of b the blend would go the long way
    // round.
    EXPECT_LT(Angle(Slerp(a, b, 0.5f), Euler(0.f, 30.f, 0.f)), 1e-3f);
    EXPECT_LT(Angle(Slerp(a, b, 2.f), Euler(0.f, 50.f, 0.f)), 1e-3f);
    // Unclamped, the 40 degree arc is followed twice: 10 + 2 * 40 = 90.
    EXPECT_LT(Angle(SlerpUnclamped(a, b, 2.f), Euler(0.f, 90.f, 0.f)), 1e-3f);
    // The two rotations differ by 0.001 degrees, where the usual slerp formula divides by a sine
    // close to zero. The result must still have unit length.
    EXPECT_NEAR(glm::length(Slerp(a, Euler(0.f, 10.001f, 0.f), 0.5f)), 1.f, 1e-6f);
}

TEST(MathQuaternion, RotateTowardsStepsAndStops) {
    Quaternion from;
    Quaternion to = Euler(0.f, 90.f, 0.f);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 30.f), Euler(0.f, 30.f, 0.f)), 0.f, 1e-3f);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 200.f), to), 0.f, 1e-3f);
    // No angle is left to turn, so a step fraction computed as 5 / 0 must not reach the result.
    EXPECT_NEAR(Angle(RotateTowards(to, to, 5.f), to), 0.f, 1e-5f);
}

// ---- Smoothing ----

struct DampCase {
    const char* name;
    // A positive velocity points towards larger values, whichever side the target is on. kInfinity
    // as maxSpeed means no limit.
    float start, target, initialVelocity, smoothTime, maxSpeed, deltaTime;
};
class SmoothDampScalar : public ::testing::TestWithParam<DampCase> {};
TEST_P(SmoothDampScalar, ApproachesWithoutOvershootOrSpeeding) {
    const DampCase& c = GetParam();
    float value = c.start;
    float velocity = c.initialVelocity;
    // Multiplying by this sign lets the same comparisons serve both ways: going from 5 to -5 it is
    // -1, so a value below -5 shows up as a positive overshoot.
    float direction = Sign(c.target - c.start);
    // A starting velocity can carry the value away from the target first, as in moving_away_first,
    // so the checks on direction and speed apply just to starts from rest.
    bool fromRest = c.initialVelocity == 0.f;
    // Covers 20 smooth times plus one step. For huge_step that is ceil(2 / 5) + 1 = 2 steps.
    int steps = static_cast<int>(std::ceil(20.f * c.smoothTime / c.deltaTime)) + 1;
    for (int i = 0; i < steps; ++i) {
        float previous = value;
        // SmoothDamp updates velocity in place, and it has to be handed back unchanged at the next
        // step for the motion to stay smooth.
        value = SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        ASSERT_LE((value - c.target) * direction, 0.f) << "overshoot at step " << i;
        if (fromRest) {
            ASSERT_GE((value - previous) * direction, 0.f) << "moved away at step " << i;
            ASSERT_LE(std::fabs(value - previous), c.maxSpeed * c.deltaTime * 1.001f) << "too fast at step " << i;
        }
    }
    float travel = std::fabs(c.target - c.start);
    float maxTime = c.smoothTime * 20.f;
    // Arrival is checked only if the speed limit leaves ample time. In speed_limited, 10 * 20 =
    // 200 is not more than 2 * 100, so that case tests the limits on the way and not the end.
    if (c.maxSpeed * maxTime > 2.f * travel) {
        EXPECT_NEAR(value, c.target, travel * 1e-3f);
    }
}
INSTANTIATE_TEST_SUITE_P(Math, SmoothDampScalar, ::testing::Values(
    DampCase{"small_steps", 0.f, 10.f, 0.f, 0.3f, kInfinity, 1.f / 60.f},
    DampCase{"downwards", 5.f, -5.f, 0.f, 0.5f, kInfinity, 1.f / 30.f},
    DampCase{"huge_step", 0.f, 10.f, 0.f, 0.1f, kInfinity, 5.f},
    DampCase{"speed_limited", 0.f, 100.f, 0.f, 1.f, 10.f, 1.f / 60.f},
    DampCase{"fast_towards_target", 0.f, 1.f, 500.f, 0.3f, kInfinity, 1.f / 60.f},
    DampCase{"moving_away_first", 0.f, 1.f, -20.f, 0.3f, kInfinity, 1.f / 60.f}),
    CaseName<DampCase>);

TEST(MathSmoothDamp, CriticallyDampedConvergence) {
    // After one smoothTime a critically damped spring (omega = 2 / smoothTime) from rest covers
    // 1 - 3 e^-2 of the way; the cubic approximation of the exponential stays within a percent of that.
    float value = 0.f, velocity = 0.f;
    // Sixty steps of 1/60 add up to one smoothTime of 1.
    for (int i = 0; i < 60; ++i) value = SmoothDamp(value, 1.f, velocity, 1.f, kInfinity, 1.f / 60.f);
    // The expected value is about 0.594, so the spring is a little past halfway after one
    // smoothTime.
    EXPECT_NEAR(value, 1.f - 3.f * std::exp(-2.f), 0.01f);
    EXPECT_GT(velocity, 0.f);
}

TEST(MathSmoothDamp, ZeroDeltaTimeChangesNothing) {
    float velocity = 2.f;
    // Value and target are equal and the step is 0, so a velocity computed as distance over time
    // would be 0 / 0. The velocity of 2 has to survive the call.
    EXPECT_EQ(SmoothDamp(3.f, 3.f, velocity, 0.3f, kInfinity, 0.f), 3.f);
    EXPECT_EQ(velocity, 2.f);
    Vector3 v(1.f, 0.f, 0.f);
    ExpectNear(SmoothDamp(Vectors::One, Vectors::One, v, 0.3f, kInfinity, 0.f), Vectors::One, 0.f);
    EXPECT_EQ(v.x, 1.f);
}

TEST(MathSmoothDamp, VectorFollowsStraightLineWithoutOvershoot) {
    Vector3 target(3.f, 0.f, 4.f);
    Vector3 value, velocity;
    for (int i = 0; i < 600; ++i) {
        Vector3 previous = value;
        value = SmoothDamp(value, target, velocity, 0.2f, 2.f, 1.f / 60.f);
        // The motion starts at the origin, so target also serves as the direction of travel, and a
        // positive product means the value has passed it.
        ASSERT_LE(Dot(value - target, target), 1e-6f) << "overshoot at step " << i;
        ASSERT_LE(Distance(value, previous), 2.f / 60.f * 1.001f) << "too fast at step " << i;
        // Smoothing has to act on the vector as a whole. Limiting the speed of the axes separately
        // would bend the path, since x has 3 to cover and z has 4.
        ASSERT_NEAR(Magnitude(Cross(value, target)), 0.f, 1e-4f) << "left the line at step " << i;
    }
    ExpectNear(value, target, 1e-3f);
    // A single enormous step stays stable: it lands just short of the target, never past it.
    Vector3 v2;
    Vector3 landed = SmoothDamp(Vectors::Zero, target, v2, 0.1f, kInfinity, 10.f);
    ExpectNear(landed, target, 1e-3f);
    EXPECT_LE(Dot(landed - target, target), 0.f);
}

}  // namespace
}  // namespace engine
