/*
 * StartTimer stores the handle and starts the countdown; Update advances it until it elapses,
 * stops it, then lets the object go.
 */
#include "game/economy/DestroyTimer.h"

#include "engine/content/Fields.h"
#include "engine/scene/World.h"

namespace game {

void DestroyTimer::Describe(engine::Fields<DestroyTimer>& f) { f("m_duration", &DestroyTimer::m_duration); }

void DestroyTimer::StartTimer(ObjectHandle handle) {
    m_handle = std::move(handle);
    // A negative m_duration counts as 0.
    m_timer.Start(std::max(m_duration, 0.f));
}

void DestroyTimer::Update() {
    m_timer.UpdateUnscaled();
    if (!m_timer.Elapsed()) return;
    m_timer.Stop();
    if (m_handle.IsValid()) {
        m_handle.Free();
    } else {
        GetWorld().Destroy(GetGameObject());
    }
}

}  // namespace game
