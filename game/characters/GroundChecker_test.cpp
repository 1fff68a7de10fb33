/*
 * Drops a ball with a ground checker onto a box floor and checks the contact count and the
 * grounded answer as frames pass. The fixture builds the floor and the ball, and the tests reach
 * the ball's transform and body through the checker it returns. Between them they cover landing,
 * being thrown off, trigger volumes and disabling.
 */
#include "game/characters/GroundChecker.h"

#include "engine/physics/BoxCollider.h"
#include "game/characters/CharacterTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector3;

class GroundCheckerTest : public CharacterTestWorld {
protected:
    // The box is 1 m thick around height y, so its top is at 0.5 m by default and at 2.5 m for y =
    // 2.
    engine::GameObject& Floor(const std::string& layer, bool trigger = false, float y = 0.f) {
        engine::GameObject& floor = Create("Floor");
        floor.SetLayer(engine::Layers::NameToLayer(layer));
        floor.GetTransform().SetPosition({0, y, 0});
        auto& box = floor.AddComponent<engine::BoxCollider>();
        box.SetSize({20, 1, 20});
        box.SetTrigger(trigger);
        return floor;
    }
    // A ball with a ground checker, dropped from 2 m onto the floor (whose top is at 0.5 m).
    GroundChecker& Ball(bool useChecker = true) {
        engine::GameObject& ball = Create("Ball");
        ball.GetTransform().SetPosition({0, 2, 0});
        ball.AddComponent<engine::Rigidbody>();
        ball.AddComponent<engine::SphereCollider>();
        auto& checker = ball.AddComponent<GroundChecker>();
        // Setting the flag after AddComponent is in time, because the checker reads it anew at
        // each contact and each question.
        checker.m_useGroundChecker = useChecker;
        return checker;
    }
};

// One row: a floor layer and the checker's switch, with the answers expected one frame after the
// drop and again 100 frames later.
struct GroundCase {
    const char* name;
    const char* floorLayer;
    bool useChecker;
    bool groundedInTheAir;
    bool groundedOnTheFloor;
};

class GroundedWhen : public GroundCheckerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundedWhen, ItRestsOnGround) {
    const GroundCase& c = GetParam();
    Floor(c.floorLayer);
    GroundChecker& checker = Ball(c.useChecker);
    Frames(1);
    EXPECT_EQ(checker.IsGrounded(), c.groundedInTheAir);
    Frames(100);
    // Without this, a ball still in the air would pass the row that expects no ground on another
    // layer.
    ASSERT_LT(checker.GetTransform().Position().y, 1.2f);   // it landed
    EXPECT_EQ(checker.IsGrounded(), c.groundedOnTheFloor);
}

// The lambda supplies the test name suffix, for which gtest accepts only letters, digits and
// underscores, hence the style of the row names.
INSTANTIATE_TEST_SUITE_P(GroundChecker, GroundedWhen, ::testing::Values(
    GroundCase{"on_the_ground_layer", "Ground", true, false, true},
    GroundCase{"on_another_layer", "Default", true, false, false},
    GroundCase{"check_switched_off_is_always_grounded", "Default", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroundCheckerTest, LeavingTheGroundCountsDown) {
    Floor("Ground");
    GroundChecker& checker = Ball();
    Frames(100);
    ASSERT_TRUE(checker.IsGrounded());
    auto* body = checker.GetComponent<engine::Rigidbody>();
    // The upward throw parts ball and floor, and the exit takes back the one contact that the
    // landing had added.
    body->SetVelocity({0, 8, 0});
    Frames(10);
    EXPECT_FALSE(checker.IsGrounded());
    EXPECT_EQ(checker.GroundContactCount(), 0);
}

TEST_F(GroundCheckerTest, TriggerVolumesOnTheGroundLayerCount) {
    // The volume spans 1.5 to 2.5 m around the ball's start at 2 m. A trigger holds nothing up, so
    // the ball enters the count and later drops out below.
    Floor("Ground", true, 2.f);   // the ball starts inside it
    GroundChecker& checker = Ball();
    Frames(2);
    EXPECT_TRUE(checker.IsGrounded());
    Frames(60);   // falls through and out
    EXPECT_FALSE(checker.IsGrounded());
}

// A disabled checker misses the exits of its contacts, so it forgets them rather than count them for ever.
TEST_F(GroundCheckerTest, DisablingForgetsTheContacts) {
    Floor("Ground");
    GroundChecker& checker = Ball();
    Frames(100);
    ASSERT_EQ(checker.GroundContactCount(), 1);
    checker.SetEnabled(false);
    // No frame runs in between, so the count has to be cleared by the disabling itself.
    EXPECT_EQ(checker.GroundContactCount(), 0);
    auto* body = checker.GetComponent<engine::Rigidbody>();
    // The same throw as in LeavingTheGroundCountsDown: after 10 frames the ball is off the floor,
    // so the checker is enabled before the next landing and sees its enter.
    body->SetVelocity({0, 8, 0});
    Frames(10);
    checker.SetEnabled(true);
    Frames(100);
    EXPECT_EQ(checker.GroundContactCount(), 1);   // the new landing counts once
}

}  // namespace
}  // namespace game
