/*
 * Lists the sphere's fields by name and guards changes to its radius.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/Fields.h"

#include <cmath>

namespace engine {

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f("m_isTrigger", &SphereCollider::m_isTrigger)("m_center", &SphereCollider::m_center)(
        "m_radius", &SphereCollider::m_radius);
}

bool SphereCollider::SetRadius(float radius) {
    // NaN and infinity fail isfinite; a refused value leaves m_radius as it was.
    if (!std::isfinite(radius) || !(radius > 0.f)) return RefuseValue("a sphere radius not above 0");
    m_radius = radius;
    ShapeChanged();
    return true;
}

}  // namespace engine
