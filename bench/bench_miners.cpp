// Loot miners and NPC windows on the shipped content, headless, in main-world level 0:
//   - production: 100 sawmills in the level, half of them handing their stock to the player by themselves; the
//     miners' own frame work (their Update), per frame;
//   - offline catch-up: 100 miners restored from a record saved 30 days ago (what the level load does for each);
//   - opening an NPC window: the player entering the sawmill's zone, the first time (the window is made) and
//     again after it closed (the window is reused).
#include "bench/BenchGameSession.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "game/economy/LootMiner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "save/manager/BinaryDate.h"
#include "ui/game/NpcWindowTrigger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct LevelZero : BenchGameSession {
    engine::GameObject& Level() { return game::GameManager::CurrentLevel()->GetGameObject(); }

    // Copies of the shipped sawmill in a grid away from the play area, every other one picking up by itself.
    std::vector<game::LootMiner*> AddMiners(int count) {
        const auto sawmill = Engine().Content().FindTemplate("templates/miner/sawmill");
        std::vector<game::LootMiner*> miners;
        for (int i = 0; i < count; ++i) {
            const engine::Vector3 at(-40.f - 6.f * (i % 10), 0.f, -40.f - 6.f * (i / 10));
            engine::GameObject& copy = engine::Instantiate(*sawmill, at, engine::Quaternion(1.f, 0.f, 0.f, 0.f),
                                                           &Level().GetTransform());
            game::LootMiner* miner = copy.GetComponent<game::LootMiner>();
            miner->m_autoPickupLoot = i % 2 == 0;
            miners.push_back(miner);
        }
        return miners;
    }
};

void BM_HundredMinersProducing(benchmark::State& state) {
    LevelZero game;
    if (!game.Start()) return state.SkipWithError("the game did not start");
    std::vector<game::LootMiner*> miners = game.AddMiners(100);
    for (int i = 0; i < 120; ++i) game.Engine().Frame();   // warm: stocks and pickups under way
    double total = 0;
    for (auto _ : state) {
        game.Engine().Frame();   // the frame's clock moves on; only the miners' work is timed
        const Clock::time_point start = Clock::now();
        for (game::LootMiner* miner : miners) miner->Update();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["us_per_frame"] = 1e6 * total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HundredMinersProducing)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_HundredMinersOfflineThirtyDays(benchmark::State& state) {
    LevelZero game;
    if (!game.Start()) return state.SkipWithError("the game did not start");
    std::vector<game::LootMiner*> miners = game.AddMiners(100);
    constexpr int64_t kThirtyDays = int64_t(30) * 24 * 3600 * game::BinaryDate::kTicksPerSecond;
    for (auto _ : state) {
        for (size_t i = 0; i < miners.size(); ++i) miners[i]->Restore(static_cast<int>(i % 5), static_cast<int>(i), kThirtyDays);
        benchmark::DoNotOptimize(miners.back()->Stock());
    }
}
BENCHMARK(BM_HundredMinersOfflineThirtyDays)->Unit(benchmark::kMicrosecond);

void BM_OpenNpcWindow(benchmark::State& state) {
    const bool reopen = state.range(0) == 1;
    for (auto _ : state) {
        LevelZero game;
        if (!game.Start()) return state.SkipWithError("the game did not start");
        engine::Transform* zoneAt = game.Level().GetTransform().Find("Sawmill/Zone");
        game::NpcWindowTrigger* zone = zoneAt ? zoneAt->GetGameObject().GetComponent<game::NpcWindowTrigger>() : nullptr;
        engine::Collider* body = game::GameManager::CurrentLevel()->Player()->GetComponent<engine::Collider>();
        if (!zone || !body) return state.SkipWithError("no sawmill zone or player body");
        if (reopen) {
            zone->OnTriggerEnter(*body);
            for (int i = 0; i < 30; ++i) game.Engine().Frame();
            zone->OnTriggerExit(*body);
            for (int i = 0; i < 60; ++i) game.Engine().Frame();
        }
        const Clock::time_point start = Clock::now();
        zone->OnTriggerEnter(*body);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!zone->Window()) return state.SkipWithError("the window did not open");
    }
}
BENCHMARK(BM_OpenNpcWindow)->Arg(0)->Arg(1)->ArgName("reopen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
