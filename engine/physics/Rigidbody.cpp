/*
 * Keeps a rigid body's settings and turns calls on it into operations on a Bullet body. The
 * pointer m_record decides the path: while it is null, velocities are kept in the members and
 * poses go to the object's transform; once it is set, both are read from and written to the Bullet
 * body. Mass, gravity and kinematic changes are stored first and then handed to the physics
 * system, which is given only this object. A false result means either a refused value, which is
 * logged, or a body of the wrong kind, which is not.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

// Lists the settings only; the system and record pointers and the kept velocities are runtime
// state and stay out.
void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f("m_mass", &Rigidbody::m_mass)("m_drag", &Rigidbody::m_drag)("m_angularDrag", &Rigidbody::m_angularDrag)(
        "m_useGravity", &Rigidbody::m_useGravity)("m_isKinematic", &Rigidbody::m_isKinematic)(
        "m_freezeRotationX", &Rigidbody::m_freezeRotationX)("m_freezeRotationY", &Rigidbody::m_freezeRotationY)(
        "m_freezeRotationZ", &Rigidbody::m_freezeRotationZ);
}

// Values that bypassed the setters are corrected here, before Register hands the body over. The
// negated comparisons also catch NaN, which a plain m_mass <= 0 would let through.
void Rigidbody::OnEnable() {
    if (!(m_mass > 0.f)) {
        Refuse("a mass not above 0; it uses 1 kg");
        m_mass = 1.f;
    }
    // Bad drags become 0 without an error, angular drag included, although its default is 0.05.
    if (!(m_drag >= 0.f)) m_drag = 0.f;
    if (!(m_angularDrag >= 0.f)) m_angularDrag = 0.f;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Register(*this);
}

void Rigidbody::OnDisable() {
    if (m_system) m_system->Unregister(*this);
}

// Returns false so that a setter can log and fail in a single return statement.
bool Rigidbody::Refuse(const char* what) const {
    Log::Error("Rigidbody on '{}' refused {}", GetGameObject().Name(), what);
    return false;
}

// Without a record there is no body to update; the members already hold the new value.
void Rigidbody::Rebuild() {
    if (m_system && m_record) m_system->RigidbodySettingsChanged(*this);
}

bool Rigidbody::SetMass(float kilograms) {
    // The finite check is needed besides the comparison because infinity is above 0.
    if (!std::isfinite(kilograms) || !(kilograms > 0.f)) return Refuse("a mass not above 0");
    m_mass = kilograms;
    Rebuild();
    return true;
}

// Unlike SetMass this only stores the value, with no rebuild.
bool Rigidbody::SetDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0.f) return Refuse("a negative or non-finite drag");
    m_drag = perSecond;
    return true;
}

bool Rigidbody::SetAngularDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0.f) return Refuse("a negative or non-finite angular drag");
    m_angularDrag = perSecond;
    return true;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == m_useGravity) return;
    m_useGravity = useGravity;
    Rebuild();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == m_isKinematic) return;
    m_isKinematic = kinematic;
    Rebuild();
}

bool Rigidbody::IsRotationFrozen(int axis) const {
    switch (axis) {
    case 0: return m_freezeRotationX;
    case 1: return m_freezeRotationY;
    case 2: return m_freezeRotationZ;
    default: return false;
    }
}

// Applied straight to the live body, without a rebuild. The angular factor only scales later
// changes, so spin already present on a frozen axis must be cleared too: freezing Y turns (1, 2,
// 3) into (1, 0, 3).
void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    m_freezeRotationX = x;
    m_freezeRotationY = y;
    m_freezeRotationZ = z;
    if (!m_record) return;
    btRigidBody& body = *m_record->body;
    body.setAngularFactor(btVector3(x ? 0.f : 1.f, y ? 0.f : 1.f, z ? 0.f : 1.f));
    const btVector3 w = body.getAngularVelocity();
    body.setAngularVelocity(btVector3(x ? 0.f : w.x(), y ? 0.f : w.y(), z ? 0.f : w.z()));
}

Vector3 Rigidbody::Velocity() const { return m_record ? FromBullet(m_record->body->getLinearVelocity()) : m_velocity; }

bool Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!IsFinite(velocity)) return Refuse("a non-finite velocity");
    // No kind is checked here, so a kinematic body also accepts a velocity while it is not
    // simulated.
    if (!m_record) {
        m_velocity = velocity;
        return true;
    }
    if (m_record->kind != BodyKind::Dynamic) return false;
    m_record->body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not wake a body when its velocity is set. A zero velocity leaves a sleeper
    // asleep.
    if (velocity != Vectors::Zero) m_record->body->activate(true);
    return true;
}

Vector3 Rigidbody::AngularVelocity() const {
    return m_record ? FromBullet(m_record->body->getAngularVelocity()) : m_angularVelocity;
}

bool Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!IsFinite(angularVelocity)) return Refuse("a non-finite angular velocity");
    if (!m_record) {
        m_angularVelocity = angularVelocity;
        return true;
    }
    if (m_record->kind != BodyKind::Dynamic) return false;
    btRigidBody& body = *m_record->body;
    // setAngularVelocity ignores the angular factor, so it is multiplied in here to keep frozen
    // axes still.
    body.setAngularVelocity(ToBullet(angularVelocity) * body.getAngularFactor());
    if (angularVelocity != Vectors::Zero) body.activate(true);
    return true;
}

bool Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!IsFinite(force)) return Refuse("a non-finite force");
    // Nothing is kept for later, unlike SetVelocity: a push on a body that is not simulated is
    // lost.
    if (!m_record || m_record->kind != BodyKind::Dynamic) return false;
    btRigidBody& body = *m_record->body;
    const btVector3 f = ToBullet(force);
    // For a push of 10 on 2 kg and a 0.02 s step, Force adds 10 / 2 × 0.02 = 0.1 m/s, Acceleration
    // 0.2, Impulse 5 and VelocityChange 10. Acceleration multiplies by the mass that Bullet later
    // divides out.
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * m_mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
    // Wakes the body even for a zero force; a sleeping body would not respond to the push.
    body.activate(true);
    return true;
}

bool Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!IsFinite(torque)) return Refuse("a non-finite torque");
    if (!m_record || m_record->kind != BodyKind::Dynamic) return false;
    btRigidBody& body = *m_record->body;
    const btVector3 t = ToBullet(torque);
    // Acceleration and velocity change ignore the body's inertia, as their linear counterparts ignore its mass.
    switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    // Inverting the inverse tensor gives the world inertia, which cancels when Bullet turns torque
    // into angular acceleration.
    case ForceMode::Acceleration: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
    return true;
}

Vector3 Rigidbody::Position() const {
    return m_record ? FromBullet(m_record->body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return m_record ? FromBullet(m_record->body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool Rigidbody::SetPosition(const Vector3& position) {
    if (!IsFinite(position)) return Refuse("a non-finite position");
    if (!m_record) {
        GetTransform().SetPosition(position);
        return true;
    }
    // The current rotation is passed along so that only the position changes. m_system is used
    // unchecked, so it must be set whenever m_record is.
    m_system->Teleport(*this, position, Rotation());
    return true;
}

bool Rigidbody::SetRotation(const Quaternion& rotation) {
    // A quaternion shorter than about 1e-6 has no usable direction to normalize, so it is refused
    // as well.
    if (!IsFinite(rotation) || glm::dot(rotation, rotation) < 1e-12f) return Refuse("a non-finite rotation");
    if (!m_record) {
        GetTransform().SetRotation(rotation);
        return true;
    }
    m_system->Teleport(*this, Position(), glm::normalize(rotation));
    return true;
}

bool Rigidbody::MovePosition(const Vector3& position) {
    if (!IsFinite(position)) return Refuse("a non-finite position");
    if (!m_record || m_record->kind != BodyKind::Kinematic) return SetPosition(position);
    // Bullet turns the jump from the last pose into the velocity the body pushes with during the step.
    btTransform pose = m_record->body->getWorldTransform();
    // Only the origin is replaced, so a MoveRotation made before the same step survives.
    // Position() returns the target at once, while the object's transform is not touched here.
    pose.setOrigin(ToBullet(position));
    m_record->body->setWorldTransform(pose);
    // A kinematic body that stood still may be asleep, and Bullet ignores activate() on kinematic
    // bodies unless it is forced.
    m_record->body->activate(true);
    m_record->moveRequested = true;
    return true;
}

bool Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!IsFinite(rotation) || glm::dot(rotation, rotation) < 1e-12f) return Refuse("a non-finite rotation");
    // Dynamic and unsimulated bodies turn at once through SetRotation instead.
    if (!m_record || m_record->kind != BodyKind::Kinematic) return SetRotation(rotation);
    btTransform pose = m_record->body->getWorldTransform();
    pose.setRotation(ToBullet(glm::normalize(rotation)));
    m_record->body->setWorldTransform(pose);
    m_record->body->activate(true);
    m_record->moveRequested = true;
    return true;
}

// False for a kinematic body even when it is at rest, and for one that is not simulated.
bool Rigidbody::IsSleeping() const {
    return m_record && m_record->kind == BodyKind::Dynamic && m_record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!m_record || m_record->kind != BodyKind::Dynamic) return;
    btRigidBody& body = *m_record->body;
    // Velocities are cleared so that the body does not resume its old motion when it is woken.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

// Does nothing for a kinematic body; MovePosition and MoveRotation wake those themselves.
void Rigidbody::WakeUp() {
    if (m_record && m_record->kind == BodyKind::Dynamic) m_record->body->activate(true);
}

}  // namespace engine
