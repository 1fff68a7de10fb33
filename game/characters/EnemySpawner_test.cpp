// The arena's fighting on a small baked navmesh: waves come on the clock or wait for their enemies, enemies chase
// the player along the mesh and plan again only when it has moved (and only now and then when it cannot be
// reached), their death pays out and removes them, and content that could not fight is refused when it loads.
#include "engine/content/Instantiate.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTestWorld.h"
#include "game/characters/EnemyDeathHandler.h"
#include "game/characters/EnemyInput.h"
#include "game/characters/EnemySpawner.h"
#include "game/characters/PathFinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vector3;

// An enemy as the arenas ship one, without the look: a body, health and the three enemy parts.
constexpr const char* kEnemy = R"({"object": {"name": "Enemy", "tag": "Enemy", "components": [
    {"type": "Rigidbody", "m_freezeRotationX": true, "m_freezeRotationY": true, "m_freezeRotationZ": true},
    {"type": "CapsuleCollider", "m_center": [0, 1, 0], "m_radius": 0.4, "m_height": 2},
    {"type": "CharacterTransform"},
    {"type": "CharacterStatus", "m_stats": {"movementSpeed": 0.5, "maxHealth": 2, "strength": 3}},
    {"type": "CharacterMovement"},
    {"type": "EnemyInput"},
    {"type": "EnemyDeathHandler", "m_expForPlayer": 2}]}})";

class ArenaWorld : public CharacterTestWorld {
protected:
    ArenaWorld() {
        m_navigation = &GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>());
        AddContent("enemy", kEnemy);
    }
    // A fresh level with a 40 m square of ground (and the player standing on it when asked for).
    engine::GameObject* Arena(const Vector3* playerAt = nullptr) {
        engine::GameObject* player = nullptr;
        if (playerAt) {
            player = &Create("Player");
            player->SetTag(engine::Tag::Of("Player"));
            player->GetTransform().SetPosition(*playerAt);
        }
        StartLevel(player);
        Ground({0, -0.5f, 0}, {40, 1, 40});
        return player;
    }
    // A walkable box below the level; Bake() makes the navmesh of everything laid so far.
    void Ground(const Vector3& centre, const Vector3& size) {
        engine::GameObject& ground = Create("Ground", &m_levelObject->GetTransform());
        ground.SetLayer(8);
        ground.GetTransform().SetPosition(centre);
        ground.AddComponent<engine::BoxCollider>().SetSize(size);
    }
    void Bake() {
        ASSERT_NE(m_navigation->BakeAndRegister(GetWorld(), m_levelObject->SceneHandle(), engine::NavMeshBuildSettings{},
                                                1u << 8), 0u);
    }
    engine::GameObject& Point(const std::string& name, const Vector3& at) {
        engine::GameObject& point = Create(name, &m_levelObject->GetTransform());
        point.GetTransform().SetPosition(at);
        return point;
    }
    // A spawner below the level with waves of the test enemy: counts[w] spawn data per wave, each with
    // pointsPerData points on a row along x.
    EnemySpawner& Spawner(const std::vector<int>& counts, int pointsPerData, bool skipDeadCheck, float first = 0.f) {
        engine::GameObject& object = Create("Spawner", &m_levelObject->GetTransform());
        auto& spawner = object.AddComponent<EnemySpawner>();
        spawner.m_firstWaveDelay = first;
        spawner.m_spawnDelay = 1;
        spawner.m_timeBetweensWaves = 5;
        spawner.m_skipAllEnemiesDeadCheck = skipDeadCheck;
        float x = -8;
        for (int count : counts) {
            EnemyWave wave;
            for (int d = 0; d < count; ++d) {
                EnemySpawnData data;
                data.enemyPrefab = engine::AssetRef<engine::Template>("enemy", Content().FindTemplate("enemy"));
                data.stats = {0.f, 0, 0, 0, 0};
                for (int p = 0; p < pointsPerData; ++p) data.spawnPoints.emplace_back(&Point("P", {x += 1.5f, 0, 8}));
                wave.enemySpawns.push_back(std::move(data));
            }
            spawner.m_waves.push_back(std::move(wave));
        }
        return spawner;
    }
    std::vector<CharacterStatus*> Enemies() {
        std::vector<CharacterStatus*> all, enemies;
        m_levelObject->GetComponentsInChildren(all);
        for (CharacterStatus* c : all) {
            if (c->Type() == CharacterType::Enemy) enemies.push_back(c);
        }
        return enemies;
    }
    double Now() { return GetTime().GameTime(); }

    engine::NavigationSystem* m_navigation = nullptr;
};

