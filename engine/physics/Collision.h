#pragma once
// What a collision callback receives. Both records are built for the duration of one callback: keep the values
// you need, never the pointers or the span.

#include "engine/math/Math.h"

#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;        // world position, halfway between the two surfaces
    Vector3 normal;       // unit, pointing from the other collider towards this one
    float separation = 0;   // metres; negative while the two overlap
};

struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's rigid body, or null for static geometry
    GameObject* gameObject = nullptr;   // the other collider's object
    Collider* thisCollider = nullptr;   // the collider of the receiving object that touches it
    std::span<const ContactPoint> contacts;   // empty in an exit
    Vector3 relativeVelocity;   // other body's velocity minus this body's, m/s, before the step resolved the contact
    Vector3 impulse;            // total impulse the step applied to this side, N·s
};

}  // namespace engine
