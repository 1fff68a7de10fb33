// The playable slice's frame, headless, on the shipped game: main-world level 0 with 40 trees of 5 trunk segments
// (200 resources), 100 rocks and 300 loot objects in flight. Loot that lands is thrown again between frames (on the
// ground or on top of a rock or a trunk), so every timed frame has all 300 in the air; that throwing is not timed. Each iteration is one frame of the game
// (the game manager, level, characters, UI, audio and the null renderer included).
//
// Counters, per frame: total, physics (the physics steps: simulation and contact callbacks), render (the
// render phase) and update (the rest: fixed-step and frame hooks of every component, routines, late systems,
// end-of-frame work); allocs_per_frame: operator new calls in the timed frames (the warm-up frames excluded);
// resources: at the end, the same as resources_at_start (after the warm-up).
#include "bench/BenchGameSession.h"
#include "core/ObjectPool.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/app/EngineSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/Loot.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Marks the end of the physics steps and the edges of the render phase; it runs after every other system.
class PhaseClock final : public engine::EngineSystem {
public:
    void PhysicsStep() override { physics += Since(stepStart); }
    void LateFrame() override { renderStart = Clock::now(); }
    void Render() override { render += Since(renderStart); }
    static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

    Clock::time_point stepStart;
    Clock::time_point renderStart;
    double physics = 0;
    double render = 0;
};

// Created after every other component, so its physics-step hook is the last before the physics systems run.
class StepStart final : public engine::Component {
public:
    void FixedUpdate() override { clock->stepStart = Clock::now(); }
    PhaseClock* clock = nullptr;
};

constexpr const char* kContent[][2] = {
    {"bench/loot_wood", R"({"object": {"name": "Loot_Wood", "tag": "Loot", "layer": "Loot", "components": [
        {"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/wood"},
        {"type": "Rigidbody"}, {"type": "BoxCollider", "m_size": [0.5, 0.3, 0.8]},
        {"type": "Loot", "m_lootType": "Wood", "m_stackHeight": 0.3, "m_stackDepth": 0.5},
        {"type": "RigidbodyDisabler"}, {"type": "FakeChild"}]}})"},
    {"bench/segment", R"({"object": {"name": "Segment", "tag": "Resource", "layer": "Resource", "components": [
        {"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/wood"},
        {"type": "Rigidbody", "m_mass": 20}, {"type": "BoxCollider", "m_size": [0.7, 1, 0.7]},
        {"type": "GroundChecker"}, {"type": "RigidbodyDisabler"},
        {"type": "Resource", "m_lootType": "Wood", "m_lootSpawnCount": 3}]}})"},
    {"bench/rock", R"({"object": {"name": "Rock", "tag": "Resource", "layer": "Resource", "components": [
        {"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/rock"},
        {"type": "Rigidbody", "m_mass": 50}, {"type": "BoxCollider", "m_size": [1, 0.8, 1]},
        {"type": "GroundChecker"}, {"type": "RigidbodyDisabler"},
        {"type": "Resource", "m_lootType": "Stone", "m_cutSoundId": "cut_stone"}]}})"},
};

std::string TreeJson() {
    std::string children;
    for (int i = 0; i < 5; ++i) {
        children += R"({"template": "bench/segment", "name": "Segment)" + std::to_string(i) +
                    R"(", "position": [0, )" + std::to_string(0.5 + i) + ", 0]},";
    }
    children += R"({"name": "TreeTip", "position": [0, 5.8, 0], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "m_size": [1.4, 1.2, 1.4]}, {"type": "RigidbodyDisabler"}]})";
    return R"({"object": {"name": "Tree", "components": [{"type": "TreeObject"}], "children": [)" + children + "]}}";
}

