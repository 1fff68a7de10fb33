#include "game/flow/LevelManager.h"

#include "game/flow/FlowTestWorld.h"
#include "game/flow/PlayerSpawnPoint.h"

#include <gmock/gmock.h>

namespace game::testing {
namespace {

// Starts with a comma because it is spliced in behind objects already in the level's list.
constexpr const char* kArenaExtras = R"(,
    {"name": "Enemy_A", "tag": "Enemy"}, {"name": "Enemy_B", "tag": "Enemy"},
    {"name": "Spawner", "components": [{"type": "FakeSpawner"}]},
    {"name": "Gate", "components": [{"type": "PlayerSpawnPoint", "m_id": "gate"}]})";

// The smallest concrete resource, needed only because the registry takes the interface.
class StillResource final : public IResource {
public:
    LootType GetLootType() const override { return LootType::Wood; }
    engine::Vector3 Position() const override { return GetTransform().Position(); }
    bool IsFarmTile() const override { return false; }
    bool IsRigidbodyDisabled() const override { return false; }
    bool IsDestroyed() const override { return false; }
    void DestroyMeAndSpawnLoot(const engine::Vector3&) override {}
    void SpawnLoot(const engine::Vector3&) override {}
};

class StillInput final : public ICharacterInput {
public:
    engine::Vector2 GetInputVector() const override { return {0.f, 0.f}; }
};

class LevelTest : public FlowTestWorld {
protected:
    void SwitchTo(LevelType type, int index) {
        Manager().SwitchLevel(type, index, "", false);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Manager().IsSwitchingLevel());
        ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
    }
    void KillEnemy(const char* name) {
        engine::GameObject* enemy = GetWorld().FindByName(name);
        ASSERT_NE(enemy, nullptr);
        // Both steps are needed: deactivating takes the enemy out of the search for active ones,
        // and the event raises the kill count. With either one alone the arena would not be won.
        enemy->SetActive(false);
        ICharacterStatus::OnEnemyDeath()();
    }
    FakeCharacter& Hero() { return *Level()->Player()->GetComponent<FakeCharacter>(); }
};

TEST_F(LevelTest, AnArenaIsWonWhenItsSpawnerHasEndedAndNoEnemyRemains) {
    AddGameContent(1, 2, kArenaExtras);
    StartAndInitialise();
    SwitchTo(LevelType::Dungeon, 0);
    std::vector<std::pair<LevelType, int>> completed;
    auto subscription = LevelManager::OnLevelCompleted().Subscribe(
        [&](LevelType type, int index) { completed.emplace_back(type, index); });

    KillEnemy("Enemy_A");
    KillEnemy("Enemy_B");
    // Kills and an empty arena are in place by now, so only the spawner holds back the win.
    Frames(2);
    EXPECT_EQ(Level()->State(), LevelState::Playing) << "the spawner has not ended";
    EXPECT_FLOAT_EQ(Level()->Progress(), 0.5f);
    GetWorld().FindObjectOfType<FakeSpawner>()->ended = true;
    Frames(2);
    EXPECT_EQ(Level()->State(), LevelState::Won);
    EXPECT_THAT(completed, ::testing::ElementsAre(std::make_pair(LevelType::Dungeon, 0)));
    // Two arenas and a fresh record: count 0 + 1 is below 2, so the index steps in order from 0 to
    // 1.
    EXPECT_EQ(Manager().SaveManager().Data().m_dungeonLevelCount, 1);
    EXPECT_EQ(Manager().SaveManager().Data().m_dungeonLevelIndex, 1);
}

TEST_F(LevelTest, APlayerWhoDiesWithTheLastEnemyWinsOnlyAfterTheRevive) {
    AddGameContent(1, 1, kArenaExtras);
    StartAndInitialise();
    SwitchTo(LevelType::Dungeon, 0);
    // The spawner has ended from the outset, so the player's death is the only thing left that can
    // delay the win.
    GetWorld().FindObjectOfType<FakeSpawner>()->ended = true;
    int deaths = 0, revives = 0;
    auto onDeath = LevelManager::OnPlayerDeath().Subscribe([&](LevelType, int) { ++deaths; });
    auto onRevive = LevelManager::OnPlayerRevived().Subscribe([&](LevelType, int) { ++revives; });

    KillEnemy("Enemy_A");
    KillEnemy("Enemy_B");
    // Hits before the next frame, so the level is Dead before Update can test for the win.
    Hero().Hit(100);
    Frames(3);
    EXPECT_EQ(Level()->State(), LevelState::Dead);
    Hero().Revive();
    // The revive event sets the state at once; the win itself needs the frame that follows.
    EXPECT_EQ(Level()->State(), LevelState::Playing);
    Frames(1);
    EXPECT_EQ(Level()->State(), LevelState::Won);
    Hero().Hit(100);   // nothing changes a won level
    EXPECT_EQ(Level()->State(), LevelState::Won);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(revives, 1);
}

