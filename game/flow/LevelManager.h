#pragma once
// The controller at the root of a level copy: finds the player, keeps registries of the level's resources, loot
// and enemies, pays out pending gold, decides when an arena is won and announces the level's outcome. The live
// level's manager is Instance().
//
// Sections: designer values · registries · outcome · statics · hooks · run-time state.

#include "core/IEventListener.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "engine/ui/Sprite.h"
#include "game/flow/LevelType.h"
#include "game/flow/PlayerSpawnPoint.h"
#include "game/flow/ScenePrefabBase.h"
#include "game/shared/ICharacterInput.h"
#include "game/shared/ICharacterStatus.h"
#include "game/shared/IEnemySpawner.h"
#include "game/shared/ILootHolder.h"
#include "game/shared/IResource.h"
#include "game/shared/LootType.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Loot;

class LevelManager final : public ScenePrefabBase, public IEventListener {
public:
    static void Describe(engine::Fields<LevelManager>& f);
    LevelType m_levelType = LevelType::Peaceful;
    LootType m_lootTypeToDisplayInHUD = LootType::Wood;   // the loot kind this level is about
    std::string m_nameInUI = "Unknown";
    engine::AssetRef<engine::Sprite> m_iconInUI;
    int m_goldOnWin = 50;
    float m_killY = -5;   // metres: below this, falling characters, loot and resources count as lost

    // --- registries (resources and enemies are dropped once their object is gone)
    void AddResource(IResource& resource) { m_resources.emplace_back(&resource); }
    void AddEnemy(ICharacterInput& enemyInput) { m_enemies.emplace_back(&enemyInput); }
    const std::vector<engine::Ref<IResource>>& Resources() const { return m_resources; }
    const std::vector<engine::Ref<ICharacterInput>>& Enemies() const { return m_enemies; }
    // The loot objects lying in or flying through the level. A loot object adds itself when it is created from
    // its pool and takes itself out when it goes back or is destroyed; the loot component lives above this
    // module, so this list is theirs to edit.
    std::vector<engine::Ref<Loot>>& Loots() { return m_loots; }
    const std::vector<engine::Ref<Loot>>& Loots() const { return m_loots; }

    // --- outcome
    LevelState State() const { return m_state; }
    float Progress() const;   // the enemy spawner's, or 1
    PlayerSpawnPoint* GetPlayerSpawnPoint(std::string_view id) const;
    void CompleteLevel();
    void AddPendingGold(int gold) { m_pendingGoldToAdd += gold; }
    int PendingGold() const { return m_pendingGoldToAdd; }
    int EnemyKillCount() const { return m_enemyKillCount; }

    engine::GameObject* Player() const { return m_player.Get(); }
    ILootHolder* PlayerLootHolder() const { return m_playerLootHolder.Get(); }
    ICharacterStatus* PlayerStatus() const { return m_playerStatus.Get(); }

    // --- statics
    static LevelManager* Instance();
    static engine::Event<LevelType, int>& OnLevelCompleted();
    static engine::Event<LevelType, int>& OnPlayerDeath();
    static engine::Event<LevelType, int>& OnPlayerRevived();
    static engine::Event<LevelType, int>& OnLevelEnded();

    // --- hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnEvent(const BaseEvent& event) override;

private:
    void OnPlayerDied();
    void OnPlayerRevivedNow();
    bool HasActiveEnemy() const;
    void ChooseNextDungeon();

    LevelState m_state = LevelState::Playing;
    engine::Ref<engine::GameObject> m_player;
    engine::Ref<ILootHolder> m_playerLootHolder;
    engine::Ref<ICharacterStatus> m_playerStatus;
    std::vector<engine::Ref<PlayerSpawnPoint>> m_spawnPoints;
    int m_pendingGoldToAdd = 0;
    int m_enemyKillCount = 0;
    engine::Ref<IEnemySpawner> m_enemySpawner;
    std::vector<engine::Ref<IResource>> m_resources;
    std::vector<engine::Ref<Loot>> m_loots;
    std::vector<engine::Ref<ICharacterInput>> m_enemies;
    engine::Subscription m_playerDeath;
    engine::Subscription m_playerRevived;
    engine::Subscription m_enemyDeath;
    engine::Subscription m_switchStart;
    bool m_listening = false;
};

}  // namespace game
