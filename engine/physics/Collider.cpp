/*
 * Ties a collider component to the physics system: it joins on enable, leaves on disable and
 * reports shape changes in between. Queries read the record the system keeps for it.
 */
#include "engine/physics/Collider.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void Collider::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Register(*this);
}

void Collider::OnDisable() {
    if (m_system) m_system->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    // Set before joining again, so that Register sees the new kind.
    m_isTrigger = trigger;
    // A collider changing sides leaves its pairs (with their exits) and joins again as the other kind.
    if (PhysicsSystem* system = m_system) {
        // The local pointer serves both calls, whatever Unregister does to m_system.
        system->Unregister(*this);
        system->Register(*this);
    }
}

bool Collider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) return RefuseValue("a non-finite centre");
    m_center = center;
    ShapeChanged();
    return true;
}

void Collider::ShapeChanged() {
    if (m_system) m_system->ShapeChanged(*this);
}

bool Collider::RefuseValue(const char* what) const {
    Log::Error("Collider on '{}' refused {}", GetGameObject().Name(), what);
    return false;
}

Rigidbody* Collider::AttachedRigidbody() const { return m_record ? m_record->attached : nullptr; }

Bounds Collider::WorldBounds() const {
    if (!m_record || !m_record->body) return Bounds(GetTransform().Position(), Vectors::Zero);
    btVector3 min, max;
    // A collider alone on its body can use the body's box. In a compound that box would span all
    // the children, so the child's own pose is composed instead: a body at x 10 with an unrotated
    // child at offset 2 puts it at 12.
    if (m_record->lone || m_record->childIndex < 0) {
        m_record->body->body->getAabb(min, max);
    } else {
        const btTransform pose = m_record->body->body->getWorldTransform() *
                                 m_record->body->compound->getChildTransform(m_record->childIndex);
        m_record->shape->shape->getAabb(pose, min, max);
    }
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

}  // namespace engine
