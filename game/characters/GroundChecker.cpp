#include "game/characters/GroundChecker.h"

#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Tags.h"

namespace game {

void GroundChecker::Describe(engine::Fields<GroundChecker>& f) {
    f("m_useGroundChecker", &GroundChecker::m_useGroundChecker);
}

void GroundChecker::Awake() { m_groundLayer = engine::Layers::NameToLayer("Ground"); }

// A disabled checker gets no exits for the contacts it counted, so it starts from nothing when enabled again.
void GroundChecker::OnDisable() { m_groundCollisionCount = 0; }

void GroundChecker::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Count(*collision.gameObject, 1);
}

void GroundChecker::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject) Count(*collision.gameObject, -1);
}

void GroundChecker::OnTriggerEnter(engine::Collider& other) { Count(other.GetGameObject(), 1); }
void GroundChecker::OnTriggerExit(engine::Collider& other) { Count(other.GetGameObject(), -1); }

void GroundChecker::Count(const engine::GameObject& other, int delta) {
    if (!m_useGroundChecker || !IsActiveAndEnabled() || m_groundLayer < 0 || other.Layer() != m_groundLayer) return;
    m_groundCollisionCount += delta;
    // An exit whose enter came before this checker was counting must not leave the count below zero.
    if (m_groundCollisionCount < 0) m_groundCollisionCount = 0;
}

}  // namespace game
