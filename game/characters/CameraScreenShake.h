#pragma once
// Short camera jolts: each step of a shake picks a random offset that shrinks as 1, 1/2, 1/3, … of the amount,
// and the rig eases toward it on unscaled time, so a shake plays the same while the game is paused.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/shared/CameraScreenShakeParams.h"

namespace game {

class CameraScreenShake final : public engine::Component {
public:
    static void Describe(engine::Fields<CameraScreenShake>& f);
    bool m_allowCurrentShakeOverwrite = false;   // a new shake may replace a running one
    bool m_lerpPositionBack = false;             // after a shake, ease the local position back to its start

    // Ignored for a non-positive duration, and while a shake runs unless overwriting is allowed.
    void StartShake(const CameraScreenShakeParams& params);
    bool IsShaking() const { return m_timeSpent < m_params.duration; }
    int StepCount() const { return m_counter; }
    engine::Vector2 CurrentOffset() const { return m_offset; }

    // Advanced by its owner (the camera rig) after the rig has moved, once per frame.
    void Advance();

    void Awake() override;

private:
    int m_counter = 0;
    float m_timeSpent = 0;
    Timer m_deltaTimer;
    engine::Vector2 m_offset {0.f, 0.f};
    CameraScreenShakeParams m_params {0.f};
    engine::Vector3 m_localPosDefault {0.f};
};

}  // namespace game
