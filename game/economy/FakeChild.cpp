/*
 * Keeps an object posed relative to another one by storing two offsets and reapplying them in
 * LateUpdate. Both SetFakeParent forms end in ApplyPose, so the stored offsets and the visible
 * pose agree at once.
 */
#include "game/economy/FakeChild.h"

#include "engine/content/Fields.h"

namespace game {

void FakeChild::Describe(engine::Fields<FakeChild>& f) {
    f("m_fakeParent", &FakeChild::m_fakeParent)("m_positionOffset", &FakeChild::m_positionOffset)
     ("m_rotationOffset", &FakeChild::m_rotationOffset);
}

void FakeChild::SetFakeParent(engine::GameObject* parent) {
    if (!parent) {
        SetFakeParent(nullptr, engine::Vectors::Zero, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
        return;
    }
    const engine::Transform& own = GetTransform();
    const engine::Transform& other = parent->GetTransform();
    const engine::Quaternion rotation = own.Rotation();
    m_fakeParent = parent;
    m_rotationOffset = glm::normalize(glm::inverse(other.Rotation()) * rotation);
    // The difference is expressed in the object's own axes because ApplyPose turns it back by the
    // object's rotation. With the object turned 180° about up and 2 m along world x from the
    // parent, the offset is -2 on x, and turning it back gives +2 again.
    m_positionOffset = glm::inverse(rotation) * (own.Position() - other.Position());
    ApplyPose();
}

void FakeChild::SetFakeParent(engine::GameObject* parent, const engine::Vector3& localPosition,
                              const engine::Quaternion& localRotation) {
    m_fakeParent = parent;
    if (parent) {
        m_positionOffset = localPosition;
        m_rotationOffset = localRotation;
    } else {
        m_positionOffset = engine::Vectors::Zero;
        m_rotationOffset = engine::Quaternion(1.f, 0.f, 0.f, 0.f);
    }
    ApplyPose();
}

void FakeChild::ApplyPose() {
    engine::GameObject* parent = m_fakeParent.Get();
    if (!parent) return;
    const engine::Transform& other = parent->GetTransform();
    // The rotation comes first, since the position offset is measured along the turned axes.
    const engine::Quaternion rotation = other.Rotation() * m_rotationOffset;
    GetTransform().SetPositionAndRotation(other.Position() + rotation * m_positionOffset, rotation);
}

}  // namespace game
