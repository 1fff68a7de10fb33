/*
 * Counts time toward a duration in one of two ways: by adding up steps, or by reading the wall
 * clock against the moment of Start. Both move only a running timer and switch it to elapsed once
 * it is past its duration, so the caller has to keep updating it.
 */
#include "core/Timer.h"

#include "core/Realtime.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>

namespace game {

void Timer::Start(float duration, bool realTime) {
    assert(duration >= 0 && "a timer's duration is never negative");
    m_duration = duration;
    m_realTime = realTime;
    m_state = TimerState::Running;
    m_timer = 0;
    m_realTimeStarted = realTime ? RealtimeSinceStartup() : 0;
}

void Timer::Pause() {
    // An elapsed timer can be paused too; Unpause makes it running again, and the next update
    // elapses it anew.
    if (m_state == TimerState::Running || m_state == TimerState::Elapsed) m_state = TimerState::Paused;
}

void Timer::Unpause() {
    if (m_state == TimerState::Paused) m_state = TimerState::Running;
}

void Timer::Advance(float delta) {
    assert(!m_realTime && "a real-time timer is advanced with UpdateRealTime");
    if (m_state != TimerState::Running) return;
    m_timer += delta;
    // Strict: a timer whose time spent equals its duration is still running, and one of duration 0 needs a
    // positive step.
    if (m_timer > m_duration) m_state = TimerState::Elapsed;
}

void Timer::Update() { Advance(engine::Time::Current().DeltaTime()); }
void Timer::UpdateUnscaled() { Advance(engine::Time::Current().UnscaledDeltaTime()); }
void Timer::Update(float deltaTime) { Advance(deltaTime); }
void Timer::FixedUpdate() { Advance(engine::Time::Current().FixedDeltaTime()); }
void Timer::FixedUpdateUnscaled() { Advance(engine::Time::Current().FixedUnscaledDeltaTime()); }

void Timer::UpdateRealTime() {
    if (m_state != TimerState::Running) return;
    // Recomputed from the start rather than summed, so calling this rarely loses no time.
    m_timer = static_cast<float>(RealtimeSinceStartup() - m_realTimeStarted);
    if (m_timer > m_duration) m_state = TimerState::Elapsed;
}

float Timer::TimeLeft() const { return std::max(m_duration - m_timer, 0.f); }

float Timer::Progress() const {
    // Tested first to avoid dividing by zero; a disabled timer also counts as complete.
    if (m_state == TimerState::Disabled || m_duration == 0) return 1;
    return std::clamp(m_timer / m_duration, 0.f, 1.f);
}

}  // namespace game
