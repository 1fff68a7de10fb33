// Scenarios of the arenas, headless, on the shipped content: the unattended player fights arena 0's waves to the
// win, and a player near death dies, is frozen, and is revived by the death window's ad or goes home from it.
#include "ads/GameRewardedAdButton.h"
#include "app/tallowmere/SessionScenario.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterInteractionTrigger.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/EnemyDeathHandler.h"
#include "game/characters/EnemyInput.h"
#include "game/characters/EnemySpawner.h"
#include "game/characters/FadeAndDestroyOnGroundCollision.h"
#include "game/characters/PathFinding.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "save/SaveDataFunctions.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UIDeath.h"

#include <vector>

namespace game {
namespace {

class ArenaScenario : public SessionScenario {
protected:
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    void EnterArena(int index) {
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        GameManager::Instance()->SwitchLevel(LevelType::Dungeon, index, "", false);
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5));
        ASSERT_EQ(GameManager::CurrentLevelType(), LevelType::Dungeon);
    }
    static CharacterStatus& Player() {
        return *LevelManager::Instance()->Player()->GetComponent<CharacterStatus>();
    }
    static UIDeath* DeathWindow() {
        UIDeath* window = GameUIManager::Instance()->GetGameObject().GetComponentInChildren<UIDeath>();
        return window && !window->IsClosing() ? window : nullptr;
    }
    static std::vector<CharacterStatus*> LiveEnemies() {
        std::vector<CharacterStatus*> all, live;
        LevelManager::Instance()->GetGameObject().GetComponentsInChildren(all);
        for (CharacterStatus* c : all) {
            if (c->Type() == CharacterType::Enemy && !c->IsDead()) live.push_back(c);
        }
        return live;
    }
    // The hero's jointed model: lying when its up axis is near level with the ground.
    static engine::Animator& HeroModel() {
        return *LevelManager::Instance()->Player()->GetComponentInChildren<engine::Animator>();
    }
    static float ModelUpness() { return (HeroModel().GetTransform().Rotation() * engine::Vectors::Up).y; }
    static std::vector<engine::Ref<FadeAndDestroyOnGroundCollision>> RemainsInLevel() {
        std::vector<FadeAndDestroyOnGroundCollision*> found;
        LevelManager::Instance()->GetGameObject().GetComponentsInChildren(found);
        return {found.begin(), found.end()};
    }
    // Lets the first wave come to a hero standing at its spawn with one health left.
    void DieInTheFirstWave() {
        Player().SetHealth(1);
        ASSERT_TRUE(RunUntil([] { return Player().IsDead(); }, 30)) << "a goblin reaches the hero";
    }
};

