// Opening the building window of the first world's main building, headless on the shipped content: the first
// opening (the window is made from its template) and later ones (the kept window shown again). Only the opening
// call is timed; closing and the frames between run outside the clock.
#include "bench/BenchGameSession.h"
#include "engine/scene/Transform.h"
#include "game/economy/BuildingTrigger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UINpcBuilding.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct BuildingBench : BenchGameSession {
    game::BuildingTrigger* hall = nullptr;

    bool StartWithHall() {
        if (!BenchGameSession::Start(30)) return false;
        engine::Transform* found = game::LevelManager::Instance()->GetTransform().Find("MainHall");
        hall = found ? found->GetGameObject().GetComponent<game::BuildingTrigger>() : nullptr;
        return hall != nullptr;
    }
    double OpenMs() {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(game::GameUIManager::Instance()->OpenNpcBuildingWindow(*hall));
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    void Close() {
        game::GameUIManager* manager = game::GameUIManager::Instance();
        if (game::UINpcBuilding* window = manager->NpcBuildingWindow()) manager->DeactivateUIElement(window);
        Engine().RunFrames(60);   // the closing animation ends
    }
};

void BM_OpenBuildingWindowFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuildingBench bench;
        if (!bench.StartWithHall()) return state.SkipWithError("no game with a main building");
        state.ResumeTiming();
        state.SetIterationTime(bench.OpenMs() / 1000.0);
    }
}
BENCHMARK(BM_OpenBuildingWindowFirstTime)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenBuildingWindowAgain(benchmark::State& state) {
    BuildingBench bench;
    if (!bench.StartWithHall()) return state.SkipWithError("no game with a main building");
    bench.OpenMs();
    bench.Close();
    for (auto _ : state) {
        state.SetIterationTime(bench.OpenMs() / 1000.0);
        bench.Close();
    }
}
BENCHMARK(BM_OpenBuildingWindowAgain)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
