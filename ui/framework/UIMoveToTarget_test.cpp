/*
 * Flies one element across a laid-out canvas and checks where it is after a known number of
 * frames. Launch places the mover and then starts it; with the default duration of 1 s, a flight
 * takes 60 frames. The tests cover the path, swing and scale, arrival while time is stopped, a
 * target that disappears, and the idle state with random spawn offsets.
 */
#include "engine/time/Time.h"
#include "engine/ui/UITestWorld.h"
#include "ui/framework/UIMoveToTarget.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A 1080 × 1920 canvas at scale 1 (canvas units are pixels) with a target element at screen (900, 200) and a
// mover starting at screen (100, 1700). Frames are 1/60 s.
class MoveToTargetTest : public engine::UITestWorld {
protected:
    MoveToTargetTest() {
        engine::Canvas& canvas = MakeCanvas();
        // Anchored to the top left with y up, so -200 lies 200 pixels below the top edge, at
        // screen y 200.
        m_target = &Element("Target", canvas, {900.f, -200.f}, {50.f, 50.f}, {0.f, 1.f}, {0.5f, 0.5f});
        engine::RectTransform& flyer = Element("Flyer", canvas, {0.f, 0.f}, {40.f, 40.f});
        m_mover = &flyer.GetGameObject().AddComponent<UIMoveToTarget>();
        m_mover->m_randomSign = false;
        // A curve that stays at 0 removes the swing, so flights are straight unless a test sets
        // its own curve.
        m_mover->m_curveHorizontal = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 0.f);
        Frames(1);   // lay the canvas out once
    }

    void Launch() {
        // Must come before Create, which takes the current position as the start.
        m_mover->PlaceAt(kStart);
        m_mover->Create(&m_target->GetTransform());
    }

    static constexpr engine::Vector2 kStart {100.f, 1700.f};
    static constexpr engine::Vector2 kTarget {900.f, 200.f};
    engine::RectTransform* m_target = nullptr;
    UIMoveToTarget* m_mover = nullptr;
};

TEST_F(MoveToTargetTest, FollowsTheProgressCurveWithASidewaysSwingAndScale) {
    m_mover->m_curveHorizontal = engine::AnimationCurve({{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}});
    m_mover->m_curveHorizontalScale = 300.f;
    m_mover->m_curveImageScale = engine::AnimationCurve::Linear(0.f, 0.5f, 1.f, 1.5f);
    m_mover->m_imgScaleMultiplier = 2.f;
    Launch();
    // 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(m_mover->GetTransform().LocalScale().x, 1.f) << "scale curve at 0 times the multiplier";
    EXPECT_FALSE(m_mover->HasReachedTarget());

    Frames(30);   // half of the 1 s flight
    // The midpoint is (500, 950), and the full swing of 300 pixels at t = 0.5 moves it to (800,
    // 950).
    const engine::Vector2 halfway = (kStart + kTarget) * 0.5f + engine::Vector2 {300.f, 0.f};
    EXPECT_NEAR(m_mover->ScreenPosition().x, halfway.x, 2.f);
    EXPECT_NEAR(m_mover->ScreenPosition().y, halfway.y, 2.f);
    EXPECT_NEAR(m_mover->GetTransform().LocalScale().y, 2.f, 0.02f);
    Frames(1);
    EXPECT_NEAR(m_target->ScreenPosition().x, kTarget.x, 0.01f) << "the target sits where the fixture put it";
}

TEST_F(MoveToTargetTest, ArrivesAfterItsDurationOnUnscaledTimeAndDestroysItself) {
    engine::Time::Current().SetTimeScale(0.f);   // a paused game still sees its loot arrive
    // Taken before the flight because the reference can be asked whether the object still exists,
    // while m_mover cannot be used once it is destroyed.
    const engine::Ref<engine::GameObject> flyer = &m_mover->GetGameObject();
    Launch();
    // The path is 1700 pixels long, so one frame before the end about 28 pixels remain.
    Frames(59);
    EXPECT_FALSE(m_mover->HasReachedTarget());
    Frames(1);
    EXPECT_TRUE(m_mover->HasReachedTarget());
    // Arrival is noticed only by the Update after the one that reached the target.
    Frames(2);
    EXPECT_EQ(flyer.Get(), nullptr);
}

TEST_F(MoveToTargetTest, AGoneTargetCountsAsReachedAndKeepsTheElementWhenAsked) {
    m_mover->m_destroyIfReachedTarget = false;
    Launch();
    Frames(10);
    GetWorld().Destroy(m_target->GetGameObject());
    Frames(2);
    EXPECT_TRUE(m_mover->HasReachedTarget());
    EXPECT_TRUE(m_mover->GetGameObject().ActiveSelf()) << "the owner closes it, not the mover";
}

TEST_F(MoveToTargetTest, IdleUntilCreatedAndSpawnsWithinItsDeviation) {
    m_mover->PlaceAt(kStart);
    Frames(5);
    EXPECT_FALSE(m_mover->HasStarted());
    EXPECT_EQ(m_mover->ScreenPosition(), kStart);

    m_mover->m_spawnDeviation = {20.f, 10.f};
    m_mover->m_randomSign = true;
    for (int i = 0; i < 20; ++i) {
        // Puts the mover back each time; otherwise the random offsets would add up and leave the
        // allowed range.
        m_mover->PlaceAt(kStart);
        m_mover->Create(&m_target->GetTransform());
        EXPECT_LE(std::abs(m_mover->ScreenPosition().x - kStart.x), 20.f);
        EXPECT_LE(std::abs(m_mover->ScreenPosition().y - kStart.y), 10.f);
    }
}

}  // namespace
}  // namespace game
