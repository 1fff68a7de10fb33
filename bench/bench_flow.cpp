// The game spine's speed on the shipped content, headless:
//   - start-up: from an empty process state to the first frame in which main-world level 0 exists, with the
//     fast boot and an ad SDK that reports at once (the boot and the SDK's waits pass on the simulated clock);
//   - a level switch into a 500-object level and back: the frame time of the switch's frames (its waits are
//     frames of their own), reported as the longest frame and the sum of the frames that do the work, for first
//     visits (the bake cache emptied, so the navmesh is baked) and for visits that take the cached bake.
#include "bench/BenchGameSession.h"
#include "engine/content/ContentLibrary.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/flow/GameManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartupToLevelZero(benchmark::State& state) {
    for (auto _ : state) {
        BenchGameSession run;
        const Clock::time_point start = Clock::now();
        if (!run.Open()) {
            state.SkipWithError("content did not load");
            return;
        }
        int frames = 0;
        while (!game::GameManager::CurrentLevel() && frames < 10'000) {
            run.Engine().Frame();
            ++frames;
        }
        run.Engine().Frame();   // level 0's first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["frames"] = frames + 1;
    }
}
BENCHMARK(BM_StartupToLevelZero)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A level of 500 objects: ground, rows of static boxes and pillars with renderers and colliders, the player.
std::string BigLevel() {
    std::string children = R"({"template": "templates/player/player", "name": "Player", "position": [0, 0, -30]},
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "scale": [80, 1, 80],
         "components": [{"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/grass"},
                        {"type": "BoxCollider"}]})";
    for (int i = 0; i < 166; ++i) {
        const int x = (i % 14) * 5 - 33, z = (i / 14) * 5 - 28;
        children += R"(, {"name": "Crate_)" + std::to_string(i) + R"(", "layer": "Obstacle", "position": [)" +
                    std::to_string(x) + ", 0.5, " + std::to_string(z) + R"(],
            "components": [{"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/wood", "m_castShadows": true},
                           {"type": "BoxCollider"}],
            "children": [{"name": "Lid", "position": [0, 0.6, 0], "scale": [1.1, 0.2, 1.1],
                          "components": [{"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/rock"}]},
                         {"name": "Marker", "position": [0, 1, 0]}]})";
    }
    return R"({"object": {"name": "Level_Big", "components": [{"type": "LevelManager", "m_levelType": "Peaceful",
        "m_navMeshData": {"enabled": true, "walkableLayers": ["Ground"]}, "m_overrideRenderSettings": true,
        "m_enableFog": true}], "children": [)" + children + "]}}";
}

int CountObjects(const engine::GameObject& root) {
    int count = 1;
    for (const engine::Transform* child : root.GetTransform().Children()) count += CountObjects(child->GetGameObject());
    return count;
}

struct SwitchTimes {
    double longestFrame = 0;   // the call itself counts as a frame: it saves
    double work = 0;           // the call and the longest frame; the other frames only wait
    double allFrames = 0;
};

SwitchTimes RunSwitch(engine::Engine& engine, game::GameManager& manager, int target) {
    SwitchTimes times;
    const Clock::time_point start = Clock::now();
    manager.SwitchLevel(game::LevelType::Peaceful, target, "", false);
    const double call = std::chrono::duration<double>(Clock::now() - start).count();
    double longest = 0;
    times.allFrames = call;
    // The old level dies at the end of the load's frame, so the frame after the switch counts too.
    for (bool after = false; manager.IsSwitchingLevel() || !after;) {
        after = !manager.IsSwitchingLevel();
        const Clock::time_point frameStart = Clock::now();
        engine.Frame();
        const double frame = std::chrono::duration<double>(Clock::now() - frameStart).count();
        longest = std::max(longest, frame);
        times.allFrames += frame;
    }
    times.longestFrame = std::max(longest, call);
    times.work = call + longest;
    return times;
}

void BM_LevelSwitch500(benchmark::State& state) {
    BenchGameSession run;
    if (!run.Open()) {
        state.SkipWithError("content did not load");
        return;
    }
    engine::Engine& engine = run.Engine();
    if (auto error = engine.Content().AddSource("levels/bench_big", "levels/bench_big.json", BigLevel())) {
        state.SkipWithError(error->what());
        return;
    }
    if (auto error = engine.Content().CompileAll()) {
        state.SkipWithError(error->what());
        return;
    }
    auto* navigation = engine.GetSystem<engine::NavigationSystem>();
    if (!navigation) {
        state.SkipWithError("no navigation system");
        return;
    }
    // Frame times are the point here, so the switch waits for its bake over frames as in a windowed run, not on
    // the worker as a headless run does for repeatability.
    navigation->SetBakeWait(engine::NavBakeWait::Frames);
    engine.RunUntil([] { return game::GameManager::IsInitialized(); }, 10'000);
    game::GameManager& manager = *game::GameManager::Instance();
    manager.m_mainWorldLevels[1] =
        engine::AssetRef<engine::Template>("levels/bench_big", engine.Content().FindTemplate("levels/bench_big"));

    double worstFirst = 0, worstCached = 0, work = 0, allFrames = 0;
    int switches = 0, objects = 0;
    const int bakesBefore = navigation->Builder().BakeCount();
    for (auto _ : state) {
        double iterationWork = 0;
        navigation->Builder().ClearCache();   // both levels are first visits again
        for (const bool cached : {false, true}) {
            for (const int target : {1, 0}) {
                const SwitchTimes times = RunSwitch(engine, manager, target);
                if (target == 1) objects = CountObjects(*manager.CurrentLevelObject());
                double& worst = cached ? worstCached : worstFirst;
                worst = std::max(worst, times.longestFrame);
                iterationWork += times.work;
                allFrames += times.allFrames;
                ++switches;
            }
        }
        work += iterationWork;
        state.SetIterationTime(iterationWork / 4);
    }
    state.counters["worst_frame_first_visit_ms"] = worstFirst * 1000;
    state.counters["worst_frame_cached_bake_ms"] = worstCached * 1000;
    state.counters["work_ms_per_switch"] = work / switches * 1000;
    state.counters["all_frames_ms_per_switch"] = allFrames / switches * 1000;
    state.counters["bakes"] = navigation->Builder().BakeCount() - bakesBefore;
    state.counters["level_objects"] = objects;
}
BENCHMARK(BM_LevelSwitch500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
