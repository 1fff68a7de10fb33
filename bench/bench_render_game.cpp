// The shipped game drawn on GL at both phone sizes at the default graphics quality: each main world (and arena 0)
// with the hero on autoplay, so it walks, fights and carries as a player does. Each iteration is one frame of the
// game followed by glFinish, so the time includes Mesa's rasteriser.
//
// Counters: cpu_ms is the frame's CPU time over all threads (Mesa's rasteriser threads included: on a busy machine
// it tells more than the wall time); unshadowed_ms is the same game drawn once more with every caster switched off
// (no map pass, no lookups), so the shadow pass's share is 1 - unshadowed_ms / the frame's time.
#include "bench/BenchGameSession.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/window/Window.h"
#include "game/flow/GameManager.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ProcessCpuMs() {
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double DrawnFrameMs(engine::Engine& engine) {
    const Clock::time_point start = Clock::now();
    engine.Frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every mesh renderer of the running scenes.
std::vector<engine::MeshRenderer*> AllMeshRenderers(engine::World& world) {
    std::vector<engine::MeshRenderer*> renderers;
    for (int scene : {engine::World::kPersistentScene, world.ActiveScene()}) {
        for (engine::Transform* root : world.RootsOf(scene)) root->GetGameObject().GetComponentsInChildren(renderers, true);
    }
    return renderers;
}

// range(2): 0..2 a main world, 3 arena 0.
void BM_GameFrameGl(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto window = engine::Window::Create({.width = width, .height = height, .vsync = false, .offscreen = true});
    if (!window) return state.SkipWithError("no OpenGL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    BenchGameSession run;
    run.options.headless = false;
    run.options.autoplay = true;
    run.options.windowWidth = width;
    run.options.windowHeight = height;
    if (!run.Open(window.get()) || !run.WaitForGame(30)) return state.SkipWithError("the game did not start");
    engine::Engine& engine = run.Engine();
    const bool arena = state.range(2) == 3;
    game::GameManager::Instance()->SwitchLevel(arena ? game::LevelType::Dungeon : game::LevelType::Peaceful,
                                               arena ? 0 : static_cast<int>(state.range(2)), "", false);
    engine.RunUntil([] { return !game::GameManager::Instance()->IsSwitchingLevel(); }, 1200);
    engine.RunFrames(120);   // the level's first uploads and the hero's first steps
    glFinish();

    std::vector<double> frames;
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        const double ms = DrawnFrameMs(engine);
        state.SetIterationTime(ms * 1e-3);
        frames.push_back(ms);
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
    const engine::RenderStats stats = engine::RenderSystem::Find()->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_casters"] = stats.shadowCasters;
    state.counters["triangles"] = stats.triangles;

    for (engine::MeshRenderer* r : AllMeshRenderers(engine.GetWorld())) r->m_castShadows = false;
    std::vector<double> unshadowed;
    for (int i = 0; i < 60; ++i) unshadowed.push_back(DrawnFrameMs(engine));
    std::sort(unshadowed.begin(), unshadowed.end());
    state.counters["unshadowed_ms"] = unshadowed[unshadowed.size() / 2];
    const engine::PixelSize size = window->DrawableSize();
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + (arena ? " arena 0" : " main_") +
                   (arena ? "" : std::to_string(state.range(2))));
}
BENCHMARK(BM_GameFrameGl)
    ->ArgNames({"w", "h", "level"})
    ->ArgsProduct({{540}, {960}, {0, 1, 2, 3}})
    ->ArgsProduct({{1080}, {1920}, {0, 1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

}  // namespace
