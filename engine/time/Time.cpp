/*
 * Advances the game, unscaled and fixed clocks and raises application notices. Each frame calls
 * BeginFrame, then FixedStepsDue, then one BeginFixedStep and EndFixedStep pair per step owed; the
 * accumulator carries the remainder into the next frame.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace engine {
namespace {
Time* s_current = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Time::Time() : m_realClock(SteadySeconds), m_realStart(SteadySeconds()) { s_current = this; }

Time::~Time() {
    // A newer instance may have taken over as current; destroying an older one must leave it in
    // place.
    if (s_current == this) s_current = nullptr;
}

Time& Time::Current() {
    assert(s_current && "no engine is running");
    return *s_current;
}

Time* Time::CurrentOrNull() { return s_current; }

double Time::RealtimeSinceStartup() const { return m_realClock() - m_realStart; }

void Time::SetRealClock(RealClock clock) {
    m_realClock = std::move(clock);
    // Restarts real time at zero, since the new clock may count from another moment.
    m_realStart = m_realClock();
}

void Time::SetTimeScale(float scale) {
    m_timeScale = std::max(0.f, scale);
    // Recomputes the unscaled step length, which depends on the scale.
    SetFixedDeltaTime(m_fixedDeltaTime);
}

void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step above zero, without which the loop in FixedStepsDue would not end.
    m_fixedDeltaTime = std::max(seconds, 0.0001f);
    // A 0.02 s step at scale 0.5 lasts 0.04 unscaled seconds; at scale 0 the plain step length
    // avoids a division by zero.
    m_fixedUnscaledDeltaTime = m_timeScale > 0 ? m_fixedDeltaTime / m_timeScale : m_fixedDeltaTime;
}

void Time::NotifyFocus(bool hasFocus) {
    if (hasFocus == m_hasFocus) return;
    m_hasFocus = hasFocus;
    OnFocusChanged(hasFocus);
}

void Time::NotifyApplicationPause(bool paused) {
    if (paused == m_applicationPaused) return;
    m_applicationPaused = paused;
    OnApplicationPause(paused);
}

void Time::NotifyApplicationQuit() { OnApplicationQuit(); }

void Time::BeginFrame(float unscaledDelta) {
    ++m_frameCount;
    m_unscaledDeltaTime = std::max(0.f, unscaledDelta);
    // The cap applies before scaling, and only to game time.
    m_deltaTime = std::min(m_unscaledDeltaTime, m_maximumDeltaTime) * m_timeScale;
    m_unscaledTime += m_unscaledDeltaTime;
    m_gameTime += m_deltaTime;
    m_fixedAccumulator += m_deltaTime;
}

int Time::FixedStepsDue() {
    // A tiny tolerance keeps 1/60 s frames over a 0.02 s step from drifting by rounding alone.
    constexpr double kTolerance = 1e-7;
    int steps = 0;
    // Counts on a copy; BeginFixedStep does the real subtraction.
    double acc = m_fixedAccumulator;
    while (acc + kTolerance >= m_fixedDeltaTime) {
        acc -= m_fixedDeltaTime;
        ++steps;
    }
    return steps;
}

void Time::BeginFixedStep() {
    m_inFixedStep = true;
    m_fixedAccumulator -= m_fixedDeltaTime;
    m_fixedTime += m_fixedDeltaTime;
}

void Time::EndFixedStep() { m_inFixedStep = false; }

}  // namespace engine