// --- the wave routine

struct WaveClockCase {
    const char* name;
    bool skipDeadCheck;
    bool killOnSight;   // every enemy dies the frame it appears
};

class WaveClock : public ArenaWorld, public ::testing::WithParamInterface<WaveClockCase> {};

// Two spawn data of three points each, one second apart: six enemies one per second, and the pause starts one
// second after the sixth, whether the wave is timed or waits for enemies that are already all dead.
TEST_P(WaveClock, SixEnemiesComeOnePerSecondAndTheWaveEndsASecondAfterTheLast) {
    Arena();
    Bake();
    EnemySpawner& spawner = Spawner({2}, 3, GetParam().skipDeadCheck);
    std::vector<double> spawnTimes;
    double ended = -1;
    const engine::Subscription end = EnemySpawner::OnWaveEnd().Subscribe([&](int) { ended = Now(); });
    Frames(1);
    const double start = Now();
    for (int i = 0; i < 50 * 8 && ended < 0; ++i) {
        const std::vector<CharacterStatus*> enemies = Enemies();
        if (GetParam().killOnSight) {
            for (CharacterStatus* enemy : enemies) {
                if (enemy->IsDead()) continue;
                spawnTimes.push_back(Now() - start);
                enemy->TakeDamage(enemy->GetHealth(), {}, false);
            }
        } else {
            while (spawnTimes.size() < enemies.size()) spawnTimes.push_back(Now() - start);
        }
        Frames(1);
    }
    ASSERT_EQ(spawnTimes.size(), 6u);
    for (size_t k = 0; k < spawnTimes.size(); ++k) EXPECT_NEAR(spawnTimes[k], static_cast<double>(k), 0.05) << k;
    EXPECT_NEAR(ended - start, 6.0, 0.05);
    EXPECT_TRUE(spawner.IsIntermission());
    EXPECT_FALSE(spawner.HasEnded());
}

