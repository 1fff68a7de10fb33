#pragma once
// A producer placed in the world (a sawmill, a mine, a minion camp): it fills a stock of one loot kind over game
// time up to its level's capacity, also for the time the game was closed, and hands the stock to the player —
// continuously by itself (auto pickup, no objects fly) or when the player walks into its volume (the objects fly
// from its spawn point onto the player's back). Upgrades pay the stock out and move to the next level. Level and
// stock are saved under the object's UUID; a saved level the content no longer has is clamped into its levels.
//
// Stock = what came from elsewhere (offline production, m_additionalFarmCount) + what the running clock made
// (m_time), at most the capacity. The clock stops while the miner is full, so emptying a full miner does not
// refill it at once; a pickup winds the clock back by the time its units took.
//
// A miner whose levels have minions is a camp: when it starts it spawns its level's minions from m_minionPrefab
// (each upgrade adds the difference), and a minion standing in its volume delivers what it carries of the kind
// while there is room.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/economy/LootMinerLevel.h"
#include "game/shared/LootType.h"
#include "save/manager/LevelObjectSaveState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class TextRenderer;
struct DecodeContext;
}  // namespace engine

namespace game {

class ILootHolder;
class MinionInput;

class LootMiner final : public engine::Component, public ILootMinerSaveState {
public:
    static void Describe(engine::Fields<LootMiner>& f);
    engine::AssetRef<engine::Template> m_minionPrefab;  // a camp's minion, with a MinionInput on its root
    LootType m_farmLootType = LootType::Wood;
    bool m_autoPickupLoot = true;
    std::vector<LootMinerLevel> m_upgradeLevels;        // at least one
    int m_initialLevelIndex = 0;                        // index into m_upgradeLevels
    engine::Ref<engine::GameObject> m_lootSpawnPoint;   // where walked-in pickups fly from; the miner when empty
    engine::Ref<engine::GameObject> m_minionSpawnPoint;       // where minions appear; the miner when empty
    engine::Ref<engine::GameObject> m_minionWalkTargetPoint;  // where minions walk to deliver; the miner when empty
    std::string m_uniqueNameForAnalytics = "loot_miner_name_not_set";
    std::string m_buildingName;                         // shown in its window
    engine::Ref<engine::TextRenderer> m_levelText;      // optional
    std::string m_levelString = "LVL {0}";              // {0}: level index + 1
    engine::Ref<engine::Animator> m_animator;           // optional; plays faster at higher levels
    float m_animSpeedIncrease = 0;                      // added to the animation speed per level index

    // No levels, a capacity or rate below zero, an initial level outside the list, or a camp whose minion
    // template lacks a MinionInput on its root is a content error.
    void Link(engine::DecodeContext& context);

    // The stock after `ticksAway` (100 ns) of production at `level` on top of `savedCount`, within its capacity.
    static int OfflineStock(const LootMinerLevel& level, int savedCount, int64_t ticksAway);
    // Restores a saved level (clamped into the level list) and stock plus the production of the time away.
    void Restore(int savedLevelIndex, int savedFarmCount, int64_t ticksAway);

    // Hands the stock to the holder within its capacity; returns the amount it took.
    int PickupLoot(ILootHolder& holder);
    // To the next level (nothing at the last); the stock is paid out to the player first. `free`: by a rewarded ad.
    void Upgrade(bool free);
    // One minion from the template at the minion spawn point, a child of the level, bound to this camp.
    MinionInput* SpawnMinion();
    // A minion's delivery: what it carries of the kind, within the room left; returns the amount taken.
    int TakeMinionLoot(ILootHolder& minionHolder);
    const std::vector<engine::Ref<MinionInput>>& Minions() const { return m_minions; }

    const LootMinerLevel& CurrentLevel() const { return m_upgradeLevels[m_currentLevelIndex]; }
    const LootMinerLevel* NextLevel() const;
    int LevelIndex() const { return m_currentLevelIndex; }
    int Stock() const { return m_farmCount; }
    bool IsFull() const { return m_farmCount >= CurrentLevel().m_capacity; }
    bool IsMinionCamp() const { return m_isMinionCamp; }
    // The level text for a level index: m_levelString with index + 1.
    std::string LevelText(int levelIndex) const;

    // --- ILootMinerSaveState
    int CurrentLevelIndex() const override { return m_currentLevelIndex; }
    int FarmCount() const override { return m_farmCount; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void Produce(float deltaTime);
    void ApplyLevel();
    void SpawnMinions(int count);

    int m_currentLevelIndex = 0;
    int m_farmCount = 0;
    int m_additionalFarmCount = 0;
    double m_time = 0;          // seconds of production since the last reset
    bool m_isMinionCamp = false;
    int m_shownLevelIndex = -1;   // the level the text shows
    std::vector<engine::Ref<MinionInput>> m_minions;
};

}  // namespace game
