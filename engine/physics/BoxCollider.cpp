/*
 * Names the box's fields for the content system and guards changes to its size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/Fields.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f("m_isTrigger", &BoxCollider::m_isTrigger)("m_center", &BoxCollider::m_center)("m_size", &BoxCollider::m_size);
}

bool BoxCollider::SetSize(const Vector3& size) {
    // A refused size leaves both the stored value and the simulated shape as they were.
    if (!IsFinite(size) || !(size.x > 0.f && size.y > 0.f && size.z > 0.f)) {
        return RefuseValue("a box size not above 0");
    }
    m_size = size;
    ShapeChanged();
    return true;
}

}  // namespace engine
