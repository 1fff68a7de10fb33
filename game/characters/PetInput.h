#pragma once
// A pet's input. A pet that has not been taken waits frozen where it was placed; once its save entry says
// Equipped it follows the player on foot: it re-plans only when the player has moved m_epsilon from the goal of
// its last plan, walks the corners, comes to rest about m_epsilon from the player, and is moved next to the
// player when it falls farther behind than the tuning's m_petMinRangeToTeleport. A following pet whose entry is
// gone or no longer Equipped (the skin-bound pet when the skin is taken off) removes itself.

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/shared/ICharacterInput.h"
#include "game/shared/StatType.h"
#include "save/SaveData.h"

#include <cstdint>
#include <string>

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CharacterTransform;
class PlayerPetSpawner;

enum class PetState : int32_t { Idle = 0, FollowPlayer = 1 };

class PetInput final : public ICharacterInput {
public:
    static void Describe(engine::Fields<PetInput>& f);
    std::string m_id = "pet_unknown";          // key in the save record and in the tuning's pet templates
    std::string m_name = "Unknown Pet";        // shown in the offer window
    engine::AssetRef<engine::Sprite> m_icon;   // shown in the offer window
    float m_epsilon = 1;                       // metres: follow distance, corner reach and re-plan distance
    StatType m_statType = StatType::None;      // the player's stat this pet improves
    float m_statValue = 0;                     // added to that stat while the pet follows
    float m_pathRetryDelay = 0.5f;             // seconds of game time after a failed plan

    engine::Vector2 GetInputVector() const override { return {m_dir.x, m_dir.z}; }
    // Follows when the entry says Equipped (and registers with the player's spawner); otherwise waits frozen.
    void StartFollowIfEquipped(const PetSaveData* entry);
    // Plans towards targetPos unless the goal of the last plan lies within m_epsilon of it (horizontally); true
    // when a new path was found.
    bool SetTargetPosition(const engine::Vector3& targetPos);
    engine::Vector3 GetPosition() const;
    void DestroyMe();

    PetState State() const { return m_state; }
    bool HasPath() const { return m_hasPath; }

    void Awake() override;
    void Update() override;

private:
    const PetSaveData* SaveEntry();
    void Follow(const engine::GameObject& player);
    void SetFrozen(bool frozen);
    PlayerPetSpawner* SpawnerOfLevel() const;

    PetState m_state = PetState::Idle;
    engine::Vector3 m_dir {0.f};
    engine::Ref<CharacterTransform> m_charTransform;
    engine::Ref<engine::Rigidbody> m_rigidBody;
    engine::NavPath m_path;   // kept between plans so planning reuses its storage
    bool m_hasPath = false;
    int m_pathCornerIndex = 0;
    engine::Vector3 m_targetPos {0.f};
    bool m_hasTarget = false;
    float m_retryIn = 0.f;
    // Where the save entry was last found: looked up again only when the list has changed since.
    const void* m_savedList = nullptr;
    int32_t m_savedListVersion = -1;
    int m_saveIndex = -1;
};

}  // namespace game

template <> struct engine::EnumNames<game::PetState> {
    static constexpr std::pair<game::PetState, std::string_view> values[] = {
        {game::PetState::Idle, "Idle"}, {game::PetState::FollowPlayer, "FollowPlayer"}};
};