// The unattended player walks into arena 0 and fights: every wave starts and ends, the level is won once the last
// enemy is down, and the win counts in the save's arena count (and nowhere else).
TEST_F(ArenaScenario, AutoplayClearsEveryWaveOfArenaZeroAndTheWinCountsInTheSave) {
    m_options.autoplay = true;
    m_options.adWatch = "finish";
    m_options.adLength = 2;
    engine::LogCapture log;
    Launch();
    EnterArena(0);
    const EnemySpawner* spawner = LevelManager::Instance()->GetGameObject().GetComponentInChildren<EnemySpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_GE(spawner->WaveCount(), 3);
    std::vector<int> started, ended;
    int kills = 0, completions = 0;
    const engine::Subscription a = EnemySpawner::OnWaveStart().Subscribe([&](int i) { started.push_back(i); });
    const engine::Subscription b = EnemySpawner::OnWaveEnd().Subscribe([&](int i) { ended.push_back(i); });
    const engine::Subscription c = EnemyDeathHandler::OnEnemyDeath().Subscribe([&](CharacterStatus&) { ++kills; });
    const engine::Subscription d =
        LevelManager::OnLevelCompleted().Subscribe([&](LevelType type, int) { completions += type == LevelType::Dungeon; });
    PathFinding::ResetQueryCounts();

    const bool won = RunUntil([&] { return completions > 0; }, 240);
    for (const engine::LogLine& line : log.Lines()) {
        if (!won && (line.message.find("Autoplay") != std::string::npos || line.level != engine::LogLevel::Info)) std::printf("%s\n", line.message.c_str());
    }
    ASSERT_TRUE(won)
        << "waves started " << started.size() << ", kills " << kills << ", enemies left " << LiveEnemies().size()
        << " in " << LevelManager::Instance()->GetGameObject().Name();
    const std::vector<int> all {0, 1, 2};
    EXPECT_EQ(started, all);
    EXPECT_EQ(ended, all);
    int spawned = 0;
    for (const EnemyWave& wave : spawner->m_waves) {
        for (const EnemySpawnData& data : wave.enemySpawns) spawned += static_cast<int>(data.spawnPoints.size());
    }
    EXPECT_EQ(kills, spawned) << "every enemy of every wave fell";
    EXPECT_TRUE(spawner->HasEnded());
    EXPECT_EQ(LevelManager::Instance()->State(), LevelState::Won);
    EXPECT_LE(PathFinding::WorstFrameQueries(), PathFinding::kMaxQueriesPerFrame);

    m_session->Quit();
    const std::optional<SaveData> saved = SaveDataFunctions::Load(m_root / "data" / "Tallowmere.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->m_dungeonLevelCount, 1);
    EXPECT_EQ(saved->m_dungeonLevelIndex, 1) << "the next arena is the second";
    EXPECT_EQ(saved->m_numCompletedLevels, 0) << "no operation of the game raises it";
}

// Death freezes the hero and opens the window; the watched ad revives it with full health, blasts the enemies
// around it and keeps it from harm for the revival's spell, after which a hit lands again.
TEST_F(ArenaScenario, ADyingHeroFreezesAndTheWatchedReviveAdBlastsTheEnemiesAroundAndShieldsIt) {
    m_options.adWatch = "finish";
    m_options.adLength = 1;
    Launch();
    EnterArena(0);
    DieInTheFirstWave();
    CharacterStatus& player = Player();
    EXPECT_FALSE(player.GetComponent<CharacterMovement>()->Enabled()) << "no movement";
    EXPECT_FALSE(player.GetGameObject().GetComponentInChildren<CharacterInteractionTrigger>(true)->Enabled())
        << "no automatic swing";
    EXPECT_EQ(LevelManager::Instance()->State(), LevelState::Dead);
    Engine().RunFrames(2);
    UIDeath* window = DeathWindow();
    ASSERT_NE(window, nullptr) << "the death window opened";
    Engine().RunFrames(58);
    EXPECT_TRUE(HeroModel().IsInState("Base", "Dead"));
    EXPECT_LT(std::abs(ModelUpness()), 0.2f) << "the fallen hero lies on the ground";

    // Frozen: the joystick's steering no longer moves the hero.
    Engine().RunFrames(60);
    const engine::Vector3 still = player.GetTransform().Position();
    Engine().RunFrames(60);
    EXPECT_LT(glm::length(engine::Vector2(player.GetTransform().Position().x - still.x,
                                          player.GetTransform().Position().z - still.z)), 0.05f);

    GameRewardedAdButton* revive = window->m_rvButtonRevive.Get();
    ASSERT_NE(revive, nullptr);
    ASSERT_TRUE(RunUntil([&] { return revive->CanBePressed(); }, 10)) << "a rewarded ad is ready";
    const GameManagerData& tuning = GameManager::DataOrDefaults();
    std::vector<engine::Ref<CharacterStatus>> near, far;
    revive->GetButton()->OnClick();
    ASSERT_TRUE(RunUntil([&] {
        if (player.IsDead()) {
            // The last look before the revival: who stands inside the blast.
            near.clear();
            far.clear();
            for (CharacterStatus* enemy : LiveEnemies()) {
                const float d = glm::length(enemy->GetTransform().Position() - player.GetTransform().Position());
                (d < tuning.m_reviveKillRadius - 0.5f ? near : far).emplace_back(enemy);
            }
        }
        return !player.IsDead();
    }, 10)) << "the watched ad revives the hero";
    EXPECT_EQ(player.GetHealth(), player.GetStats().maxHealth);
    EXPECT_FALSE(near.empty()) << "the wave stood around the fallen hero";
    Engine().RunFrames(1);
    for (const auto& enemy : near) EXPECT_EQ(enemy.Get(), nullptr) << "an enemy inside the blast is gone";
    const auto remains = RemainsInLevel();
    EXPECT_GE(remains.size(), near.size()) << "each blasted enemy falls where it stood";
    for (const auto& enemy : far) EXPECT_NE(enemy.Get(), nullptr) << "an enemy outside the blast stays";
    EXPECT_EQ(DeathWindow(), nullptr) << "the window went";
    EXPECT_TRUE(player.GetComponent<CharacterMovement>()->Enabled());
    EXPECT_EQ(LevelManager::Instance()->State(), LevelState::Playing);

    EXPECT_TRUE(player.IsInvulnerable());
    EXPECT_FALSE(player.TakeDamage(1, player.GetTransform().Position(), false)) << "shielded right after";
    Engine().RunFrames(60);
    EXPECT_TRUE(HeroModel().IsInState("Base", "Idle") || HeroModel().IsInState("Base", "Walk")) << "back on its feet";
    EXPECT_GT(ModelUpness(), 0.99f);
    Engine().RunFrames(30);
    for (const auto& fallen : remains) EXPECT_EQ(fallen.Get(), nullptr) << "the fallen enemies have vanished";
    Engine().RunFrames(static_cast<int>((tuning.m_reviveInvulnerableDuration - 2.f) * 60));
    EXPECT_FALSE(player.TakeDamage(1, player.GetTransform().Position(), false)) << "still shielded";
    Engine().RunFrames(60);
    EXPECT_TRUE(player.TakeDamage(1, player.GetTransform().Position(), false)) << "the spell is over";
}

// "Go home" leaves the arena for the last peaceful level; an ad closed early leaves the hero dead and the window up.
TEST_F(ArenaScenario, AnAdClosedEarlyKeepsTheWindowAndGoHomeLoadsTheLastPeacefulLevel) {
    m_options.adWatch = "close";
    m_options.adLength = 30;   // its close button shows long before the end
    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
    GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5));
    EnterArena(0);
    DieInTheFirstWave();
    Engine().RunFrames(2);
    UIDeath* window = DeathWindow();
    ASSERT_NE(window, nullptr);
    GameRewardedAdButton* revive = window->m_rvButtonRevive.Get();
    ASSERT_TRUE(RunUntil([&] { return revive->CanBePressed(); }, 10));
    revive->GetButton()->OnClick();
    ASSERT_TRUE(RunUntil([&] { return !revive->IsWaitingOnAd(); }, 10));
    Engine().RunFrames(10);
    EXPECT_TRUE(Player().IsDead()) << "a skipped ad revives nobody";
    ASSERT_EQ(DeathWindow(), window) << "and leaves the window open";

    window->GoHome();
    ASSERT_TRUE(RunUntil([] {
        return GameManager::CurrentLevelType() == LevelType::Peaceful && !GameManager::Instance()->IsSwitchingLevel();
    }, 10));
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1) << "the peaceful level it came from";
    EXPECT_EQ(DeathWindow(), nullptr);
    EXPECT_FALSE(Player().IsDead());
}

