/*
 * Checks a countdown by driving it through chosen steps and clocks and comparing its state, time
 * spent, progress and time left. Two tables of cases carry the arithmetic, one for explicit steps
 * and one for the engine's frame and physics clocks, while single tests cover stopping, pausing,
 * extending and restarting. The real-time tests replace the engine's clock with a number they set
 * themselves, so nothing waits for time to pass.
 */
#include "core/Timer.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct TimerCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    float duration;
    std::vector<float> steps;
    TimerState expected;
    float timeSpent;
    float progress;
    float timeLeft;
};

class TimerAdvance : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerAdvance, EndsInExpectedState) {
    const TimerCase& c = GetParam();
    Timer timer;
    timer.Start(c.duration);
    for (float step : c.steps) timer.Update(step);
    EXPECT_EQ(timer.State(), c.expected);
    EXPECT_FLOAT_EQ(timer.TimeSpent(), c.timeSpent);
    EXPECT_FLOAT_EQ(timer.Progress(), c.progress);
    EXPECT_FLOAT_EQ(timer.TimeLeft(), c.timeLeft);
}

// The steps that land on the duration are binary fractions: 0.5 + 0.5 is 1 without rounding, which
// is not greater than 1, so that timer still runs.
INSTANTIATE_TEST_SUITE_P(Timer, TimerAdvance, ::testing::Values(
    TimerCase{"zero_duration_needs_positive_step", 0.f, {0.f}, TimerState::Running, 0.f, 1.f, 0.f},
    TimerCase{"zero_duration_elapses_at_first_positive_step", 0.f, {0.001f}, TimerState::Elapsed, 0.001f, 1.f, 0.f},
    TimerCase{"exact_duration_still_running", 1.f, {0.5f, 0.5f}, TimerState::Running, 1.f, 1.f, 0.f},
    TimerCase{"exact_duration_elapses_at_next_advance", 1.f, {0.5f, 0.5f, 0.25f}, TimerState::Elapsed, 1.25f, 1.f, 0.f},
    TimerCase{"past_duration_elapses", 1.f, {0.5f, 0.75f}, TimerState::Elapsed, 1.25f, 1.f, 0.f},
    TimerCase{"elapsed_timer_stops_counting", 1.f, {2.f, 3.f}, TimerState::Elapsed, 2.f, 1.f, 0.f},
    TimerCase{"partway", 2.f, {0.25f, 0.25f}, TimerState::Running, 0.5f, 0.25f, 1.5f}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Timer, NewAndStoppedTimersReadAsComplete) {
    Timer timer;
    EXPECT_EQ(timer.State(), TimerState::Disabled);
    EXPECT_FLOAT_EQ(timer.Progress(), 1.f);
    timer.Update(5.f);   // not running: nothing happens
    EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.f);

    timer.Start(4.f);
    timer.Update(1.f);
    timer.Stop();
    EXPECT_EQ(timer.State(), TimerState::Disabled);
    EXPECT_FLOAT_EQ(timer.Progress(), 1.f);
    // Stop changes only the state, so 4 - 1 = 3 seconds are still left although Progress already
    // reads 1.
    EXPECT_FLOAT_EQ(timer.TimeLeft(), 3.f);
}

TEST(Timer, PausedTimerHoldsAndAnElapsedOneElapsesAgainAfterUnpause) {
    Timer timer;
    timer.Pause();
    EXPECT_EQ(timer.State(), TimerState::Disabled);   // only running or elapsed timers pause
    timer.Start(1.f);
    timer.Pause();
    timer.Update(5.f);
    EXPECT_EQ(timer.State(), TimerState::Paused);
    EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.f);
    timer.Unpause();
    timer.Update(1.5f);
    ASSERT_TRUE(timer.Elapsed());

    timer.Pause();
    EXPECT_EQ(timer.State(), TimerState::Paused);
    timer.Unpause();
    EXPECT_EQ(timer.State(), TimerState::Running);
    // The 1.5 s spent outlast the pause and already exceed the duration of 1, so even a step of
    // zero elapses the timer again.
    timer.Update(0.f);
    EXPECT_TRUE(timer.Elapsed());
}

