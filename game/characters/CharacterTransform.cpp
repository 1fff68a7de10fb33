/*
 * Eases the object's rotation toward a target set from outside, one damped step per physics step.
 */
#include "game/characters/CharacterTransform.h"

#include "engine/content/Fields.h"
#include "engine/time/Time.h"
#include "game/characters/RotationSmoothing.h"

namespace game {

void CharacterTransform::Describe(engine::Fields<CharacterTransform>& f) {
    f("m_rotationSmoothTime", &CharacterTransform::m_rotationSmoothTime);
}

// Starts the target at the rotation the object already has, so it doesn't turn toward the identity
// default before SetTargetRotation is called.
void CharacterTransform::Awake() { m_targetRotation = GetTransform().Rotation(); }

engine::Vector3 CharacterTransform::GetPosition() const { return GetTransform().Position(); }

void CharacterTransform::FixedUpdate() {
    const float dt = engine::Time::Current().DeltaTime();
    // The negated comparison also turns away a NaN step.
    if (!(dt > 0.f)) return;
    engine::Transform& transform = GetTransform();
    transform.SetRotation(SmoothDampRotation(transform.Rotation(), m_targetRotation, m_rotationDeriv,
                                             m_rotationSmoothTime, dt));
}

}  // namespace game