// --arena takes a run into that arena once the game is ready, as through the main world's gate: the save names it
// as the arena being fought, so a win there chooses the next one from it.
TEST_F(ArenaScenario, TheArenaSwitchGoesIntoThatArenaOnceTheGameIsReady) {
    m_options.arena = 1;
    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentLevelType() == LevelType::Dungeon; }, 40));
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5));
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
    EXPECT_EQ(GameManager::Instance()->SaveManager().Data().m_dungeonLevelIndex, 1);
}

// Every shipped arena: at least three waves, every spawn point on the arena's navmesh, and the enemies it sends
// find a complete path to the player's spawn.
TEST_F(ArenaScenario, EveryArenaHasThreeWavesWhoseSpawnPointsLieOnItsNavmesh) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
    const int arenas = static_cast<int>(GameManager::Instance()->m_dungeonLevels.size());
    ASSERT_GE(arenas, 3);
    for (int index = 0; index < arenas; ++index) {
        EnterArena(index);
        LevelManager* level = LevelManager::Instance();
        SCOPED_TRACE(level->GetGameObject().Name());
        const EnemySpawner* spawner = level->GetGameObject().GetComponentInChildren<EnemySpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_GE(spawner->WaveCount(), 3);
        const engine::Vector3 goal = level->Player()->GetTransform().Position();
        for (const EnemyWave& wave : spawner->m_waves) {
            for (const EnemySpawnData& data : wave.enemySpawns) {
                for (const auto& point : data.spawnPoints) {
                    engine::Vector3 at = point->GetTransform().Position();
                    EXPECT_TRUE(PathFinding::SamplePosition(at, 0.5f)) << point->Name();
                    engine::NavPath path;
                    int corner = -1;
                    engine::Vector3 reached;
                    EXPECT_TRUE(PathFinding::FindPath(at, goal, path, corner, reached, false)) << point->Name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace game