void BM_SliceFrame(benchmark::State& state) {
    BenchGameSession run;
    if (!run.Open()) {
        state.SkipWithError("content did not load");
        return;
    }
    engine::Engine& engine = run.Engine();
    for (const auto& [name, json] : kContent) engine.Content().AddSource(name, std::string(name) + ".json", json);
    engine.Content().AddSource("bench/tree", "bench/tree.json", TreeJson());
    if (auto error = engine.Content().CompileAll()) {
        state.SkipWithError(error->what());
        return;
    }
    if (!engine.RunUntil([] { return game::GameManager::IsInitialized() && game::LevelManager::Instance(); }, 10'000)) {
        state.SkipWithError("the game did not start");
        return;
    }
    game::GameManager& manager = *game::GameManager::Instance();
    game::LevelManager& level = *game::LevelManager::Instance();
    engine::World& world = engine.GetWorld();

    // A pool of the bench's loot takes the wood pool's place.
    engine::GameObject& poolObject = world.CreateGameObject("BenchLootPool", &manager.GetTransform());
    auto& pool = poolObject.AddComponent<game::ObjectPool>();
    pool.m_prefab = engine::AssetRef<engine::Template>("bench/loot_wood", engine.Content().FindTemplate("bench/loot_wood"));
    pool.m_capacity = 300;
    pool.Init();
    manager.m_objPoolsLoot[0] = &pool;

    // Level 0 is a 40 × 40 m island around the origin; the player starts 10 m south of its middle.
    const engine::Vector3 centre = level.Player() ? level.Player()->GetTransform().Position() : engine::Vector3(0.f);
    const engine::Vector3 middle(0.f);
    engine::Random random(5);
    engine::Transform& root = level.GetTransform();
    // The player harvests what rests within its weapon's reach: the rings keep clear of where it stands, so every
    // resource lasts the run.
    const auto clearOfPlayer = [&](engine::Vector3 p) {
        constexpr float kClear = 5.f;
        const engine::Vector3 away(p.x - centre.x, 0.f, p.z - centre.z);
        const float distance = engine::Magnitude(away);
        if (distance >= kClear || distance == 0.f) return p;
        return p + away * ((kClear - distance) / distance);
    };
    for (int i = 0; i < 40; ++i) {
        const float angle = i * 2.f * engine::kPi / 40.f, radius = 8.f + (i % 3) * 3.5f;
        engine::Instantiate(*engine.Content().FindTemplate("bench/tree"),
                            clearOfPlayer(middle + engine::Vector3(std::cos(angle) * radius, 0, std::sin(angle) * radius)),
                            engine::Quaternion(1.f, 0.f, 0.f, 0.f), &root);
    }
    for (int i = 0; i < 100; ++i) {
        const float angle = i * 2.f * engine::kPi / 100.f + 0.03f, radius = 3.f + (i % 4) * 4.5f;
        engine::Instantiate(*engine.Content().FindTemplate("bench/rock"),
                            clearOfPlayer(middle + engine::Vector3(std::cos(angle) * radius, 0.4f, std::sin(angle) * radius)),
                            engine::Euler(0, random.Range(0.f, 90.f), 0), &root);
    }
    std::vector<game::Loot*> loot;
    for (int i = 0; i < 300; ++i) {
        game::ObjectHandle handle = game::GameManager::AcquireNewLoot(game::LootType::Wood, centre);
        auto* object = handle.obj ? handle.obj->GetComponent<game::Loot>() : nullptr;
        if (!object) break;
        object->Create(handle, engine::Vectors::Zero, 1);
        loot.push_back(object);
    }
    if (loot.size() != 300) {
        state.SkipWithError("the loot pool gave fewer than 300 objects");
        return;
    }
    // Thrown up from around the player: about 1.4 s in the air.
    auto throwLoot = [&](game::Loot& item) {
        auto* body = item.GetComponent<engine::Rigidbody>();
        body->SetPosition(centre + engine::Vector3(random.Range(-6.f, 6.f), random.Range(0.5f, 2.f), random.Range(-6.f, 6.f)));
        body->SetVelocity({random.Range(-2.f, 2.f), random.Range(6.f, 8.f), random.Range(-2.f, 2.f)});
    };
    for (game::Loot* item : loot) throwLoot(*item);
    constexpr float kRestingSpeed = 0.3f;   // m/s: loot this slow has come to rest on whatever it landed on

    auto& clock = engine.AddSystem(std::make_unique<PhaseClock>());
    world.CreateGameObject("BenchStepStart").AddComponent<StepStart>().clock = &clock;
    engine.RunFrames(120);   // trees let their bodies go after 1 s; everything settles into the level
    const size_t resourcesAtStart = level.Resources().size();

    double total = 0, physics = 0, render = 0;
    int frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        for (game::Loot* item : loot) {
            if (item->State() != game::LootState::Idle || !item->GetGameObject().ActiveSelf()) continue;
            const auto* body = item->GetComponent<engine::Rigidbody>();
            // Coming down near the ground, or already lying on a rock or a trunk.
            const bool landing = body->Velocity().y <= 0 && item->Position().y < centre.y + 0.6f;
            if (landing || engine::Magnitude(body->Velocity()) < kRestingSpeed) throwLoot(*item);
        }
        clock.physics = clock.render = 0;
        const uint64_t allocationsBefore = engine::AllocationCount();
        const Clock::time_point start = Clock::now();
        engine.Frame();
        const double frame = PhaseClock::Since(start);
        allocations += engine::AllocationCount() - allocationsBefore;
        state.SetIterationTime(frame);
        total += frame;
        physics += clock.physics;
        render += clock.render;
        ++frames;
    }
    int inFlight = 0;
    for (const game::Loot* item : loot) {
        const float speed = engine::Magnitude(item->GetComponent<engine::Rigidbody>()->Velocity());
        inFlight += item->Position().y > centre.y + 0.3f && speed >= kRestingSpeed;
    }
    state.counters["total_ms"] = total / frames * 1e3;
    state.counters["physics_ms"] = physics / frames * 1e3;
    state.counters["render_ms"] = render / frames * 1e3;
    state.counters["update_ms"] = (total - physics - render) / frames * 1e3;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["resources"] = static_cast<double>(level.Resources().size());   // none is lost on the way
    state.counters["resources_at_start"] = static_cast<double>(resourcesAtStart);
    state.counters["loot_airborne_at_end"] = inFlight;
}
BENCHMARK(BM_SliceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
