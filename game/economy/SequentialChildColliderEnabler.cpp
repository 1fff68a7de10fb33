/*
 * Start builds m_working, switches all its colliders off and the first one on; Update then moves
 * m_index forward whenever the current collider is gone and the delay has passed. The index never
 * goes back, and the timer stops once no later entry is left.
 */
#include "game/economy/SequentialChildColliderEnabler.h"

#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"

namespace game {

void SequentialChildColliderEnabler::Describe(engine::Fields<SequentialChildColliderEnabler>& f) {
    f("m_delay", &SequentialChildColliderEnabler::m_delay)("m_colliders", &SequentialChildColliderEnabler::m_colliders);
}

engine::Collider* SequentialChildColliderEnabler::Current() const {
    return m_index < static_cast<int>(m_working.size()) ? m_working[m_index].Get() : nullptr;
}

void SequentialChildColliderEnabler::Start() {
    if (m_colliders.empty()) {
        std::vector<engine::Collider*> found;
        GetGameObject().GetComponentsInChildren(found, true);
        for (engine::Collider* collider : found) m_working.emplace_back(collider);
    } else {
        for (const engine::Ref<engine::Collider>& entry : m_colliders) {
            // Empty entries are dropped here because the loop below calls through each reference
            // without a check.
            if (entry) m_working.push_back(entry);
        }
    }
    for (const engine::Ref<engine::Collider>& entry : m_working) entry->SetEnabled(false);
    m_index = 0;
    if (m_working.empty()) return;
    m_working[0]->SetEnabled(true);
    m_timer.Start(m_delay);
}

void SequentialChildColliderEnabler::Update() {
    m_timer.Update();
    if (!m_timer.Elapsed() || Current()) return;
    // Colliders that vanished before their turn are skipped in the same frame, without a delay of
    // their own.
    while (++m_index < static_cast<int>(m_working.size())) {
        if (engine::Collider* next = m_working[m_index].Get()) {
            next->SetEnabled(true);
            m_timer.Start(m_delay);
            return;
        }
    }
    m_timer.Stop();
}

}  // namespace game
