// A game-sized frame: 500 mesh renderers (5 meshes × 10 materials, 100 shadow casters, fog, a sky) on a ground
// plane, a few world texts, and a 200-rectangle UI draw list on top. The GL runs wait for the GPU every frame
// (glFinish), so the time includes Mesa's rasteriser; the null run is the CPU cost of building the frame.
//
// The GL run is made at both phone sizes and three qualities: blob shadows with the world at full size, the
// shipped default (shadow map in single filtered lookups, the world at most 960 rows), and the soft shadow map at
// full size. The shadow pass's
// share comes from unshadowed_ms: the same frame drawn once more with its casters removed (no map pass, no
// lookups). cpu_ms is the frame's CPU time over all threads, Mesa's rasteriser threads included: on a busy
// machine it tells more than the wall time.

#include "engine/app/Engine.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/content/ContentLibrary.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Hands the UI list to the renderer each frame, as the canvas does.
class OverlaySource final : public Component {
public:
    DrawList2D* m_list = nullptr;
    void LateUpdate() override { RenderSystem::Find()->DrawOverlay(*m_list); }
};

// 200 panels in a grid over the lower half of the screen; every tenth is textured and half are clipped, so the
// list changes texture and clip rectangle as a real canvas does.
void BuildUi(DrawList2D& list, const Image2D& atlas) {
    for (int i = 0; i < 200; ++i) {
        const float x = 10.f + static_cast<float>(i % 10) * 52.f, y = 420.f + static_cast<float>(i / 10) * 26.f;
        const auto first = static_cast<uint32_t>(list.vertices.size());
        const uint32_t color = 0xc0000000u | static_cast<uint32_t>(i * 37 % 255) << 8 | 0x40u;
        list.vertices.push_back({x, y, 0.f, 0.f, color});
        list.vertices.push_back({x + 48.f, y, 1.f, 0.f, color});
        list.vertices.push_back({x + 48.f, y + 22.f, 1.f, 1.f, color});
        list.vertices.push_back({x, y + 22.f, 0.f, 1.f, color});
        const auto index = static_cast<uint32_t>(list.indices.size());
        list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        const Image2D* texture = i % 10 == 9 ? &atlas : nullptr;
        const ClipRect clip = i < 100 ? ClipRect {} : ClipRect {0.f, 680.f, 540.f, 960.f};
        if (list.commands.empty() || list.commands.back().texture != texture || list.commands.back().clip.y0 != clip.y0) {
            list.commands.push_back({texture, clip, index, 0});
        }
        list.commands.back().indexCount += 6;
    }
}

// CPU time of the whole process, every thread (Mesa's rasteriser threads too): a frame's work, whatever else the
// machine is running.
double ProcessCpuMs() {
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The qualities the GL run compares, by the benchmark's third argument: 1 is the shipped default's
// (content/settings/quality.json's first level), 2 the soft shadow map at full size.
RenderQuality BenchQuality(int64_t which) {
    RenderQuality q;
    q.shadowMapSize = 1024;
    q.shadowSoftness = which == 2 ? 1.f : 0.f;
    if (which == 0) q.shadows = ShadowMode::Blob;
    if (which == 1) q.maxWorldRows = 960;
    return q;
}

// Returns the shadow casters.
std::vector<MeshRenderer*> BuildScene(Engine& engine) {
    RegisterRenderContent(engine.Content());
    World& world = engine.GetWorld();
    GameObject& eye = world.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0.f, 26.f, -22.f});
    eye.GetTransform().LookAt({0.f, 0.f, 12.f});
    eye.AddComponent<Camera>().m_backgroundColor = Color(0.7f, 0.8f, 0.9f);
    GameObject& sun = world.CreateGameObject("Sun");
    sun.GetTransform().SetRotation(Euler(50.f, -30.f, 0.f));
    sun.AddComponent<Light>();
    RenderSettings& settings = world.CreateGameObject("Settings").AddComponent<RenderSettings>();
    settings.m_fog = true;
    settings.m_fogColor = Color(0.7f, 0.8f, 0.9f);
    settings.m_skyGradient = true;
    settings.m_hemisphereAmbient = true;

    ContentLibrary& content = engine.Content();
    GameObject& ground = world.CreateGameObject("Ground");
    ground.GetTransform().SetLocalScale({10.f, 1.f, 10.f});
    MeshRenderer& groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer.SetMesh(content.Find<Mesh>("plane"));
    groundRenderer.SetMaterial(content.Find<Material>("default"));

    std::vector<MeshRenderer*> casters;
    const char* meshes[] = {"cube", "sphere", "cylinder", "capsule", "cone"};
    std::vector<std::shared_ptr<const Material>> materials;
    for (int m = 0; m < 10; ++m) {
        auto material = std::make_shared<Material>();
        material->color = Color(0.3f + 0.07f * static_cast<float>(m), 0.5f, 0.9f - 0.06f * static_cast<float>(m));
        material->SetFloat("specular", 0.3f);
        materials.push_back(material);
    }
    for (int i = 0; i < 500; ++i) {
        GameObject& object = world.CreateGameObject("Shape");
        object.GetTransform().SetPosition({-9.5f + static_cast<float>(i % 20), 0.6f,
                                           static_cast<float>(i / 20) * 1.2f});
        object.GetTransform().SetLocalScale(Vector3(0.8f));
        MeshRenderer& r = object.AddComponent<MeshRenderer>();
        r.SetMesh(content.Find<Mesh>(meshes[i % 5]));
        r.SetMaterial(materials[static_cast<size_t>(i / 5 % 10)]);
        r.m_castShadows = i % 5 == 0;
        if (r.m_castShadows) casters.push_back(&r);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& label = world.CreateGameObject("Damage");
        label.GetTransform().SetPosition({-10.f + static_cast<float>(i) * 2.f, 2.5f, 2.f});
        label.AddComponent<TextRenderer>().m_text = std::to_string(100 + i * 7);
    }
    return casters;
}

