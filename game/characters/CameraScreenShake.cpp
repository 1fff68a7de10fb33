/*
 * Shakes the object it sits on by adding small random moves to its transform. StartShake stores
 * the parameters and clears the counters; Advance then picks a new jolt whenever the step timer
 * runs out, and adds part of the current jolt until the duration is spent.
 */
#include "game/characters/CameraScreenShake.h"

#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

namespace game {

void CameraScreenShake::Describe(engine::Fields<CameraScreenShake>& f) {
    f("m_allowCurrentShakeOverwrite", &CameraScreenShake::m_allowCurrentShakeOverwrite)
     ("m_lerpPositionBack", &CameraScreenShake::m_lerpPositionBack);
}

void CameraScreenShake::Awake() { m_localPosDefault = GetTransform().LocalPosition(); }

void CameraScreenShake::StartShake(const CameraScreenShakeParams& params) {
    if (params.duration <= 0.f) return;
    if (IsShaking() && !m_allowCurrentShakeOverwrite) return;
    m_params = params;
    m_counter = 0;
    m_timeSpent = 0;
    // A zero-length step elapses at the next advance, so the first jolt comes on the next update.
    m_deltaTimer.Start(0.f);
}

void CameraScreenShake::Advance() {
    const float dt = engine::Time::Current().UnscaledDeltaTime();
    engine::Transform& transform = GetTransform();
    if (m_timeSpent < m_params.duration) {
        m_deltaTimer.Update(dt);
        if (m_deltaTimer.Elapsed()) {
            ++m_counter;
            engine::Random& random = engine::Random::Shared();
            // The count was raised just above, so it is at least 1 here: amount 0.6 gives limits
            // of 0.6, 0.3, 0.2.
            const float scale = m_params.amount / static_cast<float>(m_counter);
            m_offset = {random.Range(-1.f, 1.f) * scale, random.Range(-1.f, 1.f) * scale};
            m_deltaTimer.Start(m_params.shakeDeltaTime);
        }
        // Clamped so that a long frame adds at most one whole jolt: at speed 30, 0.02 s gives 0.6
        // and 0.05 s gives 1, not 1.5.
        const float t = engine::Clamp01(m_params.lerpSpeedDuringShake * dt);
        transform.Translate(engine::Vector3(m_offset.x * t, m_offset.y * t, 0.f));
        m_timeSpent += dt;
    } else if (m_lerpPositionBack) {
        transform.SetLocalPosition(engine::Lerp(transform.LocalPosition(), m_localPosDefault,
                                                engine::Clamp01(m_params.lerpSpeedBack * dt)));
    }
}

}  // namespace game
