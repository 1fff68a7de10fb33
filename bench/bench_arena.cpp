// An arena frame under load, headless on the shipped content: arena 0 with 50 goblins chasing the player along
// the navmesh while the player walks a circle (so their plans keep going stale), physics included. Reports the
// time per frame and the most path plans any frame made (the planning ration caps it).
#include "bench/BenchGameSession.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterInteractionTrigger.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/EnemyInput.h"
#include "game/characters/PathFinding.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 50;

void BM_ArenaFrameWithFiftyChasers(benchmark::State& state) {
    BenchGameSession run;
    if (!run.Open()) return state.SkipWithError("content did not load");
    engine::Engine& engine = run.Engine();
    if (!run.WaitForGame()) return state.SkipWithError("no start");
    game::GameManager::Instance()->SwitchLevel(game::LevelType::Dungeon, 0, "", false);
    engine.RunUntil([] { return !game::GameManager::Instance()->IsSwitchingLevel(); }, 600);
    game::LevelManager* level = game::LevelManager::Instance();
    if (!level || game::GameManager::CurrentLevelType() != game::LevelType::Dungeon) return state.SkipWithError("no arena");

    // The arena's own spawner and its rockfall are taken out: the bench's 50 stand in a ring from the start and
    // live through the run.
    for (const char* name : {"EnemySpawner", "Rockfall"}) {
        if (engine::Transform* part = level->GetTransform().Find(name)) engine.GetWorld().Destroy(part->GetGameObject());
    }
    const auto goblin = engine.Content().FindTemplate("templates/enemy/goblin");
    for (int i = 0; i < kEnemies; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
        const float radius = 8.f + static_cast<float>(i % 3) * 1.5f;
        engine::Instantiate(*goblin, {radius * std::cos(angle), 0.05f, radius * std::sin(angle)}, {1, 0, 0, 0},
                            &level->GetTransform());
    }
    engine::GameObject* player = level->Player();
    auto* status = player->GetComponent<game::CharacterStatus>();
    auto* body = player->GetComponent<engine::Rigidbody>();
    // The hero does not swing back: all 50 keep chasing for the whole run.
    if (auto* swing = player->GetComponentInChildren<game::CharacterInteractionTrigger>()) swing->SetEnabled(false);
    engine.RunFrames(30);   // the enemies start and take their first plans

    game::PathFinding::ResetQueryCounts();
    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        status->SetHealth(1'000'000);   // bitten all the time, never dead
        const float t = static_cast<float>(frame++) / 60.f;
        body->SetPosition({5.f * std::cos(t * 0.8f), 0.05f, 5.f * std::sin(t * 0.8f)});
        const Clock::time_point start = Clock::now();
        engine.Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        frameMs.push_back(ms);
    }
    std::size_t live = 0;
    std::vector<game::EnemyInput*> enemies;
    level->GetGameObject().GetComponentsInChildren(enemies);
    live = enemies.size();
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["enemies"] = static_cast<double>(live);
    state.counters["p50_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
    state.counters["worst_frame_path_queries"] = game::PathFinding::WorstFrameQueries();
}
BENCHMARK(BM_ArenaFrameWithFiftyChasers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
