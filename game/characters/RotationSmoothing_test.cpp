#include "game/characters/RotationSmoothing.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Quaternion;

struct TurnCase {
    const char* name;
    Quaternion from;
    Quaternion target;
};

class SmoothTurn : public ::testing::TestWithParam<TurnCase> {};

// 0.1 s smoothing at 50 steps a second: within a degree after half a second, the rate tangent to the unit
// rotation at every step and the result always a unit quaternion.
TEST_P(SmoothTurn, ReachesTheTargetTheShortWay) {
    const TurnCase& c = GetParam();
    Quaternion q = c.from;
    engine::Vector4 deriv(0.f);
    float largestStep = 0;
    for (int i = 0; i < 25; ++i) {
        const Quaternion next = SmoothDampRotation(q, c.target, deriv, 0.1f, 0.02f);
        largestStep = std::max(largestStep, engine::Angle(q, next));
        q = next;
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_NEAR(glm::dot(deriv, engine::Vector4(q.x, q.y, q.z, q.w)), 0.f, 1e-4f);
    }
    EXPECT_LT(engine::Angle(q, c.target), 1.f);
    // The short way never turns more than the whole gap.
    EXPECT_LE(largestStep, engine::Angle(c.from, c.target) + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rotation, SmoothTurn, ::testing::Values(
    TurnCase{"quarter_turn", Quaternion(1, 0, 0, 0), engine::Euler(0, 90, 0)},
    TurnCase{"nearly_half_turn", Quaternion(1, 0, 0, 0), engine::Euler(0, 170, 0)},
    // The same rotation written with the opposite sign must not send it round the long way.
    TurnCase{"negated_target", Quaternion(1, 0, 0, 0), -engine::Euler(0, 60, 0)},
    TurnCase{"pitch_and_yaw", engine::Euler(45, 0, 0), engine::Euler(10, -120, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothTurnStep, ZeroTimeStepChangesNothing) {
    engine::Vector4 deriv(0.f);
    const Quaternion from = engine::Euler(0, 30, 0);
    EXPECT_EQ(SmoothDampRotation(from, engine::Euler(0, 90, 0), deriv, 0.1f, 0.f), from);
    EXPECT_EQ(deriv, engine::Vector4(0.f));
}

}  // namespace
}  // namespace game
