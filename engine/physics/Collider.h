#pragma once
// Base of the collider components. A collider without a Rigidbody on its object or above it is static level
// geometry (moved kinematically once its transform moves); under a Rigidbody it moves with that body. A trigger
// collider never pushes anything and reports OnTriggerEnter/Stay/Exit instead of collisions.
//
// Designer values are applied when the collider is enabled; change them at run time through the setters, which
// rebuild the shape. Bad values (non-finite, zero or negative sizes) are refused with an error naming the object.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    const Vector3& Center() const { return m_center; }   // offset in the object's local space, metres
    bool SetCenter(const Vector3& center);

    // The enabled Rigidbody this collider moves with (on its object or the nearest above), or null.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider takes part in the simulation (enabled, active, a valid shape, a physics system).
    bool IsSimulated() const { return m_record != nullptr; }
    // World-space box around the collider as the simulation sees it; empty at the object's position when it is
    // not simulated.
    Bounds WorldBounds() const;

    virtual ColliderKind Kind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Tells the physics system that the shape's values changed.
    void ShapeChanged();
    bool RefuseValue(const char* what) const;   // logs the error; always false

    bool m_isTrigger = false;   // reports contacts instead of colliding
    Vector3 m_center;           // metres, object space

private:
    friend class PhysicsSystem;
    friend class PhysicsWorld;
    PhysicsSystem* m_system = nullptr;
    ColliderRecord* m_record = nullptr;   // owned by the physics system while simulated
};

}  // namespace engine
