// The upgrade window and the experience bar on the shipped game, headless, after the start-up:
//   - opening the upgrade window from the HUD's button: the first open of a run (open_ms, the button's press, which
//     builds the window, plus first_frame_ms, the frame after it) and a reopen after it has closed (reopen_ms);
//   - the per-frame work of the experience bar and the upgrade button's badge, and of the open window, when nothing
//     changes: allocs_per_step counts operator new calls in the timed steps. (The HUD's own step is left out: run
//     back to back, each call moves its buff-offer timer by a frame and opens the offer.)
#include "bench/BenchGameSession.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UINotification.h"
#include "ui/game/UINpcPlayerUpgrade.h"
#include "ui/game/UIPlayerExpBar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

game::UINpcPlayerUpgrade* OpenUpgradeWindow() {
    game::HUD::Instance()->m_buttonPlayerUpgrade->Press();
    for (game::UIElement* element : game::GameUIManager::Instance()->GetAllUIElements(game::LayerNumber(game::UILayer::Default))) {
        if (auto* window = dynamic_cast<game::UINpcPlayerUpgrade*>(element)) return window;
    }
    return nullptr;
}

void BM_UpgradeWindowOpen(benchmark::State& state) {
    double reopen = 0, firstFrame = 0;
    for (auto _ : state) {
        BenchGameSession run;
        if (!run.Start(120) || !game::HUD::Instance() || !game::HUD::Instance()->m_buttonPlayerUpgrade) {
            state.SkipWithError("the game did not start with its HUD");
            return;
        }
        engine::Engine& engine = run.Engine();
        Clock::time_point start = Clock::now();
        game::UINpcPlayerUpgrade* window = OpenUpgradeWindow();
        state.SetIterationTime(MillisecondsSince(start) / 1000.0);
        start = Clock::now();
        engine.Frame();
        firstFrame = std::max(firstFrame, MillisecondsSince(start));
        if (!window) {
            state.SkipWithError("the HUD's button opened no upgrade window");
            return;
        }
        engine.RunFrames(60);
        window->OnClickedClose();
        engine.RunFrames(60);
        start = Clock::now();
        OpenUpgradeWindow();
        reopen = std::max(reopen, MillisecondsSince(start));
    }
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["reopen_ms"] = reopen;
}
BENCHMARK(BM_UpgradeWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg 0: the bar and the badge; arg 1: the open window as well.
void BM_IdleHudStep(benchmark::State& state) {
    BenchGameSession run;
    const bool started = run.Start(120);
    game::UIPlayerExpBar* bar = game::UIPlayerExpBar::Instance();
    game::HUD* hud = game::HUD::Instance();
    game::UINotification* badge =
        hud && hud->m_buttonPlayerUpgrade ? hud->m_buttonPlayerUpgrade->GetComponent<game::UINotification>() : nullptr;
    if (!started || !bar || !hud || !badge) {
        state.SkipWithError("the game did not start with its bar and badge");
        return;
    }
    game::UINpcPlayerUpgrade* window = state.range(0) == 1 ? OpenUpgradeWindow() : nullptr;
    run.Engine().RunFrames(60);
    auto step = [&] {
        bar->Update();
        badge->Update();
        if (window) window->Update();
    };
    for (int i = 0; i < 100; ++i) step();   // warm-up
    uint64_t allocations = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        const uint64_t before = engine::AllocationCount();
        step();
        allocations += engine::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(steps, 1));
}
BENCHMARK(BM_IdleHudStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
