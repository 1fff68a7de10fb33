#pragma once
// Follows another transform without being re-parented: each frame the object takes the fake parent's position,
// turns to parent rotation × rotation offset and then moves by the position offset along its own (already turned)
// axes. Loot on a carrier's stack rides this way, so the carrier's hierarchy never changes.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class FakeChild final : public engine::Component {
public:
    static void Describe(engine::Fields<FakeChild>& f);
    engine::Ref<engine::GameObject> m_fakeParent;   // none: the object stays where it is
    engine::Vector3 m_positionOffset {0.f};          // metres along the object's own axes
    engine::Quaternion m_rotationOffset {1.f, 0.f, 0.f, 0.f};

    // Keeps the current pose: the offsets become what they are now relative to the parent.
    void SetFakeParent(engine::GameObject* parent);
    // Takes the offsets as given. Both forms, given no parent, clear it and reset the offsets, and both apply the
    // pose at once.
    void SetFakeParent(engine::GameObject* parent, const engine::Vector3& localPosition,
                       const engine::Quaternion& localRotation);
    engine::GameObject* FakeParent() const { return m_fakeParent.Get(); }
    void ApplyPose();

    void LateUpdate() override { ApplyPose(); }
};

}  // namespace game
