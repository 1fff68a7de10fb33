/*
 * Turns a pet's save entry and the player's position into a movement direction. Each update clears
 * the direction, reads the entry and then either tries to start following, destroys the pet, or
 * follows the player. Following may teleport the body, may plan a new path, and sets the direction
 * towards the current corner, which GetInputVector passes on. Since the direction is cleared
 * first, an early return leaves the pet without input for that frame.
 */
#include "game/characters/PetInput.h"

#include "engine/content/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterTransform.h"
#include "game/characters/PathFinding.h"
#include "game/characters/PlayerPetSpawner.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"

namespace game {

void PetInput::Describe(engine::Fields<PetInput>& f) {
    f("m_id", &PetInput::m_id)("m_name", &PetInput::m_name)("m_icon", &PetInput::m_icon)
     ("m_epsilon", &PetInput::m_epsilon)("m_statType", &PetInput::m_statType)("m_statValue", &PetInput::m_statValue)
     ("m_pathRetryDelay", &PetInput::m_pathRetryDelay);
}

// The body must be looked up before StartFollowIfEquipped runs, because that call freezes or frees
// it through m_rigidBody.
void PetInput::Awake() {
    m_charTransform = GetComponent<CharacterTransform>();
    m_rigidBody = GetComponent<engine::Rigidbody>();
    StartFollowIfEquipped(SaveEntry());
}

PlayerPetSpawner* PetInput::SpawnerOfLevel() const {
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    return player ? player->GetComponentInChildren<PlayerPetSpawner>(true) : nullptr;
}

void PetInput::SetFrozen(bool frozen) {
    if (engine::Rigidbody* body = m_rigidBody.Get()) body->SetKinematic(frozen);
}

// A missing entry is treated like one that is not Equipped. Update calls this each frame while the
// pet is Idle, so a pet taken during play starts following on its next update.
void PetInput::StartFollowIfEquipped(const PetSaveData* entry) {
    if (!entry || entry->state != PetSaveState::Equipped) {
        SetFrozen(true);
        return;
    }
    m_state = PetState::FollowPlayer;
    // A pet created by the spawner is listed by it as well; registering twice lists it once.
    if (PlayerPetSpawner* spawner = SpawnerOfLevel()) spawner->RegisterPet(*this);
    SetFrozen(false);
}

// Returns a pointer into the save list itself, so it must be fetched again rather than kept: a
// growing list may move its elements.
const PetSaveData* PetInput::SaveEntry() {
    SaveData* record = GameManager::SaveRecord();
    if (!record || !record->m_pets) return nullptr;
    List<std::optional<PetSaveData>>& pets = *record->m_pets;
    // The list only grows or is replaced between frames; an entry's state changes in place.
    if (&pets != m_savedList || pets.Version() != m_savedListVersion) {
        m_savedList = &pets;
        m_savedListVersion = pets.Version();
        // Cleared before the search so that an id without an entry yields null; that result is
        // cached too, until the list changes.
        m_saveIndex = -1;
        for (int i = 0; i < pets.Count(); ++i) {
            // Both the entry and its id can be empty. When an id occurs twice, the first entry
            // wins.
            if (pets[i] && pets[i]->id && *pets[i]->id == m_id) {
                m_saveIndex = i;
                break;
            }
        }
    }
    return m_saveIndex >= 0 ? &*pets[m_saveIndex] : nullptr;
}

engine::Vector3 PetInput::GetPosition() const {
    const CharacterTransform* body = m_charTransform.Get();
    return body ? body->GetPosition() : GetTransform().Position();
}

bool PetInput::SetTargetPosition(const engine::Vector3& targetPos) {
    const engine::Vector2 moved(targetPos.x - m_targetPos.x, targetPos.z - m_targetPos.z);
    if (m_hasTarget && glm::dot(moved, moved) < m_epsilon * m_epsilon) return false;
    // The delay is tested first so that a pet waiting to retry takes nothing from the shared
    // ration. A refusal here leaves the old path in use.
    if (m_retryIn > 0.f || !PathFinding::TryTakeQuery()) return false;
    m_hasPath = PathFinding::FindPath(GetPosition(), targetPos, m_path, m_pathCornerIndex, m_targetPos,
                                      GameConstants::petPathFindingIgnoreY);
    // A failed plan zeroes m_targetPos, so the flag must drop with it, or later targets would be
    // compared with the world origin.
    m_hasTarget = m_hasPath;
    if (!m_hasPath) m_retryIn = m_pathRetryDelay;
    return m_hasPath;
}

void PetInput::DestroyMe() { GetWorld().Destroy(GetGameObject()); }

void PetInput::Update() {
    m_dir = engine::Vector3(0.f);
    if (m_retryIn > 0.f) m_retryIn -= engine::Time::Current().DeltaTime();
    const PetSaveData* entry = SaveEntry();
    if (m_state == PetState::Idle) {
        StartFollowIfEquipped(entry);
        return;
    }
    if (!entry || entry->state != PetSaveState::Equipped) {
        DestroyMe();
        return;
    }
    const LevelManager* level = LevelManager::Instance();
    if (const engine::GameObject* player = level ? level->Player() : nullptr) Follow(*player);
}

void PetInput::Follow(const engine::GameObject& player) {
    const engine::Vector3 playerPos = player.GetTransform().Position();
    const engine::Vector3 position = GetPosition();
    const engine::Vector3 away = position - playerPos;
    const float range = GameManager::DataOrDefaults().m_petMinRangeToTeleport;
    // The squared distance exceeds a square here, so away cannot be zero and normalize has a
    // direction to work with. The pet lands m_epsilon from the player, on the side it was already
    // on.
    if (glm::dot(away, away) > range * range) {
        if (engine::Rigidbody* body = m_rigidBody.Get()) body->SetPosition(playerPos + glm::normalize(away) * m_epsilon);
        // The old path starts where the pet no longer is.
        m_hasPath = m_hasTarget = false;
    }
    // The result is not needed: false also covers an unchanged goal or a refused query, where the
    // old path still serves. m_hasPath tells whether there is one to walk.
    SetTargetPosition(playerPos);
    if (!m_hasPath) return;
    const bool ignoreY = GameConstants::petPathFindingIgnoreY;
    engine::Vector3 next;
    if (!PathFinding::GetNextPositionOnPath(GetPosition(), m_epsilon, ignoreY, m_path, m_pathCornerIndex, next)) {
        // Only the path is dropped. m_hasTarget stays set, so the pet rests until the player is at
        // least m_epsilon from the planned goal.
        m_hasPath = false;
        return;
    }
    const engine::Vector3 offset = next - GetPosition();
    // A nearly zero offset has no usable direction and leaves m_dir at zero. An offset of (3, 0,
    // 4) becomes (0.6, 0, 0.8).
    if (glm::length(offset) >= 0.01f) m_dir = glm::normalize(offset);
}

}  // namespace game
