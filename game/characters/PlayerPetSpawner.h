#pragma once
// Below the player: brings the equipped pets into every level and keeps the list of the player's pets, whose
// bonuses the player's stats add. Pets line up along m_spawnOffsetDirection at m_startEpsilon, then
// m_epsilonDelta further for each next pet, and keep that distance while they follow. While the player wears the
// royal skin its skin-bound pet walks first in line and carries the player's loot stack; taking the skin off puts
// the stack back on the player and sends the pet away.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/IPlayerPetSpawner.h"

#include <vector>

namespace engine {
class Template;
}  // namespace engine

namespace game {

class ILootHolder;
class PetInput;

class PlayerPetSpawner final : public engine::Component, public IPlayerPetSpawner {
public:
    static void Describe(engine::Fields<PlayerPetSpawner>& f);
    float m_startEpsilon = 1;                              // metres from the player to the first pet
    float m_epsilonDelta = 0.5f;                           // metres more for each further pet
    engine::Vector3 m_spawnOffsetDirection {-1.f, 0.f, 0.f};
    engine::Ref<ILootHolder> m_playerLootHolder;           // the player's carried stack

    // Lists the pet unless it is listed already.
    void RegisterPet(PetInput& pet);
    const std::vector<engine::Ref<PetInput>>& GetPets() const { return m_pets; }
    // The skin-bound pet beside the player, first in line and carrying the stack; null without its template.
    PetInput* EquipRoyalPet();
    PetInput* RoyalPet() const { return m_petMinionInput.Get(); }
    // Where pet number `count` stands, and in `epsilon` its distance from the player.
    engine::Vector3 GetPetSpawnPos(int count, float& epsilon) const;

    // IPlayerPetSpawner: the pets still with the player.
    void ForEachEquippedPet(const std::function<void(StatType statType, float statValue)>& visit) const override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    PetInput* SpawnPet(const engine::Template& source, int count);
    void PutLootStackBack();

    std::vector<engine::Ref<PetInput>> m_pets;
    engine::Ref<PetInput> m_petMinionInput;
    const engine::Template* m_royalPetPrefab = nullptr;   // the tuning's, looked up once
    engine::Ref<engine::GameObject> m_playerLootParentTransDefaultParent;
    engine::Vector3 m_defaultPos {0.f};
    engine::Quaternion m_defaultRotation {1.f, 0.f, 0.f, 0.f};
    engine::Vector3 m_defaultScale {1.f};
};

}  // namespace game
