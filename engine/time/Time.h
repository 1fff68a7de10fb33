#pragma once
// The engine's clocks. One instance lives in the Engine; Time::Current() reaches the running one.
//
// Game time advances by the scaled frame delta (stops while the time scale is 0); unscaled time by the raw frame
// delta; real time is wall-clock time since start-up and is read from a clock that tests may replace.

#include "engine/time/Event.h"

#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    using RealClock = std::function<double()>;   // seconds since some fixed moment

    Time();
    ~Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    static Time& Current();             // the running engine's clock; asserts that one exists
    static Time* CurrentOrNull();

    // Frame clocks. Inside a physics step DeltaTime() is the step length, as component code expects.
    float DeltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    float UnscaledDeltaTime() const { return m_inFixedStep ? m_fixedUnscaledDeltaTime : m_unscaledDeltaTime; }
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    float FixedUnscaledDeltaTime() const { return m_fixedUnscaledDeltaTime; }
    double GameTime() const { return m_gameTime; }
    double UnscaledTime() const { return m_unscaledTime; }
    double FixedTime() const { return m_fixedTime; }
    double RealtimeSinceStartup() const;
    int64_t FrameCount() const { return m_frameCount; }
    bool InFixedStep() const { return m_inFixedStep; }

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale);
    // The physics step length (scaled); its unscaled length follows as step / time scale.
    void SetFixedDeltaTime(float seconds);
    // Largest number of game seconds one frame may feed into physics steps (avoids a spiral after a hitch).
    float MaximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { m_maximumDeltaTime = seconds; }

    void SetRealClock(RealClock clock);   // tests: an injectable clock; default: steady wall clock

    // Application state notices (window focus, pause to background, quit request).
    bool HasFocus() const { return m_hasFocus; }
    bool IsApplicationPaused() const { return m_applicationPaused; }
    Event<bool> OnFocusChanged;
    Event<bool> OnApplicationPause;
    Event<> OnApplicationQuit;
    void NotifyFocus(bool hasFocus);
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // Driven by the engine's frame loop.
    void BeginFrame(float unscaledDelta);
    int FixedStepsDue();                      // physics steps owed for the time accumulated so far
    void BeginFixedStep();
    void EndFixedStep();

private:
    RealClock m_realClock;
    double m_realStart = 0;
    float m_deltaTime = 0, m_unscaledDeltaTime = 0;
    float m_fixedDeltaTime = 0.02f, m_fixedUnscaledDeltaTime = 0.02f;
    float m_maximumDeltaTime = 1.f / 3.f;
    float m_timeScale = 1;
    double m_gameTime = 0, m_unscaledTime = 0, m_fixedTime = 0;
    double m_fixedAccumulator = 0;
    int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
    bool m_hasFocus = true;
    bool m_applicationPaused = false;
};

}  // namespace engine
