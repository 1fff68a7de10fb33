/*
 * Moves the camera smoothly after the player, or after another target set for a while, and fits
 * its field of view to the screen's shape. Start records the designer's field of view, the offset
 * from the player and the starting rotation; LateUpdate then works from these every frame. It
 * frames first, finds the player again if the target is lost, follows, and advances the screen
 * shake last.
 */
#include "game/characters/CameraMovement.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/characters/CameraScreenShake.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/RotationSmoothing.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <cmath>

namespace game {

void CameraMovement::Describe(engine::Fields<CameraMovement>& f) {
    f("m_smoothTime", &CameraMovement::m_smoothTime)("m_resetSmoothTimeSpeed", &CameraMovement::m_resetSmoothTimeSpeed)
     ("playerTransform", &CameraMovement::playerTransform)("useCustomOffset", &CameraMovement::useCustomOffset)
     ("customOffset", &CameraMovement::customOffset)("m_referenceAspect", &CameraMovement::m_referenceAspect)
     ("m_matchWidthOrHeight", &CameraMovement::m_matchWidthOrHeight);
}

void CameraMovement::Link(engine::DecodeContext& context) {
    // Both checks are written as negated conditions so that a NaN fails them too.
    if (!(m_referenceAspect > 0.f)) context.Fail("m_referenceAspect (width / height) must be above 0");
    if (!(m_matchWidthOrHeight >= 0.f && m_matchWidthOrHeight <= 1.f)) context.Fail("m_matchWidthOrHeight must lie in 0..1");
}

float CameraMovement::FramedFieldOfView(float referenceFov, float referenceAspect, float aspect, float match) {
    if (!(referenceAspect > 0.f) || !(aspect > 0.f)) return referenceFov;
    const float halfHeight = std::tan(0.5f * referenceFov * engine::kDeg2Rad) *
                             std::pow(referenceAspect / aspect, 1.f - engine::Clamp01(match));
    return engine::Clamp(2.f * std::atan(halfHeight) * engine::kRad2Deg, 1.f, 120.f);
}

void CameraMovement::Awake() {
    // Kept because SetTarget overwrites m_smoothTime; LateUpdate eases back to this value.
    m_defaultSmoothTime = m_smoothTime;
    m_screenShake = GetComponent<CameraScreenShake>();
}

void CameraMovement::Frame() {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    if (aspect == m_framedAspect) return;
    m_framedAspect = aspect;
    // Computed from the reference view, not the current one, so repeated aspect changes do not add
    // up.
    camera->m_fieldOfView = FramedFieldOfView(m_referenceFieldOfView, m_referenceAspect, aspect, m_matchWidthOrHeight);
}

void CameraMovement::Start() {
    // The designer's view, taken before the first framing changes it.
    if (engine::Camera* camera = GetComponent<engine::Camera>()) {
        m_camera = camera;
        m_referenceFieldOfView = camera->m_fieldOfView;
    }
    Create();
    m_damageTaken = ICharacterStatus::OnCharDamageTaken().Subscribe([this](ICharacterStatus& character, int, bool) {
        const auto* status = dynamic_cast<const CharacterStatus*>(&character);
        CameraScreenShake* shake = m_screenShake.Get();
        // The event is shared by all characters, so hits on anyone but the player are dropped
        // here.
        if (!status || !shake || status->Type() != CharacterType::Player) return;
        shake->StartShake(GameManager::DataOrDefaults().m_screenShakePlayerTakeDamage);
    });
}

void CameraMovement::Create() {
    // A player set in the content wins over the level's own; either way the offset is the camera's
    // position minus the player's.
    if (engine::GameObject* preset = playerTransform.Get()) {
        engine::Log::Info("[CAMERA MOVEMENT] : build player with cashed camera!");
        m_offset = GetTransform().Position() - preset->GetTransform().Position();
        engine::Log::Info("calculate camera offset");
        m_target = preset;
    } else {
        m_target = FindPlayer(m_offset);
    }
    m_targetIsPlayer = true;
    m_rotationToPlayer = GetTransform().Rotation();
}

engine::GameObject* CameraMovement::FindPlayer(engine::Vector3& offset) const {
    const LevelManager* level = LevelManager::Instance();
    engine::GameObject* player = level ? level->Player() : nullptr;
    // Without a level or a player the offset is zero and the result null. Callers after Create
    // discard the offset, because by then the camera has moved.
    offset = player ? GetTransform().Position() - player->GetTransform().Position() : engine::Vector3(0.f);
    return player;
}

// The camera goes to the target's own position and rotation, with no offset, and keeps the given
// smooth time until it follows the player again.
void CameraMovement::SetTarget(engine::GameObject& target, float smoothTime) {
    m_target = &target;
    m_smoothTime = smoothTime;
    m_targetIsPlayer = false;
}

void CameraMovement::SetTargetToPlayer() {
    engine::Vector3 unused;
    m_target = FindPlayer(unused);
    m_targetIsPlayer = true;
}

void CameraMovement::LateUpdate() {
    Frame();
    // Also covers a target destroyed while being followed; the search repeats each frame until a
    // player turns up.
    if (!m_target) {
        engine::Vector3 unused;
        m_target = FindPlayer(unused);
        m_targetIsPlayer = true;
        engine::Log::Info("Not found player for first update call!");
    }
    const float dt = engine::Time::Current().DeltaTime();
    engine::Transform& transform = GetTransform();
    if (const engine::GameObject* target = m_target.Get()) {
        const engine::Transform& to = target->GetTransform();
        const engine::Vector3 goal = m_targetIsPlayer ? to.Position() + Offset() : to.Position();
        const engine::Quaternion facing = m_targetIsPlayer ? m_rotationToPlayer : to.Rotation();
        // m_velocity and m_deriv carry the motion from frame to frame and are not reset on a
        // change of target, so the camera turns towards the new goal without a jolt.
        const engine::Vector3 position =
            engine::SmoothDamp(transform.Position(), goal, m_velocity, m_smoothTime, engine::kInfinity, dt);
        const engine::Quaternion rotation = SmoothDampRotation(transform.Rotation(), facing, m_deriv, m_smoothTime, dt);
        transform.SetPositionAndRotation(position, rotation);
        if (m_targetIsPlayer) {
            // Closes part of the gap each frame: with dt 0.02 and a speed of 5, a tenth of it. The
            // clamp keeps a long frame from overshooting.
            m_smoothTime = engine::Lerp(m_smoothTime, m_defaultSmoothTime, engine::Clamp01(dt * m_resetSmoothTimeSpeed));
        }
    }
    // Comes after the follow step, which sets the whole position and rotation and would overwrite
    // an earlier change to them.
    if (CameraScreenShake* shake = m_screenShake.Get()) shake->Advance();
}

}  // namespace game
