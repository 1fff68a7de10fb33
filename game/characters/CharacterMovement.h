#pragma once
// Turns a character's steering vector into forces on its rigid body at every physics step: acceleration scaled
// by the movement speed stat (and its buff), horizontal drag, a top-speed cap that a knockback suspends, facing
// along the walk, the walk speed for the animator, footsteps, and the rescue of characters that fell below the
// level's kill height. Footsteps follow the animation's foot contacts; a character without an animation driver
// steps every m_footstepDistance metres instead.

#include "audio/SoundCue.h"
#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/CharacterType.h"
#include "game/shared/ICharacterMovement.h"

#include <string>

namespace engine {
class Rigidbody;
}

namespace game {

class CharacterAnimator;
class CharacterStatus;
class CharacterTransform;
class ICharacterInput;

class CharacterMovement final : public engine::Component, public ICharacterMovement {
public:
    static void Describe(engine::Fields<CharacterMovement>& f);
    float m_acceleration = 50;            // m/s² per unit of input and of movement speed
    float m_drag = 5;                     // 1/s, horizontal velocity damping
    float m_extraGravity = 0;             // m/s² downward
    float m_maxSpeed = 10;                // m/s horizontally at movement speed 1
    float m_animationSpeedFactor = 1;
    std::string m_footstepSoundId = "player_footstep";   // "" for no footsteps
    float m_footstepDistance = 1;         // metres (XZ) between footsteps, without m_charAnimator
    engine::Ref<CharacterAnimator> m_charAnimator;       // optional

    // Applies the force at once as an impulse; for `duration` seconds the cap and the turning are suspended.
    void AddKnockBackForce(const engine::Vector3& force, float duration);
    void SetMovementEnabled(bool enabled) override { m_isEnabled = enabled; }
    bool IsMovementEnabled() const override { return m_isEnabled; }
    bool IsKnockedBack() const { return m_timerKnockback.State() == TimerState::Running; }
    CharacterType Type() const { return m_type; }
    const engine::Vector3& StartPosition() const { return m_startPos; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Footsteps(const engine::Vector3& position);
    void CheckKillHeight(const engine::Vector3& position);

    CharacterType m_type = CharacterType::None;
    bool m_isEnabled = true;
    engine::Ref<ICharacterInput> m_input;
    engine::Ref<CharacterTransform> m_charTransform;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<CharacterStatus> m_charStatus;
    Timer m_timerKnockback;
    float m_distanceSum = 0;
    engine::Vector2 m_lastPos2D {0.f, 0.f};
    engine::Vector3 m_startPos {0.f};
    SoundCue m_footstepSound;
    engine::Subscription m_onFootstep;
};

}  // namespace game