INSTANTIATE_TEST_SUITE_P(, WaveClock, ::testing::Values(WaveClockCase {"timed", true, false},
                                                        WaveClockCase {"waitingForTheDead", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wave that waits for its enemies does not end while one lives, and ends in the frame after the last falls.
TEST_F(ArenaWorld, AWaveWaitingForItsEnemiesEndsOnlyOnceTheLastIsDown) {
    Arena();
    Bake();
    EnemySpawner& spawner = Spawner({1, 1}, 2, false);
    Frames(50 * 6);
    ASSERT_EQ(Enemies().size(), 2u);
    EXPECT_FALSE(spawner.WaveCleared());
    Enemies()[0]->TakeDamage(100, {}, false);
    Frames(2);
    EXPECT_FALSE(spawner.WaveCleared());
    Enemies()[0]->TakeDamage(100, {}, false);
    Frames(2);
    EXPECT_TRUE(spawner.WaveCleared());
    EXPECT_EQ(spawner.WaveIndex(), 0);
    EXPECT_NEAR(spawner.IntermissionTime(), spawner.m_timeBetweensWaves, kStep + 0.001f) << "the pause has begun";
}

// Three one-enemy waves on the clock: progress 0 in wave 1, a third once it is over, two thirds after wave 2 and
// 1 at the end, which comes m_lastWaveEndTime after the last wave.
TEST_F(ArenaWorld, ProgressOfThreeWavesStepsByThirdsAndEndsAfterTheLastPause) {
    Arena();
    Bake();
    EnemySpawner& spawner = Spawner({1, 1, 1}, 1, true, 2.f);
    std::vector<float> progressAtEnd;
    const engine::Subscription began = EnemySpawner::OnWaveStart().Subscribe([&](int) {
        progressAtEnd.push_back(spawner.Progress());
    });
    const engine::Subscription end = EnemySpawner::OnWaveEnd().Subscribe([&](int) {
        progressAtEnd.push_back(spawner.Progress());
    });
    Frames(1);
    EXPECT_TRUE(spawner.WaitingForFirstWave());
    EXPECT_NEAR(spawner.IntermissionTime(), 2.f - kStep, 1e-3f);
    const double start = Now() - kStep;
    ASSERT_GE(FramesUntil([&] { return spawner.HasEnded(); }, 50 * 30), 0);
    // Delays: 2 first, then per wave 1 spawn + 5 pause, the last pause 2.5 instead.
    EXPECT_NEAR(Now() - start, 2 + 3 * 1 + 2 * 5 + 2.5, 0.1);
    const std::vector<float> expected {0.f, 0.f, 1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f};
    ASSERT_EQ(progressAtEnd.size(), expected.size());
    // The end event is raised before the wave counts as cleared, so each pair reads the wave's own progress.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progressAtEnd[i], expected[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(spawner.Progress(), 1.f);
}

TEST_F(ArenaWorld, ASpawnerWithoutWavesEndsAfterTheFirstDelayAndTakesNoLastPause) {
    Arena();
    Bake();
    EnemySpawner& spawner = Spawner({}, 0, true, 1.f);
    const double start = Now();
    ASSERT_GE(FramesUntil([&] { return spawner.HasEnded(); }, 600), 0);
    EXPECT_NEAR(Now() - start, 1.0, 0.05);
}

// A spawn point off the navmesh spawns nothing and says which point it was.
TEST_F(ArenaWorld, ASpawnPointOffTheNavmeshIsNamedAndLeftOut) {
    Arena();
    Bake();
    EnemySpawner& spawner = Spawner({1}, 2, true);
    spawner.m_waves[0].enemySpawns[0].spawnPoints[1]->GetTransform().SetPosition({60, 0, 60});
    spawner.m_waves[0].enemySpawns[0].spawnPoints[1]->SetName("Far");
    Frames(50 * 3);
    EXPECT_EQ(Enemies().size(), 1u);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "spawn point 'Far' is off the navmesh"));
}

// The spawn data's stats are added before the enemy starts, so it starts with the raised health.
TEST_F(ArenaWorld, AddedStatsRaiseTheStartingHealth) {
    Arena();
    Bake();
    EnemySpawner& spawner = Spawner({1}, 1, true);
    spawner.m_waves[0].enemySpawns[0].stats = {0.25f, 0, 3, 2, 7};
    Frames(3);
    ASSERT_EQ(Enemies().size(), 1u);
    const CharacterStatus& enemy = *Enemies()[0];
    EXPECT_EQ(enemy.GetHealth(), 5);
    EXPECT_EQ(enemy.GetStats().strength, 5);
    EXPECT_FLOAT_EQ(enemy.GetStats().movementSpeed, 0.75f);
    EXPECT_EQ(enemy.GetStats().lootCapacity, 0) << "the capacity is not added";
}

// --- the chase

// The player on a second platform no path reaches: the enemy waits, and tries again twice a second at most, not
// every frame.
TEST_F(ArenaWorld, AnEnemyThatCannotReachThePlayerTriesAgainTwiceASecondAtMost) {
    const Vector3 island(30, 0, 0);
    engine::GameObject& player = *Arena(&island);
    Ground({30, -0.5f, 0}, {6, 1, 6});
    Bake();
    engine::GameObject& enemy = engine::Instantiate(*Content().FindTemplate("enemy"), {0, 0, 0}, {1, 0, 0, 0},
                                                    &m_levelObject->GetTransform());
    PathFinding::ResetQueryCounts();
    int queries = 0;
    for (int i = 0; i < 50 * 3; ++i) {
        // The player keeps moving on its platform, so every frame would be a reason to plan again.
        player.GetTransform().SetPosition({30.f + (i % 2 ? 1.5f : -1.5f), 0, 0});
        Frames(1);
        queries += PathFinding::QueriesThisFrame();
    }
    EXPECT_GE(queries, 3);
    EXPECT_LE(queries, 8) << "about one plan per half second, where every frame would be 150";
    EXPECT_FALSE(enemy.GetComponent<EnemyInput>()->HasPath());
    EXPECT_LT(glm::length(enemy.GetTransform().Position() - Vector3(0, 0, 0)), 0.5f) << "it stands still";
}

// A reachable player is run down along the mesh, around a wall in the way, and the enemy plans again only when
// the player has moved at least m_epsilon from the last goal.
TEST_F(ArenaWorld, AnEnemyRunsThePlayerDownAroundAWallAndPlansOnlyWhenThePlayerMoved) {
    const Vector3 behind(0, 0, -5);
    engine::GameObject& player = *Arena(&behind);
    engine::GameObject& wall = Create("Wall", &m_levelObject->GetTransform());
    wall.GetTransform().SetPosition({0, 1, 0});
    wall.AddComponent<engine::BoxCollider>().SetSize({12, 2, 1});
    Bake();
    engine::GameObject& enemy = engine::Instantiate(*Content().FindTemplate("enemy"), {0, 0, 5}, {1, 0, 0, 0},
                                                    &m_levelObject->GetTransform());
    auto& input = *enemy.GetComponent<EnemyInput>();
    PathFinding::ResetQueryCounts();
    int queries = 0;
    const int frames = FramesUntil([&] {
        queries += PathFinding::QueriesThisFrame();
        return glm::length(enemy.GetTransform().Position() - player.GetTransform().Position()) < 1.6f;
    }, 50 * 10);
    ASSERT_GE(frames, 0) << "it reached the player";
    EXPECT_EQ(queries, 1) << "a player standing still is planned for once";
    EXPECT_NEAR(input.TargetPos().z, -5.f, 0.5f);

    player.GetTransform().SetPosition({0.5f, 0, -5});
    Frames(5);
    EXPECT_EQ(PathFinding::WorstFrameQueries(), 1);
    player.GetTransform().SetPosition({3, 0, -5});
    queries = 0;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        queries += PathFinding::QueriesThisFrame();
    }
    EXPECT_EQ(queries, 1) << "a move of more than m_epsilon plans again";
}