TEST(Timer, AddTimeExtendsWithoutChangingTheState) {
    Timer timer;
    timer.Start(1.f);
    timer.Update(1.5f);
    timer.AddTime(1.f);
    EXPECT_TRUE(timer.Elapsed());   // stays elapsed until restarted or stopped
    // The duration is now 2 s with 1.5 s spent: 0.5 s left, and 1.5 / 2 = 0.75.
    EXPECT_FLOAT_EQ(timer.TimeLeft(), 0.5f);
    EXPECT_FLOAT_EQ(timer.Progress(), 0.75f);

    timer.Start(1.f);   // restart from 0
    EXPECT_EQ(timer.State(), TimerState::Running);
    EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.f);
    timer.AddTime(0.5f);
    // Past the original 1 s but short of the extended 1.5 s.
    timer.Update(1.25f);
    EXPECT_EQ(timer.State(), TimerState::Running);
}

// The engine's clocks, read by the advancing calls: 0.125 s frames at the given time scale, a 0.0125 s step.
struct ClockCase {
    const char* name;
    float timeScale;
    void (Timer::*advance)();
    float expected;
};

// TestWorld is already a fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class TimerClocks : public engine::TestWorld, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TimerClocks, AddTheChosenDelta) {
    const ClockCase& c = GetParam();
    GetTime().SetTimeScale(c.timeScale);
    GetTime().SetFixedDeltaTime(0.0125f);
    GetEngine().Frame(0.125f);
    Timer timer;
    timer.Start(10.f);
    (timer.*c.advance)();
    EXPECT_FLOAT_EQ(timer.TimeSpent(), c.expected);
}

// Update is overloaded, so a cast picks the form without arguments. At scale 0.5 the frame gives
// 0.125 * 0.5 = 0.0625 s and the unscaled physics step 0.0125 / 0.5 = 0.025 s.
INSTANTIATE_TEST_SUITE_P(Timer, TimerClocks, ::testing::Values(
    ClockCase{"game_time_is_scaled", 0.5f, static_cast<void (Timer::*)()>(&Timer::Update), 0.0625f},
    ClockCase{"game_time_stands_while_paused", 0.f, static_cast<void (Timer::*)()>(&Timer::Update), 0.f},
    ClockCase{"unscaled_ignores_the_scale", 0.5f, &Timer::UpdateUnscaled, 0.125f},
    ClockCase{"unscaled_runs_while_paused", 0.f, &Timer::UpdateUnscaled, 0.125f},
    ClockCase{"physics_step", 0.5f, &Timer::FixedUpdate, 0.0125f},
    ClockCase{"unscaled_physics_step", 0.5f, &Timer::FixedUpdateUnscaled, 0.025f}),
    [](const auto& i) { return std::string(i.param.name); });

class TimerRealTime : public engine::TestWorld {
protected:
    // m_now has its value before this body runs, so the clock reads 100 from the first call.
    TimerRealTime() { GetTime().SetRealClock([this] { return m_now; }); }
    double m_now = 100;
};

TEST_F(TimerRealTime, CountsWallClockFromTheStartWhateverTheTimeScale) {
    Timer timer;
    // Starting at 102 rather than 100 shows that time counts from Start: 102.5 must give 0.5, not
    // 2.5.
    m_now = 102;
    timer.Start(1.f, true);
    GetTime().SetTimeScale(0);
    m_now = 102.5;
    timer.UpdateRealTime();
    EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.5f);
    m_now = 103;
    timer.UpdateRealTime();
    EXPECT_EQ(timer.State(), TimerState::Running);   // exactly the duration
    m_now = 103.25;
    timer.UpdateRealTime();
    EXPECT_TRUE(timer.Elapsed());
}

TEST_F(TimerRealTime, FrameClocksAreNotForRealTimeTimers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Timer timer;
    timer.Start(1.f, true);
    // Without debug checks (NDEBUG) this macro just runs the statement and expects no death.
    EXPECT_DEBUG_DEATH(timer.Update(0.1f), "real-time timer");
}

}  // namespace
}  // namespace game