void BM_RenderFrameGl(benchmark::State& state) {
    Log::SetPrinting(false);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto window = Window::Create({.width = width, .height = height, .offscreen = true});
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    {
        Engine engine;
        RenderSystem& render = engine.AddSystem(RenderSystem::CreateGl(*window));
        render.SetQuality(BenchQuality(state.range(2)));
        const std::vector<MeshRenderer*> casters = BuildScene(engine);
        Image2D atlas;
        atlas.width = atlas.height = 256;
        atlas.rgba.assign(256 * 256 * 4, 200);
        DrawList2D ui;
        BuildUi(ui, atlas);
        engine.GetWorld().CreateGameObject("Canvas").AddComponent<OverlaySource>().m_list = &ui;
        for (int i = 0; i < 5; ++i) engine.Frame();   // uploads and warm-up
        glFinish();

        double worst = 0.0;
        uint64_t allocations = 0;
        int64_t frames = 0;
        const double cpuBefore = ProcessCpuMs();
        for (auto _ : state) {
            const uint64_t allocationsBefore = AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            engine.Frame();
            glFinish();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            allocations += AllocationCount() - allocationsBefore;
            ++frames;
        }
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(frames);
        const RenderStats stats = render.Stats();
        state.counters["shadow_casters"] = stats.shadowCasters;
        if (state.range(2) != 0) {
            // The same frame without its casters: the map pass and the lookups are skipped.
            for (MeshRenderer* r : casters) r->m_castShadows = false;
            engine.Frame();
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            constexpr int kFrames = 20;
            for (int i = 0; i < kFrames; ++i) {
                engine.Frame();
                glFinish();
            }
            const double unshadowed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
            state.counters["unshadowed_ms"] = unshadowed;
        }
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["mesh_batches"] = stats.meshBatches;
        state.counters["instances"] = stats.meshInstances;
        state.counters["triangles"] = stats.triangles;
        state.counters["culled"] = stats.culled;
        state.counters["ui_commands"] = stats.overlayCommands;
        state.counters["worst_ms"] = worst;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        const PixelSize size = window->DrawableSize();
        state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + window->GlVersion());
    }
}
BENCHMARK(BM_RenderFrameGl)
    ->ArgNames({"w", "h", "quality"})
    ->ArgsProduct({{540}, {960}, {0, 1, 2}})
    ->ArgsProduct({{1080}, {1920}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_RenderFrameNull(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    RenderSystem& render = engine.AddSystem(RenderSystem::CreateNull());
    BuildScene(engine);
    engine.Frame();   // the lists reach their size
    const uint64_t allocationsBefore = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(frames);
    state.counters["mesh_batches"] = render.Stats().meshBatches;
    state.counters["instances"] = render.Stats().meshInstances;
    state.counters["culled"] = render.Stats().culled;
}
BENCHMARK(BM_RenderFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
