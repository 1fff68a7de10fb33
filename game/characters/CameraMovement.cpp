#include "game/characters/CameraMovement.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/characters/CameraScreenShake.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/RotationSmoothing.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game {

void CameraMovement::Describe(engine::Fields<CameraMovement>& f) {
    f("m_smoothTime", &CameraMovement::m_smoothTime)("m_resetSmoothTimeSpeed", &CameraMovement::m_resetSmoothTimeSpeed)
     ("playerTransform", &CameraMovement::playerTransform)("useCustomOffset", &CameraMovement::useCustomOffset)
     ("customOffset", &CameraMovement::customOffset);
}

void CameraMovement::Awake() {
    m_defaultSmoothTime = m_smoothTime;
    m_screenShake = GetComponent<CameraScreenShake>();
}

void CameraMovement::Start() {
    Create();
    m_damageTaken = ICharacterStatus::OnCharDamageTaken().Subscribe([this](ICharacterStatus& character, int, bool) {
        const auto* status = dynamic_cast<const CharacterStatus*>(&character);
        CameraScreenShake* shake = m_screenShake.Get();
        if (!status || !shake || status->Type() != CharacterType::Player) return;
        shake->StartShake(GameManager::DataOrDefaults().m_screenShakePlayerTakeDamage);
    });
}

void CameraMovement::Create() {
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
    offset = player ? GetTransform().Position() - player->GetTransform().Position() : engine::Vector3(0.f);
    return player;
}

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
        const engine::Vector3 position =
            engine::SmoothDamp(transform.Position(), goal, m_velocity, m_smoothTime, engine::kInfinity, dt);
        const engine::Quaternion rotation = SmoothDampRotation(transform.Rotation(), facing, m_deriv, m_smoothTime, dt);
        transform.SetPositionAndRotation(position, rotation);
        if (m_targetIsPlayer) {
            m_smoothTime = engine::Lerp(m_smoothTime, m_defaultSmoothTime, engine::Clamp01(dt * m_resetSmoothTimeSpeed));
        }
    }
    if (CameraScreenShake* shake = m_screenShake.Get()) shake->Advance();
}

}  // namespace game
