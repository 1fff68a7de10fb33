/*
 * Drives Time by hand, without an engine, to check how many physics steps frames produce, how the
 * clocks differ at time scale 0, and when focus notices are raised.
 */
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct StepCase {
    const char* name;
    float frameDelta;
    float fixedStep;
    float timeScale;
    int frames;
    int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowAccumulatedGameTime) {
    const StepCase& c = GetParam();
    Time time;
    time.SetTimeScale(c.timeScale);
    time.SetFixedDeltaTime(c.fixedStep);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
        time.BeginFrame(c.frameDelta);
        // The count is read once per frame, because each BeginFixedStep lowers the accumulator it
        // is computed from.
        for (int due = time.FixedStepsDue(); due > 0; --due) {
            time.BeginFixedStep();
            ++steps;
            EXPECT_FLOAT_EQ(time.DeltaTime(), c.fixedStep);   // inside a step, the step length
            time.EndFixedStep();
        }
    }
    EXPECT_EQ(steps, c.expectedSteps);
}

// Sixty frames of 1/60 s make one game second, or 50 steps of 0.02 s; at half speed that takes 120
// frames. The 2 s hitch is capped to 1/3 s, which holds 16 whole steps.
INSTANTIATE_TEST_SUITE_P(Time, FixedSteps, ::testing::Values(
    StepCase{"sixty_fps_fifty_hz", 1.f / 60, 0.02f, 1, 60, 50},
    StepCase{"paused_runs_no_steps", 1.f / 60, 0.02f, 0, 60, 0},
    StepCase{"half_speed_halves_steps", 1.f / 60, 0.02f, 0.5f, 120, 50},
    StepCase{"hitch_is_capped", 2.f, 0.02f, 1, 1, 16}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Time, ClocksAndNotices) {
    Time time;
    double fake = 100;
    // Real time starts at the fake clock's 100, so moving it to 103 later reads as 3 seconds.
    time.SetRealClock([&] { return fake; });
    time.SetTimeScale(0);
    time.BeginFrame(0.5f);
    EXPECT_EQ(time.DeltaTime(), 0.f);
    EXPECT_EQ(time.UnscaledDeltaTime(), 0.5f);
    EXPECT_EQ(time.GameTime(), 0.0);
    EXPECT_EQ(time.UnscaledTime(), 0.5);
    fake = 103;
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 3.0);

    int focusChanges = 0;
    auto s = time.OnFocusChanged.Subscribe([&](bool) { ++focusChanges; });
    time.NotifyFocus(false);
    time.NotifyFocus(false);
    time.NotifyFocus(true);
    // Focus starts as true, so the repeated false raises nothing.
    EXPECT_EQ(focusChanges, 2);
}

}  // namespace
}  // namespace engine
