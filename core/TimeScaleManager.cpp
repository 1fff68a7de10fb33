/*
 * Decides once per frame what the global time scale is. The static calls record pause counts and
 * slow-motion requests in one process-wide Statics object; Pause and Unpause can also set the
 * scale at once. Update of the registered instance then resolves them in order: a pause or lost
 * focus wins, otherwise the request drives the slow-motion timer, whose progress is looked up in
 * the current curve. Only after that does it derive the physics step and raise the pause events,
 * so both follow the scale finally chosen.
 */
#include "core/TimeScaleManager.h"

#include "engine/content/Fields.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>

namespace game {

struct TimeScaleManager::Statics {
    engine::Ref<TimeScaleManager> m_instance;
    engine::Event<> m_onPause;
    engine::Event<> m_onUnpause;
    int m_refCount = 0;                  // outstanding Pause requests
    bool m_gamePaused = false;
    Timer m_slowMotionTimer;
    float m_fixedDeltaTimeDefault = 0.02f;   // the physics step captured when the instance is created
    bool m_wait = false;                 // hold at the curve's lowest value once it starts to rise
    float m_prevTimeScale = 1;
    int m_curveIndex = 0;
    SlowMotionRequest m_requestedSlowMo = SlowMotionRequest::None;
    int m_requestedCurveIndex = 0;
    float m_lastFrameTimeScale = 1;

