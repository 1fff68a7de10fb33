/*
 * Names the capsule's fields for the content system and passes each accepted change on to the
 * physics system.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/Fields.h"

#include <cmath>

namespace engine {

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f("m_isTrigger", &CapsuleCollider::m_isTrigger)("m_center", &CapsuleCollider::m_center)(
        "m_radius", &CapsuleCollider::m_radius)("m_height", &CapsuleCollider::m_height)(
        "m_direction", &CapsuleCollider::m_direction);
}

bool CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || !(radius > 0.f)) return RefuseValue("a capsule radius not above 0");
    m_radius = radius;
    ShapeChanged();
    return true;
}

// Height is not compared with the radius: 0.8 with radius 0.5 is accepted and gives a sphere.
bool CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || !(height > 0.f)) return RefuseValue("a capsule height not above 0");
    m_height = height;
    ShapeChanged();
    return true;
}

// Setting the current direction again still reports a shape change.
void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    m_direction = direction;
    ShapeChanged();
}

}  // namespace engine
