/*
 * Each physics step reads the input, the speed stat and the body's velocity, and answers with a
 * force, a velocity clamp, a target rotation and a walk speed. Awake looks up the sibling
 * components and Start records the position that both the footstep distance and the rescue count
 * from, so both have to run before the first step. The speed stat scales acceleration and cap
 * alike but leaves the drag alone, which makes the settled speed proportional to it. Apart from
 * the rigid body the collaborators are optional, and a missing one only drops its own part of the
 * step.
 */
#include "game/characters/CharacterMovement.h"

#include "engine/content/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTransform.h"
#include "game/flow/Functions.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ICharacterInput.h"

#include <cmath>

namespace game {

// The strings are the keys that content templates set, so renaming one breaks the templates that
// use it.
void CharacterMovement::Describe(engine::Fields<CharacterMovement>& f) {
    f("m_acceleration", &CharacterMovement::m_acceleration)("m_drag", &CharacterMovement::m_drag)
     ("m_extraGravity", &CharacterMovement::m_extraGravity)("m_maxSpeed", &CharacterMovement::m_maxSpeed)
     ("m_animationSpeedFactor", &CharacterMovement::m_animationSpeedFactor)
     ("m_footstepSoundId", &CharacterMovement::m_footstepSoundId)
     ("m_footstepDistance", &CharacterMovement::m_footstepDistance)
     ("m_charAnimator", &CharacterMovement::m_charAnimator);
}

void CharacterMovement::Awake() {
    engine::GameObject& object = GetGameObject();
    m_input = ICharacterInput::Of(object);
    m_charTransform = object.GetComponent<CharacterTransform>();
    m_rigidbody = object.GetComponent<engine::Rigidbody>();
    m_charStatus = object.GetComponent<CharacterStatus>();
    // Without a CharacterTransform the type stays None, and CheckKillHeight then does nothing for
    // this character.
    if (const CharacterTransform* transform = m_charTransform.Get()) {
        m_type = Functions::GetCharacterTypeByTag(transform->GetGameObject().GetTag());
    }
    m_footstepSound.SetId(m_footstepSoundId);
    // Pairs with the test in FixedUpdate: with an animator the sound follows this event, without
    // one it comes from Footsteps, so a step is not heard twice.
    if (CharacterAnimator* animator = m_charAnimator.Get(); animator && !m_footstepSoundId.empty()) {
        m_onFootstep = animator->OnFootstep().Subscribe([this] { m_footstepSound.Play(); });
    }
}

void CharacterMovement::Start() {
    const engine::Rigidbody* body = m_rigidbody.Get();
    m_startPos = body ? body->Position() : GetTransform().Position();
    // Otherwise the first step would count the distance from the origin: a character starting at x
    // 30, z 40 would begin with 50 metres walked.
    m_lastPos2D = {m_startPos.x, m_startPos.z};
}

void CharacterMovement::AddKnockBackForce(const engine::Vector3& force, float duration) {
    if (engine::Rigidbody* body = m_rigidbody.Get()) body->AddForce(force, engine::ForceMode::Impulse);
    m_timerKnockback.Start(duration);
}

void CharacterMovement::FixedUpdate() {
    engine::Rigidbody* body = m_rigidbody.Get();
    if (!body) return;
    // Ticks before IsKnockedBack is read below, so a knockback that runs out in this step gives
    // the cap and the turning back in the same step.
    m_timerKnockback.FixedUpdate();

    float s = 1;
    if (const CharacterStatus* status = m_charStatus.Get()) {
        s = status->GetStats().movementSpeed;
        if (const auto buff = status->GetBuff(BuffType::MovementSpeed)) s += buff->value;
    }

    const ICharacterInput* input = m_input.Get();
    engine::Vector2 u = input ? input->GetInputVector() : engine::Vector2(0.f, 0.f);
    if (!m_isEnabled) {
        u = {0.f, 0.f};
        // Has to come before the velocity is read, so that drag and walk speed work from zero as
        // well. The vertical speed is cleared too.
        body->SetVelocity(engine::Vectors::Zero);
    }

    const engine::Vector3 d(u.x, 0.f, u.y);
    const engine::Vector3 v = body->Velocity();
    const engine::Vector3 horizontal(v.x, 0.f, v.z);
    // Acceleration mode makes the result independent of mass. With the defaults and full input, 50
    // * s balances 5 * v at v = 10 * s, which is exactly the cap.
    body->AddForce(m_acceleration * s * d - m_drag * horizontal - m_extraGravity * engine::Vectors::Up,
                   engine::ForceMode::Acceleration);

    const float cap = m_maxSpeed * s;
    const float speedSqr = v.x * v.x + v.z * v.z;
    const bool knockedBack = IsKnockedBack();
    engine::Vector3 w = horizontal;
    // Rescales only the horizontal part: (20, 4, 0) with a cap of 10 becomes (10, 4, 0). The speed
    // is above a square here, so h is not zero.
    if (speedSqr > cap * cap && !knockedBack) {
        const float h = std::sqrt(speedSqr);
        w = {cap * v.x / h, 0.f, cap * v.z / h};
        body->SetVelocity({w.x, v.y, w.z});
    }

    // During a knockback or while disabled the last target rotation is left as it was.
    if (CharacterTransform* transform = m_charTransform.Get(); transform && !knockedBack && m_isEnabled) {
        // Below 0.1 m/s the direction of travel is noise: keep facing where the character faced.
        transform->SetTargetRotation(speedSqr > 0.01f ? engine::LookRotation(w, engine::Vectors::Up) : body->Rotation());
    }

    if (CharacterAnimator* animator = m_charAnimator.Get()) {
        const float factor = m_animationSpeedFactor * s;
        // Squared ratio of speed to cap, times the squared factor: 5 m/s under a cap of 10 gives
        // 0.25 at factor 1. A knockback leaves w unclamped, so the value can then exceed the
        // squared factor.
        animator->SetWalkSpeed(cap > 0.f ? factor * factor * engine::SqrMagnitude(w) / (cap * cap) : 0.f);
    }

    const engine::Vector3 position = body->Position();
    if (!m_footstepSoundId.empty() && !m_charAnimator) Footsteps(position);
    CheckKillHeight(position);
}

void CharacterMovement::Footsteps(const engine::Vector3& position) {
    const engine::Vector2 now(position.x, position.z);
    m_distanceSum += glm::length(now - m_lastPos2D);
    m_lastPos2D = now;
    if (m_distanceSum > m_footstepDistance) {
        // Keeps the remainder so the average spacing stays exact: 1.15 metres walked with a
        // spacing of 1 plays one step and carries 0.15 over.
        m_distanceSum -= m_footstepDistance;
        m_footstepSound.Play();
    }
}

void CharacterMovement::CheckKillHeight(const engine::Vector3& position) {
    const LevelManager* level = LevelManager::Instance();
    if (!level || !(position.y < level->m_killY)) return;
    switch (m_type) {
    case CharacterType::Player:
    case CharacterType::Minion:
    case CharacterType::Pet:
        // Only the position is reset; the body keeps its velocity.
        if (engine::Rigidbody* body = m_rigidbody.Get()) body->SetPosition(m_startPos);
        break;
    case CharacterType::Enemy:
        // Damage equal to the current health, with the enemy's own position passed as the place
        // the hit came from.
        if (CharacterStatus* status = m_charStatus.Get()) status->TakeDamage(status->GetHealth(), position, false);
        break;
    default:
        break;
    }
}

}  // namespace game
