/*
 * Hands the engine's physics calls and the physics components' registrations on to one
 * PhysicsWorld, which holds the simulation. A component's m_record is the mark they share: while
 * it is set, registering again does nothing; while it is null, setting changes and teleports of a
 * rigidbody are dropped. Colliders differ, since a shape change on one without a record is taken
 * as a new attempt to register.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/app/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Engine& engine)
    : m_engine(engine), m_world(std::make_unique<PhysicsWorld>(engine.GetWorld())) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::PhysicsStep() { m_world->Step(m_engine.GetTime().FixedDeltaTime()); }

Vector3 PhysicsSystem::Gravity() const { return m_world->Gravity(); }

void PhysicsSystem::SetGravity(const Vector3& gravity) {
    // A gravity that fails IsFinite is ignored without a report, and the previous value stays in
    // force.
    if (IsFinite(gravity)) m_world->SetGravity(gravity);
}

void PhysicsSystem::SyncTransforms() { m_world->SyncTransforms(); }

size_t PhysicsSystem::BodyCount() const { return m_world->BodyCount(); }

bool PhysicsSystem::WantsTriggers(QueryTriggers triggers) const {
    // Only UseGlobal reads the system-wide flag; an explicit Collide includes triggers even while
    // the flag is off.
    return triggers == QueryTriggers::UseGlobal ? m_queriesHitTriggers : triggers == QueryTriggers::Collide;
}

void PhysicsSystem::KeepShapesFor(const GameObject& root) {
    std::vector<Collider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    for (const Collider* collider : colliders) {
        if (!collider->m_record) m_world->KeepShapeFor(*collider);
    }
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.m_record) return;
    collider.m_system = this;
    // Stays null when the world refuses the collider; m_system is set all the same, and
    // ShapeChanged can try again later.
    collider.m_record = m_world->AddCollider(collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    collider.m_system = nullptr;
    if (ColliderRecord* record = collider.m_record) m_world->RemoveCollider(*record);
}

void PhysicsSystem::ShapeChanged(Collider& collider) {
    if (collider.m_record) {
        m_world->ColliderShapeChanged(*collider.m_record);
    } else {
        Register(collider);   // it was refused before: the new values may do
    }
}

void PhysicsSystem::Register(Rigidbody& rigidbody) {
    if (rigidbody.m_record) return;
    rigidbody.m_system = this;
    m_world->AddRigidbody(rigidbody);
}

void PhysicsSystem::Unregister(Rigidbody& rigidbody) {
    rigidbody.m_system = nullptr;
    if (BodyRecord* record = rigidbody.m_record) m_world->RemoveRigidbody(*record);
}

void PhysicsSystem::RigidbodySettingsChanged(Rigidbody& rigidbody) {
    if (rigidbody.m_record) m_world->RigidbodySettingsChanged(*rigidbody.m_record);
}

void PhysicsSystem::Teleport(Rigidbody& rigidbody, const Vector3& position, const Quaternion& rotation) {
    if (rigidbody.m_record) m_world->Teleport(*rigidbody.m_record, position, rotation);
}

}  // namespace engine
