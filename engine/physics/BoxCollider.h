#pragma once
// A box collider, centred on Center() in the object's local space and scaled with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void Describe(Fields<BoxCollider>& f);   // m_isTrigger, m_center, m_size

    const Vector3& Size() const { return m_size; }
    bool SetSize(const Vector3& size);   // every axis > 0
    ColliderKind Kind() const override { return ColliderKind::Box; }

private:
    Vector3 m_size{1.f};   // metres along the object's local axes, each > 0
};

}  // namespace engine
