// Frame cost of the object model, and template copies.
#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace engine {

constexpr int kObjects = 10000;
int64_t g_counter = 0;

// The baseline: the same number of virtual calls through a plain array. These types have external linkage, so
// the compiler cannot prove CallableCounter is the only override and turn the calls into direct ones; and the
// override is kept out of the loop (noipa), or the compiler guesses the target and inlines the increment behind a
// vtable compare, which is no virtual call at all (the world's walk cannot see its components' code).
struct Callable {
    virtual ~Callable() = default;
    virtual void Update() = 0;
};
struct CallableCounter : Callable {
    void Update() override;
};
[[gnu::noipa]] void CallableCounter::Update() { ++g_counter; }
[[gnu::noinline]] std::unique_ptr<Callable> MakeCallable() { return std::make_unique<CallableCounter>(); }

namespace {

class Counter final : public Component {
public:
    void Update() override { ++g_counter; }
};

class Idle final : public Component {};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Callable>> items;
    for (int i = 0; i < kObjects; ++i) items.push_back(MakeCallable());
    for (auto _ : state) {
        for (auto& item : items) {
            benchmark::DoNotOptimize(item.get());
            item->Update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

// The same 10,000 virtual calls on the same component objects, through a plain vector: what the frame costs
// beyond the calls themselves is the engine's own overhead.
void BM_PlainLoopOverComponents(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    std::vector<Component*> items;
    for (int i = 0; i < kObjects; ++i) items.push_back(&engine.GetWorld().CreateGameObject("o").AddComponent<Counter>());
    for (auto _ : state) {
        for (Component* c : items) {
            benchmark::DoNotOptimize(c);
            c->Update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopOverComponents);

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    for (int i = 0; i < kObjects; ++i) engine.GetWorld().CreateGameObject("o").AddComponent<Counter>();
    engine.Frame();
    for (auto _ : state) {
        engine.GetWorld().RunUpdate();   // the per-frame hook walk alone, as the baseline does
        benchmark::DoNotOptimize(g_counter);
    }
}
BENCHMARK(BM_FrameWithUpdatingComponents);

// The plain virtual loop and the world's hook walk timed in turns, so a busy machine slows both alike: the ratio is
// the figure to watch (target: at most 2.5).
void BM_DispatchRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetPrinting(false);
    std::vector<std::unique_ptr<Callable>> items;
    for (int i = 0; i < kObjects; ++i) items.push_back(MakeCallable());
    Engine engine;
    for (int i = 0; i < kObjects; ++i) engine.GetWorld().CreateGameObject("o").AddComponent<Counter>();
    engine.Frame();
    std::vector<double> plain, hooks;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (auto& item : items) {
            benchmark::DoNotOptimize(item.get());
            item->Update();
        }
        benchmark::ClobberMemory();
        plain.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        engine.GetWorld().RunUpdate();
        benchmark::DoNotOptimize(g_counter);
        hooks.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double plainTime = median(plain), hookTime = median(hooks);
    state.counters["plain_us"] = plainTime * 1e6;
    state.counters["hooks_us"] = hookTime * 1e6;
    state.counters["ratio"] = hookTime / plainTime;
}
BENCHMARK(BM_DispatchRatio)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_WholeFrameWithUpdatingComponents(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    for (int i = 0; i < kObjects; ++i) engine.GetWorld().CreateGameObject("o").AddComponent<Counter>();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_WholeFrameWithUpdatingComponents);

void BM_WholeFrameWithIdleComponents(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    for (int i = 0; i < kObjects; ++i) engine.GetWorld().CreateGameObject("o").AddComponent<Idle>();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_WholeFrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

struct Tunable final : Component {
    static void Describe(Fields<Tunable>& f) {
        f("m_speed", &Tunable::m_speed)("m_name", &Tunable::m_name)("m_other", &Tunable::m_other);
    }
    float m_speed = 0;
    std::string m_name;
    Ref<GameObject> m_other;
};

// 50 objects, 100 components (two per object, one of them with a reference to the root).
std::string FiftyObjectTemplate() {
    std::string children;
    for (int i = 0; i < 49; ++i) {
        if (i) children += ",";
        children += R"({"name": "c)" + std::to_string(i) +
                    R"(", "components": [{"type": "Tunable", "m_speed": 2, "m_name": "n", "m_other": {"ref": ""}},
                                         {"type": "Idle"}]})";
    }
    return R"({"object": {"name": "root", "components": [{"type": "Tunable"}, {"type": "Idle"}], "children": [)" +
           children + "]}}";
}

void BM_InstantiateAndDestroy50Objects(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    engine.Content().Components().Register<Tunable>("Tunable");
    engine.Content().Components().Register<Idle>("Idle");
    if (engine.Content().AddSource("t", "t.json", FiftyObjectTemplate()) || engine.Content().CompileAll()) {
        state.SkipWithError("template did not compile");
        return;
    }
    auto source = engine.Content().FindTemplate("t");
    for (auto _ : state) {
        GameObject& copy = Instantiate(*source);
        engine.GetWorld().DestroyImmediate(copy);
    }
    state.counters["components"] = static_cast<double>(source->ComponentCount());
}
BENCHMARK(BM_InstantiateAndDestroy50Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
