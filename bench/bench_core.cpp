// The event bus's queue and drain, and pool acquisitions.
#include "core/CoreComponents.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ObjectPool.h"
#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"

#include <benchmark/benchmark.h>

namespace game {
namespace {

// Times two core services: delivering queued events to a listener, and taking and returning a slot
// in an object pool. The event benchmark queues a batch, drains it with one Process call, and uses
// this listener's running total to check that every event arrived. The pool benchmark compiles a
// small template, fills part of the pool beforehand, then acquires and frees one object per
// iteration.
class CountingListener final : public IEventListener {
public:
    void OnEvent(const BaseEvent& event) override { m_total += event.As<Event_PlayerExpAdded>()->expAmount; }
    int64_t m_total = 0;
};

// Queue a batch of events, then drain them in one call with the default real-time clock.
void BM_EventQueueAndDrain(benchmark::State& state) {
    engine::ProcessState::ResetAll();
    CountingListener listener;
    EventManager::AddListener(&listener, Event_PlayerExpAdded::ID);
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) EventManager::QueueEvent(std::make_shared<Event_PlayerExpAdded>(1));
        EventManager::Process(1.0);
    }
    // Each event carries 1, so the total must equal the number queued: 3 iterations of 100 give
    // 300. An event that Process left in the queue at the end would show up here too.
    if (listener.m_total != static_cast<int64_t>(state.iterations()) * batch) state.SkipWithError("events lost");
    state.SetItemsProcessed(state.iterations() * batch);
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_EventQueueAndDrain)->Arg(1)->Arg(100)->Arg(10000);

// One acquire and one free at capacity 100, with `range(0)` slots already taken ahead of the free one.
void BM_ObjectPoolAcquireFree(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::ProcessState::ResetAll();
    engine::Engine engine;
    RegisterCoreComponents(engine.Content().Components());
    engine.Content().AddSource("loot", "loot.json", R"({"object": {"name": "Loot", "scale": [0.5, 0.5, 0.5],
        "children": [{"name": "Mesh"}, {"name": "Shadow"}]}})");
    if (engine.Content().CompileAll()) {
        state.SkipWithError("content");
        return;
    }
    ObjectPool& pool = engine.GetWorld().CreateGameObject("LootPool").AddComponent<ObjectPool>();
    pool.m_prefab = engine::AssetRef<engine::Template>("loot", engine.Content().FindTemplate("loot"));
    pool.m_capacity = 100;
    pool.Init();
    std::vector<ObjectHandle> taken;
    // With an argument of 99, one slot of the 100 stays free; with 0, the whole pool is free.
    for (int i = 0; i < state.range(0); ++i) taken.push_back(pool.AcquireObject(engine::Vector3(0)));

    float x = 0;
    for (auto _ : state) {
        ObjectHandle handle = pool.AcquireObject(engine::Vector3(x, 0, 0));
        benchmark::DoNotOptimize(handle.indexInPool);
        // The free belongs to the timed work and also keeps the loop going: with 99 slots held,
        // the next acquire needs this same slot back.
        handle.Free();
        x += 1;
    }
}
BENCHMARK(BM_ObjectPoolAcquireFree)->Arg(0)->Arg(99);

}  // namespace
}  // namespace game
