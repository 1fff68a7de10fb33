#pragma once
// A sphere collider; the object's largest scale axis scales its radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void Describe(Fields<SphereCollider>& f);   // m_isTrigger, m_center, m_radius

    float Radius() const { return m_radius; }
    bool SetRadius(float radius);   // > 0
    ColliderKind Kind() const override { return ColliderKind::Sphere; }

private:
    float m_radius = 0.5f;   // metres, > 0
};

}  // namespace engine
