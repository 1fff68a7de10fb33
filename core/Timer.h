#pragma once
// A countdown that its owner advances explicitly, choosing the clock per call: game (scaled) time, unscaled
// time, the physics step, an explicit delta, or wall-clock real time for timers started in real-time mode.
// No registry and no cost while nobody advances it. A new timer is Disabled.
//
//   m_cooldown.Start(2.f);
//   ... each frame: m_cooldown.UpdateUnscaled(); if (m_cooldown.Elapsed()) { Fire(); m_cooldown.Stop(); }

#include <cstdint>

namespace game {

enum class TimerState : int32_t { Disabled = 0, Running = 1, Elapsed = 2, Paused = 3 };

class Timer {
public:
    // Starts over from 0, whatever the state. duration >= 0.
    void Start(float duration, bool realTime = false);
    void Stop() { m_state = TimerState::Disabled; }
    void Pause();     // Running or Elapsed become Paused
    void Unpause();   // Paused becomes Running (an elapsed timer elapses again at its next advance)

    // Advancing: each does nothing unless the timer is Running, and elapses it once the time spent is strictly
    // greater than the duration. The first five are for timers not started in real-time mode.
    void Update();                     // the frame's scaled delta
    void UpdateUnscaled();             // the frame's unscaled delta
    void Update(float deltaTime);
    void FixedUpdate();                // the physics step length
    void FixedUpdateUnscaled();        // the unscaled physics step length
    void UpdateRealTime();             // time spent = real time now − real time at Start

    void AddTime(float duration) { m_duration += duration; }   // in any state

    TimerState State() const { return m_state; }
    bool Elapsed() const { return m_state == TimerState::Elapsed; }
    float Duration() const { return m_duration; }
    float TimeSpent() const { return m_timer; }
    float TimeLeft() const;
    // 1 when Disabled or the duration is 0, else time spent / duration clamped to [0, 1].
    float Progress() const;

private:
    void Advance(float delta);

    TimerState m_state = TimerState::Disabled;
    float m_timer = 0;                 // seconds spent since Start
    float m_duration = 0;
    bool m_realTime = false;
    double m_realTimeStarted = 0;      // real time since start-up at Start, in real-time mode
};

}  // namespace game
