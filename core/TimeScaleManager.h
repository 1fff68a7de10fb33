#pragma once
// The one owner of the engine's global time scale: a counted pause (modal windows, application pause) and a
// curve-driven slow motion. Nearly all state is process-wide and survives scene changes; the component placed
// by the designer holds the curves and runs the per-frame step. A second instance destroys itself.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/time/Event.h"

#include <cstdint>
#include <vector>

namespace game {

enum class SlowMotionRequest : int32_t { None = 0, Enable = 1, Disable = 2 };

class TimeScaleManager final : public engine::Component {
public:
    static void Describe(engine::Fields<TimeScaleManager>& f);
    std::vector<engine::AnimationCurve> m_slowMotionTimeScaleCurves;   // progress 0..1 → time scale
    float m_slowMotionDuration = 1;                                    // seconds of unscaled time
    float m_slowMotionSmallerTimeScaleTreshold = 0.5f;                 // progress below which the scale only falls

    static TimeScaleManager* Instance();
    // Raised from the per-frame step when the time scale becomes 0, and when it leaves 0.
    static engine::Event<>& OnPause();
    static engine::Event<>& OnUnpause();

    // Counted: the game runs again only when every Pause has had its Unpause; extra Unpauses are ignored.
    static void Pause();
    static void Unpause();
    static bool IsPaused();   // the engine's time scale is exactly 0

    // Takes effect in the next per-frame step. curveIndex names one of the instance's curves when on.
    static void SetSlowMotionEnabled(bool on, int curveIndex);
    static bool IsSlowMotionEnabled();

    void Awake() override;
    void Update() override;

private:
    struct Statics;
    static Statics& S();

    void StartSlowMotion(bool wait, int curveIndex);
    void StopSlowMotion();
    void PauseSlowMotion();
    float NextTimeScale() const;
    const engine::AnimationCurve* CurrentCurve() const;
};

}  // namespace game
