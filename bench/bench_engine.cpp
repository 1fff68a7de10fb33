// Frame cost of the object model, and template copies.
#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>

namespace engine {

constexpr int kObjects = 10000;
int64_t g_counter = 0;

// The baseline: the same number of virtual calls through a plain array. These types have external linkage, so
// the compiler cannot prove CallableCounter is the only override and turn the calls into direct ones.
struct Callable {
    virtual ~Callable() = default;
    virtual void Update() = 0;
};
struct CallableCounter : Callable {
    void Update() override;
};
void CallableCounter::Update() { ++g_counter; }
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
