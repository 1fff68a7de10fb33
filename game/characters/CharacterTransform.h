#pragma once
// Turns a character's model toward the rotation its movement asks for, smoothly, at every physics step.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class CharacterTransform final : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterTransform>& f);
    float m_rotationSmoothTime = 0.1f;   // seconds

    void SetTargetRotation(const engine::Quaternion& rotation) { m_targetRotation = rotation; }
    const engine::Quaternion& TargetRotation() const { return m_targetRotation; }
    engine::Vector3 GetPosition() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Quaternion m_targetRotation {1.f, 0.f, 0.f, 0.f};
    engine::Vector4 m_rotationDeriv {0.f};
};

}  // namespace game
