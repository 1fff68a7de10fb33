#pragma once
// A rigid body: makes its object (and the colliders on it and below it, down to the next Rigidbody) move under
// forces, gravity and contacts. A kinematic body is moved by code (MovePosition/MoveRotation or its transform)
// and pushes dynamic bodies without being pushed back.
//
// The body's centre of mass is its object's origin. Values set while the object is inactive are kept and apply
// when it becomes active; deactivation stops the body (velocities return to zero).

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {

class PhysicsSystem;
class PhysicsWorld;
struct BodyRecord;

enum class ForceMode : int32_t {
    Force = 0,            // newtons, spread over the next step (mass matters)
    Acceleration = 1,     // m/s², spread over the next step (mass ignored)
    Impulse = 2,          // N·s, at once (mass matters)
    VelocityChange = 3,   // m/s, at once (mass ignored)
};

template <> struct EnumNames<ForceMode> {
    static constexpr std::pair<ForceMode, std::string_view> values[] = {{ForceMode::Force, "Force"},
                                                                         {ForceMode::Acceleration, "Acceleration"},
                                                                         {ForceMode::Impulse, "Impulse"},
                                                                         {ForceMode::VelocityChange, "VelocityChange"}};
};

class Rigidbody final : public Component {
public:
    static void Describe(Fields<Rigidbody>& f);

    float Mass() const { return m_mass; }
    bool SetMass(float kilograms);   // finite and > 0
    float Drag() const { return m_drag; }
    bool SetDrag(float perSecond);   // finite and >= 0
    float AngularDrag() const { return m_angularDrag; }
    bool SetAngularDrag(float perSecond);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    // Freezing an axis stops rotation about that world axis.
    bool IsRotationFrozen(int axis) const;   // 0 = X, 1 = Y, 2 = Z
    void SetFreezeRotation(bool x, bool y, bool z);

    Vector3 Velocity() const;   // m/s
    bool SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;   // radians per second about each world axis
    bool SetAngularVelocity(const Vector3& angularVelocity);
    // Ignored on a kinematic body; wakes a sleeping one. Non-finite values are refused with an error.
    bool AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    bool AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose; equal to the object's transform after each step.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports the body and its object (no velocity comes from the jump).
    bool SetPosition(const Vector3& position);
    bool SetRotation(const Quaternion& rotation);
    // Kinematic bodies travel to the pose during the next step, pushing what is in the way; dynamic ones teleport.
    bool MovePosition(const Vector3& position);
    bool MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class PhysicsWorld;
    bool Refuse(const char* what) const;   // logs the error naming the object; always false
    void Rebuild();                        // the body's settings changed

    float m_mass = 1.f;            // kg, > 0
    float m_drag = 0.f;            // 1/s: velocity loses drag × step of itself each step
    float m_angularDrag = 0.05f;   // 1/s, the same for rotation
    bool m_useGravity = true;
    bool m_isKinematic = false;    // moved by code, not by forces
    bool m_freezeRotationX = false;
    bool m_freezeRotationY = false;
    bool m_freezeRotationZ = false;

    PhysicsSystem* m_system = nullptr;
    BodyRecord* m_record = nullptr;   // owned by the physics system while simulated
    Vector3 m_velocity;               // kept while not simulated
    Vector3 m_angularVelocity;
};

}  // namespace engine
