#pragma once
// The player's loot counts while a level runs: restored from the save record when the level's player starts
// and written back by the save manager. It is the counting half of the carried inventory (the amounts, never
// below 0); the loot holder of the loot objects, with its visible stack, capacity rule and pick-ups, takes its
// place on the player.

#include "engine/scene/Component.h"
#include "game/shared/ILootHolder.h"

#include <array>

namespace game {

class PlayerInventory final : public engine::Component, public ILootHolder {
public:
    bool IsInitialized() const override { return m_initialized; }
    int GetLootCount(LootType type) const override;
    void GetStackLootTypes(std::vector<LootType>& out) const override {}
    int AddLoot(LootType type, int count, bool feedback, std::optional<engine::Vector3> spawnPosition,
                std::optional<engine::Quaternion> spawnRotation, bool addToStack, bool ignoreLimit) override;
    void RemoveLoot(LootType type, int count, const engine::Vector3& targetPosLocal,
                    engine::Transform* parent) override;
    void CollectLyingLoot() override {}

    void Start() override;

private:
    std::array<int, kLootTypeCount> m_counts {};
    bool m_initialized = false;
};

}  // namespace game
