// The game executable: reads the command line, loads the content and runs the engine.
#include "app/tallowmere/CommandLine.h"
#include "app/tallowmere/EngineSetup.h"
#include "app/tallowmere/GameContent.h"
#include "engine/app/Engine.h"
#include "engine/content/Instantiate.h"
#include "core/EventManager.h"
#include "core/ObjectPool.h"
#include "engine/log/Log.h"
#include "game/flow/BootUp.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int kDefaultHeadlessFrames = 600;
constexpr double kEventBudgetSeconds = 1.0 / 180.0;

// Fills the pools of a freshly loaded scene, as the start-up routine of the game does.
int FillNewPools(engine::World& world) {
    std::vector<engine::GameObject*> roots;
    for (engine::Transform* root : world.RootsOf(world.ActiveScene())) roots.push_back(&root->GetGameObject());
    int filled = 0;
    for (engine::GameObject* root : roots) {
        std::vector<game::ObjectPool*> pools;
        root->GetComponentsInChildren(pools, true);
        for (game::ObjectPool* pool : pools) {
            if (pool->Initialized()) continue;
            pool->Init();
            ++filled;
        }
    }
    return filled;
}

int Run(const game::CommandLine& options) {
    engine::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.seed = options.seed;
    engine::Engine engine(engineOptions);
    game::AddEngineSystems(engine, options);

    game::RegisterGameContent(engine.Content());
    const std::filesystem::path folder =
        options.contentDir.empty() ? game::ShippedContentFolder() : std::filesystem::path(options.contentDir);
    if (auto error = engine.LoadContentFolder(folder)) {
        engine::Log::Error("{}", error->what());
        return 1;
    }
    game::BootUp::SetFastBoot(options.fastBoot);
    if (!engine.Scenes().LoadSceneNow(0)) return 1;

    const int frames = options.frames.value_or(kDefaultHeadlessFrames);
    int pools = 0;
    bool sceneChanged = false;
    auto subscription = engine.GetWorld().OnActiveSceneChanged.Subscribe([&](int, int) { sceneChanged = true; });
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        engine.Frame();
        game::EventManager::Process(kEventBudgetSeconds);
        if (std::exchange(sceneChanged, false)) pools += FillNewPools(engine.GetWorld());
    }
    std::printf("frames=%lld objects=%zu pools=%d events=%llu\n",
                static_cast<long long>(engine.GetTime().FrameCount()), engine.GetWorld().ObjectCount(), pools,
                static_cast<unsigned long long>(game::EventManager::DeliveredCount()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const game::CommandLineResult parsed = game::ParseCommandLine({argv + 1, argv + argc});
    if (!parsed.options) {
        std::fprintf(stderr, "tallowmere: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(game::CommandLineHelp(), stdout);
        return 0;
    }
    return Run(*parsed.options);
}
