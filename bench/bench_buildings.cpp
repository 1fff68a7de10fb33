// Opening the building window of the first world's main building, headless on the shipped content: the first
// opening (the window is made from its template) and later ones (the kept window shown again). Only the opening
// call is timed; closing and the frames between run outside the clock.
#include "app/tallowmere/GameSession.h"
#include "bench/BenchTempFolder.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"
#include "engine/scene/Transform.h"
#include "game/economy/BuildingTrigger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UINpcBuilding.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct BuildingBench {
    BenchTempFolder data;
    std::unique_ptr<game::GameSession> session;
    game::BuildingTrigger* hall = nullptr;

    bool Start() {
        engine::Log::SetPrinting(false);
        game::CommandLine options;
        options.headless = true;
        options.fastBoot = true;
        options.consent = "accept";
        options.adsInitDelay = 0;
        options.dataDir = data.path.string();
        engine::Layers::ResetToDefaults();
        engine::ProcessState::ResetAll();
        session = std::make_unique<game::GameSession>(options);
        if (!session->Start()) return false;
        engine::Engine& engine = session->GetEngine();
        if (!engine.RunUntil([] { return game::GameManager::IsInitialized(); }, 3000)) return false;
        engine.RunFrames(30);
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
        session->GetEngine().RunFrames(60);   // the closing animation ends
    }
};

void BM_OpenBuildingWindowFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuildingBench bench;
        if (!bench.Start()) return state.SkipWithError("no game with a main building");
        state.ResumeTiming();
        state.SetIterationTime(bench.OpenMs() / 1000.0);
    }
}
BENCHMARK(BM_OpenBuildingWindowFirstTime)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenBuildingWindowAgain(benchmark::State& state) {
    BuildingBench bench;
    if (!bench.Start()) return state.SkipWithError("no game with a main building");
    bench.OpenMs();
    bench.Close();
    for (auto _ : state) {
        state.SetIterationTime(bench.OpenMs() / 1000.0);
        bench.Close();
    }
}
BENCHMARK(BM_OpenBuildingWindowAgain)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