// --- content checks

struct BadArenaCase {
    const char* name;
    const char* enemy;      // the enemy template
    const char* spawn;      // one spawn data entry
    const char* expected;   // in the error
};

class BadArena : public ArenaWorld, public ::testing::WithParamInterface<BadArenaCase> {};

TEST_P(BadArena, IsRefusedWhenItLoadsNamingWhatIsWrong) {
    AddContent("bad_enemy", GetParam().enemy);
    const std::string level = std::string(R"({"object": {"name": "Arena", "children": [
        {"name": "P0", "position": [0, 0, 4]},
        {"name": "Spawner", "components": [{"type": "EnemySpawner", "m_waves": [{"enemySpawns": [)") +
                              GetParam().spawn + "]}]}]}]}}";
    const std::string error = ContentErrorOf("arena", level);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

constexpr const char* kNoDeath = R"({"object": {"name": "Husk", "tag": "Enemy", "components": [
    {"type": "Rigidbody"}, {"type": "CharacterStatus"}, {"type": "CharacterMovement"}, {"type": "EnemyInput"}]}})";

INSTANTIATE_TEST_SUITE_P(, BadArena, ::testing::Values(
    BadArenaCase {"noSpawnPoints", kEnemy, R"({"enemyPrefab": "enemy", "spawnPoints": []})",
                  R"(/m_waves/0/enemySpawns/0/spawnPoints: object "Spawner": at least one spawn point)"},
    BadArenaCase {"enemyWithoutDeath", kNoDeath, R"({"enemyPrefab": "bad_enemy", "spawnPoints": [{"ref": "P0"}]})",
                  "enemy template bad_enemy with a EnemyDeathHandler on its root"},
    BadArenaCase {"statsLeavingNoHealth", kEnemy,
                  R"({"enemyPrefab": "enemy", "stats": {"maxHealth": -5}, "spawnPoints": [{"ref": "P0"}]})",
                  R"(/enemySpawns/0/stats: object "Spawner": stats that leave the enemy at least 1 maxHealth)"},
    BadArenaCase {"negativeStrength", kEnemy,
                  R"({"enemyPrefab": "enemy", "stats": {"strength": -9}, "spawnPoints": [{"ref": "P0"}]})",
                  "a strength of at least 0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadStatCase {
    const char* stat;
    const char* value;
};

class BadStat : public ArenaWorld, public ::testing::WithParamInterface<BadStatCase> {};

TEST_P(BadStat, ACharacterWithAStatBelowZeroIsRefusedNamingTheStat) {
    const std::string json = std::string(R"({"object": {"name": "Thing", "components": [{"type": "CharacterStatus",
        "m_stats": {")") + GetParam().stat + "\": " + GetParam().value + "}}]}}";
    const std::string error = ContentErrorOf("thing", json);
    EXPECT_NE(error.find(std::string("m_stats/") + GetParam().stat), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(, BadStat, ::testing::Values(BadStatCase {"movementSpeed", "-1"},
                                                      BadStatCase {"maxHealth", "0"}, BadStatCase {"strength", "-2"},
                                                      BadStatCase {"lootCapacity", "-1"}),
                         [](const auto& info) { return std::string(info.param.stat); });

}  // namespace
}  // namespace game
