#include "core/TimeScaleManager.h"

#include "engine/testing/TestWorld.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using ::testing::ElementsAreArray;
using ::testing::Pointwise;
using ::testing::FloatNear;

class TimeScale : public engine::TestWorld {
protected:
    TimeScale() : m_manager(Create("TimeScale").AddComponent<TimeScaleManager>()) {}
    float Scale() { return GetTime().TimeScale(); }
    // One frame of 0.125 s, then the time scale it left.
    float Step() {
        GetEngine().Frame(0.125f);
        return Scale();
    }

    TimeScaleManager& m_manager;
    int m_pauses = 0;
    int m_unpauses = 0;
    engine::Subscription m_onPause = TimeScaleManager::OnPause().Subscribe([this] { ++m_pauses; });
    engine::Subscription m_onUnpause = TimeScaleManager::OnUnpause().Subscribe([this] { ++m_unpauses; });
};

TEST_F(TimeScale, TwoPausesNeedTwoUnpauses) {
    TimeScaleManager::Pause();   // settings window
    TimeScaleManager::Pause();   // review prompt on top
    EXPECT_TRUE(TimeScaleManager::IsPaused());
    TimeScaleManager::Unpause();
    Frames(2);
    EXPECT_EQ(Scale(), 0.f);
    TimeScaleManager::Unpause();
    EXPECT_EQ(Scale(), 1.f);
    EXPECT_FALSE(TimeScaleManager::IsPaused());

    TimeScaleManager::Unpause();   // unmatched: ignored, the count stays at 0
    TimeScaleManager::Pause();
    EXPECT_TRUE(TimeScaleManager::IsPaused());
    TimeScaleManager::Unpause();
    EXPECT_FALSE(TimeScaleManager::IsPaused());
}

TEST_F(TimeScale, PauseCallbacksComeOncePerChangeFromTheFrameStep) {
    TimeScaleManager::Pause();
    EXPECT_EQ(m_pauses, 0);   // raised by the per-frame step, not by Pause itself
    Frames(3);
    EXPECT_EQ(m_pauses, 1);
    TimeScaleManager::Unpause();
    Frames(3);
    EXPECT_EQ(m_unpauses, 1);
    EXPECT_EQ(m_pauses, 1);
}

TEST_F(TimeScale, LosingFocusHoldsTheGameUntilRefocused) {
    Frames(1);
    GetTime().NotifyFocus(false);
    Frames(3);
    EXPECT_EQ(Scale(), 0.f);
    EXPECT_EQ(m_pauses, 1);
    GetTime().NotifyFocus(true);
    Frames(2);
    EXPECT_EQ(Scale(), 1.f);
    EXPECT_EQ(m_unpauses, 1);
}

TEST_F(TimeScale, PhysicsStepFollowsTheScaleButNotAPause) {
    m_manager.m_slowMotionTimeScaleCurves = {engine::AnimationCurve::Constant(0, 1, 0.5f)};
    TimeScaleManager::SetSlowMotionEnabled(true, 0);
    EXPECT_TRUE(TimeScaleManager::IsSlowMotionEnabled());
    EXPECT_EQ(Step(), 0.5f);
    EXPECT_FLOAT_EQ(GetTime().FixedDeltaTime(), 0.01f);
    TimeScaleManager::Pause();
    EXPECT_EQ(Step(), 0.f);
    EXPECT_FLOAT_EQ(GetTime().FixedDeltaTime(), 0.02f);
}

// A V-shaped curve: down from 1 to 0.25 at half time, back up to 1 (straight segments).
engine::AnimationCurve Dip() {
    return engine::AnimationCurve({{0.f, 1.f, -1.5f, -1.5f}, {0.5f, 0.25f, -1.5f, 1.5f}, {1.f, 1.f, 1.5f, 1.5f}});
}

TEST_F(TimeScale, SlowMotionFallsHoldsAtTheLowestKeyAndRecoversWhenDisabled) {
    m_manager.m_slowMotionTimeScaleCurves = {Dip()};
    TimeScaleManager::SetSlowMotionEnabled(true, 0);
    std::vector<float> scales;
    for (int i = 0; i < 8; ++i) scales.push_back(Step());
    // Progress 0, 1/8 ... 1/2 down the curve; at 5/8 it would rise, so it holds at the lowest key.
    EXPECT_THAT(scales, Pointwise(FloatNear(1e-5f), {1.f, 0.8125f, 0.625f, 0.4375f, 0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_FLOAT_EQ(GetTime().FixedDeltaTime(), 0.005f);

    TimeScaleManager::SetSlowMotionEnabled(false, 0);
    scales.clear();
    for (int i = 0; i < 6; ++i) scales.push_back(Step());
    EXPECT_THAT(scales, Pointwise(FloatNear(1e-5f), {0.4375f, 0.625f, 0.8125f, 1.f, 1.f, 1.f}));
    EXPECT_FLOAT_EQ(GetTime().FixedDeltaTime(), 0.02f);
    EXPECT_EQ(m_pauses, 0);
}

TEST_F(TimeScale, FirstSlowMotionValueComesFromTheCurveCurrentBeforeTheRequest) {
    m_manager.m_slowMotionTimeScaleCurves = {engine::AnimationCurve::Constant(0, 1, 0.3f),
                                             engine::AnimationCurve::Constant(0, 1, 0.5f)};
    TimeScaleManager::SetSlowMotionEnabled(true, 1);
    std::vector<float> scales;
    for (int i = 0; i < 5; ++i) scales.push_back(Step());
    // Curve 0 gave the first value and the scale cannot rise in the first half; from half time curve 1 reads
    // higher, so the slow motion holds at curve 1's lowest key.
    EXPECT_THAT(scales, Pointwise(FloatNear(1e-6f), {0.3f, 0.3f, 0.3f, 0.3f, 0.5f}));
}

TEST_F(TimeScale, SecondInstanceDestroysItself) {
    engine::GameObject& other = Create("Other");
    other.AddComponent<TimeScaleManager>();
    Frames(1);
    EXPECT_EQ(TimeScaleManager::Instance(), &m_manager);
    EXPECT_EQ(other.GetComponent<TimeScaleManager>(), nullptr);
    TimeScaleManager::Pause();
    Frames(2);
    EXPECT_EQ(m_pauses, 1);   // one per-frame step per frame, the surviving instance's
}

}  // namespace
}  // namespace game