    Statics() {
        // Runs once, as S() constructs the object. The callback calls S() itself, so it may run
        // only after this constructor has returned.
        engine::ProcessState::AddReset([] { S().Reset(); });
    }
    // Repeats the initial values above by hand; a new field needs its line here too, or it would
    // carry its value past a reset.
    void Reset() {
        m_instance.Reset();
        m_onPause.Clear();
        m_onUnpause.Clear();
        m_refCount = 0;
        m_gamePaused = false;
        m_slowMotionTimer = Timer();
        m_fixedDeltaTimeDefault = 0.02f;
        m_wait = false;
        m_prevTimeScale = 1;
        m_curveIndex = 0;
        m_requestedSlowMo = SlowMotionRequest::None;
        m_requestedCurveIndex = 0;
        m_lastFrameTimeScale = 1;
    }
};

TimeScaleManager::Statics& TimeScaleManager::S() {
    static Statics statics;
    return statics;
}

namespace {
engine::Time& Clock() { return engine::Time::Current(); }
}  // namespace

void TimeScaleManager::Describe(engine::Fields<TimeScaleManager>& f) {
    f("m_slowMotionTimeScaleCurves", &TimeScaleManager::m_slowMotionTimeScaleCurves)
     ("m_slowMotionDuration", &TimeScaleManager::m_slowMotionDuration)
     ("m_slowMotionSmallerTimeScaleTreshold", &TimeScaleManager::m_slowMotionSmallerTimeScaleTreshold);
}

TimeScaleManager* TimeScaleManager::Instance() { return S().m_instance.Get(); }
engine::Event<>& TimeScaleManager::OnPause() { return S().m_onPause; }
engine::Event<>& TimeScaleManager::OnUnpause() { return S().m_onUnpause; }

// Only the first request stops the clock. Two calls give a count of 2; one Unpause leaves 1 and
// the scale at 0, and the second sets it to 1.
void TimeScaleManager::Pause() {
    Statics& s = S();
    if (s.m_refCount == 0) {
        Clock().SetTimeScale(0);
        s.m_gamePaused = true;
    }
    ++s.m_refCount;
}

void TimeScaleManager::Unpause() {
    Statics& s = S();
    if (s.m_refCount == 0) return;
    if (--s.m_refCount == 0) {
        Clock().SetTimeScale(1);
        s.m_gamePaused = false;
    }
}

bool TimeScaleManager::IsPaused() { return Clock().TimeScale() == 0; }

void TimeScaleManager::SetSlowMotionEnabled(bool on, int curveIndex) {
    assert(!on || (Instance() && curveIndex >= 0 &&
                   curveIndex < static_cast<int>(Instance()->m_slowMotionTimeScaleCurves.size())));
    Statics& s = S();
    s.m_requestedSlowMo = on ? SlowMotionRequest::Enable : SlowMotionRequest::Disable;
    s.m_requestedCurveIndex = curveIndex;
}

bool TimeScaleManager::IsSlowMotionEnabled() { return S().m_requestedSlowMo == SlowMotionRequest::Enable; }

void TimeScaleManager::Awake() {
    Statics& s = S();
    if (s.m_instance && s.m_instance.Get() != this) {
        GetWorld().Destroy(*this);
        return;
    }
    s.m_instance = this;
    s.m_fixedDeltaTimeDefault = Clock().FixedDeltaTime();
}

void TimeScaleManager::Update() {
    Statics& s = S();
    if (s.m_instance.Get() != this) return;   // a second instance, destroyed at the end of this frame
    engine::Time& time = Clock();

    if (s.m_gamePaused || !time.HasFocus()) {
        time.SetTimeScale(0);
        s.m_slowMotionTimer.Stop();
    } else {
        switch (s.m_requestedSlowMo) {
            case SlowMotionRequest::Disable: StopSlowMotion(); break;
            // Repeated each frame while enabled; it has an effect only when the timer is disabled.
            case SlowMotionRequest::Enable: StartSlowMotion(true, s.m_requestedCurveIndex); break;
            case SlowMotionRequest::None: time.SetTimeScale(1); break;
        }
        switch (s.m_slowMotionTimer.State()) {
            case TimerState::Elapsed:
                // A curve that never rose reaches its end still waiting, so the hold starts here.
                if (s.m_wait) {
                    PauseSlowMotion();
                } else {
                    time.SetTimeScale(1);
                    s.m_slowMotionTimer.Stop();
                }
                break;
            case TimerState::Running: {
                const float next = NextTimeScale();
                if (s.m_wait && next > s.m_prevTimeScale) {
                    PauseSlowMotion();   // the curve has started to rise: hold until slow motion is disabled
                } else {
                    time.SetTimeScale(next);
                    s.m_prevTimeScale = time.TimeScale();
                }
                break;
            }
            case TimerState::Disabled:
                if (s.m_requestedSlowMo != SlowMotionRequest::Enable) time.SetTimeScale(1);
                break;
            case TimerState::Paused: break;
        }
        // Advanced last, so the first frame uses progress 0; with a duration of 1 and frames of
        // 0.125 the next ones use 0.125 and 0.25. Unscaled time keeps slow motion from stretching
        // itself.
        s.m_slowMotionTimer.Update(time.UnscaledDeltaTime());
    }

    const float scale = time.TimeScale();
    // Scale 0.5 turns a step of 0.02 into 0.01; at scale 0 the default is kept, as the product
    // would be a zero step.
    time.SetFixedDeltaTime(scale > 0 ? scale * s.m_fixedDeltaTimeDefault : s.m_fixedDeltaTimeDefault);
    // Compared with the previous step, so a Pause and Unpause between two steps raise nothing.
    if (scale == 0 && scale != s.m_lastFrameTimeScale) {
        s.m_onPause();
    } else if (scale != 0 && s.m_lastFrameTimeScale == 0) {
        s.m_onUnpause();
    }
    s.m_lastFrameTimeScale = scale;
}

void TimeScaleManager::StartSlowMotion(bool wait, int curveIndex) {
    Statics& s = S();
    if (s.m_slowMotionTimer.State() != TimerState::Disabled) return;
    s.m_slowMotionTimer.Start(m_slowMotionDuration);
    s.m_wait = wait;
    const float next = NextTimeScale();
    Clock().SetTimeScale(next);
    s.m_prevTimeScale = next;
    // Set last: the first value of a slow motion comes from the curve that was current before it.
    s.m_curveIndex = curveIndex;
}

// Does not jump to 1: a held timer runs on, and the rest of the curve brings the scale back up.
void TimeScaleManager::StopSlowMotion() { S().m_slowMotionTimer.Unpause(); }

void TimeScaleManager::PauseSlowMotion() {
    Statics& s = S();
    s.m_slowMotionTimer.Pause();
    // Otherwise the first rising value after the resume would start the hold again.
    s.m_wait = false;
    float lowest = 1;
    if (const engine::AnimationCurve* curve = CurrentCurve()) {
        for (const engine::Keyframe& key : curve->Keys()) lowest = std::min(lowest, key.value);
    }
    Clock().SetTimeScale(lowest);
}

float TimeScaleManager::NextTimeScale() const {
    const Statics& s = S();
    const engine::AnimationCurve* curve = CurrentCurve();
    if (!curve) return 1;
    const float progress = s.m_slowMotionTimer.Progress();
    const float value = curve->Evaluate(progress);
    // In the first part of a slow motion the time scale can only fall.
    if (progress < m_slowMotionSmallerTimeScaleTreshold) return std::min(Clock().TimeScale(), value);
    return value;
}

const engine::AnimationCurve* TimeScaleManager::CurrentCurve() const {
    const int index = S().m_curveIndex;
    if (index < 0 || index >= static_cast<int>(m_slowMotionTimeScaleCurves.size())) return nullptr;
    return &m_slowMotionTimeScaleCurves[index];
}

}  // namespace game