TEST_F(LevelTest, ArenasAreWalkedInOrderThenPickedAtRandomButNeverTheSameTwice) {
    AddGameContent(1, 5);
    StartAndInitialise();
    const SaveData& record = Manager().SaveManager().Data();
    std::vector<int> next;
    for (int completion = 1; completion <= 8; ++completion) {
        // Plays the arena the record names, as a real run would, so each choice builds on the one
        // before.
        SwitchTo(LevelType::Dungeon, record.m_dungeonLevelIndex);
        const int played = GameManager::CurrentLevelIndex();
        Level()->CompleteLevel();
        next.push_back(record.m_dungeonLevelIndex);
        EXPECT_EQ(record.m_dungeonLevelCount, completion);
        // The fifth completion is the first random one: the count before it is 4, and 4 + 1 is no
        // longer below 5.
        if (completion >= 5) {
            EXPECT_NE(record.m_dungeonLevelIndex, played);
            EXPECT_GE(record.m_dungeonLevelIndex, 0);
            EXPECT_LT(record.m_dungeonLevelIndex, 5);
        }
    }
    // Only the first four choices are fixed. The random ones are checked by range and by differing
    // from the arena just played.
    EXPECT_THAT(std::vector<int>(next.begin(), next.begin() + 4), ::testing::ElementsAre(1, 2, 3, 4));
}

TEST_F(LevelTest, PendingGoldWaitsWhileThePlayerIsDead) {
    AddGameContent();
    StartAndInitialise();
    Hero().Hit(100);
    Level()->AddPendingGold(30);
    Frames(5);
    // The player starts with 10 coins, so the 30 pending ones make 40 after the revive.
    EXPECT_EQ(Manager().SaveManager().GetCoins(), 10);
    EXPECT_EQ(Level()->PendingGold(), 30);
    Hero().Revive();
    Frames(1);
    EXPECT_EQ(Manager().SaveManager().GetCoins(), 40);
    EXPECT_EQ(Level()->PendingGold(), 0);
}

TEST_F(LevelTest, ExperienceShowsAFloatingTextAboveThePlayer) {
    AddGameContent();
    StartAndInitialise();
    Manager().SaveManager().AddPlayerExp(7);
    Frames(1);
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(ShownTexts()[0].kind, "Invalid");
    EXPECT_EQ(ShownTexts()[0].amount, 7);
    // The text stands two units above the player, the offset that comes from the game manager's
    // data.
    EXPECT_EQ(ShownTexts()[0].position, Level()->Player()->GetTransform().Position() + engine::Vector3(0, 2, 0));
}

TEST_F(LevelTest, RegistriesForgetObjectsThatAreGoneAndSpawnPointsAreFoundById) {
    AddGameContent(1, 1, kArenaExtras);
    StartAndInitialise();
    // One object carries both components, so destroying it must empty both registries.
    engine::GameObject& tree = Create("Tree", &Level()->GetTransform());
    StillResource& resource = tree.AddComponent<StillResource>();
    StillInput& enemy = tree.AddComponent<StillInput>();
    Level()->AddResource(resource);
    Level()->AddEnemy(enemy);
    ASSERT_EQ(Level()->Resources().size(), 1u);
    ASSERT_EQ(Level()->Enemies().size(), 1u);
    EXPECT_EQ(Level()->Resources()[0].Get(), &resource);
    EXPECT_EQ(Level()->Enemies()[0].Get(), &enemy);
    GetWorld().Destroy(tree);
    // The references die with the object, but the entries go only when the level's Update sweeps
    // them.
    Frames(2);
    EXPECT_TRUE(Level()->Resources().empty());
    EXPECT_TRUE(Level()->Enemies().empty());

    ASSERT_NE(Level()->GetPlayerSpawnPoint("gate"), nullptr);
    EXPECT_EQ(Level()->GetPlayerSpawnPoint("gate")->m_id, "gate");
    EXPECT_EQ(Level()->GetPlayerSpawnPoint(""), nullptr);
    EXPECT_EQ(Level()->GetPlayerSpawnPoint("nowhere"), nullptr);
    EXPECT_EQ(LevelManager::Instance(), Level());
}

}  // namespace
}  // namespace game::testing
