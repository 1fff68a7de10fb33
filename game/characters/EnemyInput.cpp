/*
 * Steers an enemy by writing a direction into m_dir, which GetInputVector hands out as x and z.
 * Each Update clears it, offers the player's position to SetTargetPosition, then follows the
 * stored path to its next corner. Path, corner index and goal persist between frames, so an old
 * path is still followed when no new plan is made.
 */
#include "game/characters/EnemyInput.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterTransform.h"
#include "game/characters/PathFinding.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LevelManager.h"

namespace game {

void EnemyInput::Describe(engine::Fields<EnemyInput>& f) {
    f("m_epsilon", &EnemyInput::m_epsilon)("m_pathRetryDelay", &EnemyInput::m_pathRetryDelay);
}

void EnemyInput::Awake() { m_charTransform = GetComponent<CharacterTransform>(); }

void EnemyInput::Start() {
    if (LevelManager* level = LevelManager::Instance()) level->AddEnemy(*this);
}

engine::Vector3 EnemyInput::GetPosition() const {
    const CharacterTransform* body = m_charTransform.Get();
    return body ? body->GetPosition() : GetTransform().Position();
}

bool EnemyInput::SetTargetPosition(const engine::Vector3& targetPos) {
    const engine::Vector2 moved(targetPos.x - m_targetPos.x, targetPos.z - m_targetPos.z);
    // Compares squared lengths: with m_epsilon 1, a move of 0.5 gives 0.25 and keeps the plan,
    // while one of 2.5 gives 6.25 and asks for a new one.
    if (glm::dot(moved, moved) < m_epsilon * m_epsilon) return false;
    // The retry delay is tested first, so an enemy still waiting does not use up a query.
    if (m_retryIn > 0.f || !PathFinding::TryTakeQuery()) return false;
    m_hasPath = PathFinding::FindPath(GetPosition(), targetPos, m_path, m_pathCornerIndex, m_targetPos,
                                      GameConstants::enemyPathFindingIgnoreY);
    if (!m_hasPath) m_retryIn = m_pathRetryDelay;
    return m_hasPath;
}

void EnemyInput::Update() {
    // Cleared first so that every early return below leaves the enemy standing still.
    m_dir = engine::Vector3(0.f);
    if (m_retryIn > 0.f) m_retryIn -= engine::Time::Current().DeltaTime();
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    // Over a fallen hero the enemies stand and wait (the revival finds them where the hero fell), and a won arena
    // is not fought on.
    if (!player || level->State() != LevelState::Playing) return;
    SetTargetPosition(player->GetTransform().Position());
    if (!m_hasPath) return;
    const bool ignoreY = GameConstants::enemyPathFindingIgnoreY;
    const engine::Vector3 position = GetPosition();
    engine::Vector3 next;
    if (!PathFinding::GetNextPositionOnPath(position, m_epsilon, ignoreY, m_path, m_pathCornerIndex, next)) {
        m_hasPath = false;
        return;
    }
    const engine::Vector3 offset = next - position;
    // Normalizing an offset of almost no length would divide by nearly zero, so within a
    // centimetre m_dir stays zero.
    if (glm::length(offset) >= 0.01f) m_dir = glm::normalize(offset);
}

}  // namespace game
