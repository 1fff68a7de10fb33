// The ad layer's cost on the shipped game, after the start-up with every ad loaded and the banner shown:
//   - the ad manager's step, the local ad network's tick and the pacer's per-frame work (the interstitial timer and
//     both "is it allowed" questions that buttons and placements ask), idle and with an interstitial on screen;
//     allocs_per_step counts operator new calls in the timed steps;
//   - opening and closing the ad card in the running game: the frames in which it opens and closes against the
//     frames around them (open_extra_ms, close_extra_ms: the mean open or close frame less the median of the
//     others), and the first open after the start-up. Windowed when a display exists (run under xvfb-run for
//     llvmpipe), else headless. The card is made and drawn unseen during the start-up, so its first open does not
//     pay for building its texts or for the renderer meeting it.
#include "bench/BenchGameSession.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/log/Log.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "sdk/SdkServices.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Starts the game on `run` and waits until every ad has loaded and the banner shows.
bool StartWithAdsLoaded(BenchGameSession& run, engine::Window* window) {
    run.options.headless = window == nullptr;
    run.options.frames = 1'000'000;   // the simulated clock, also in a window
    run.options.adLoadLatency = 0.1f;
    run.options.adLength = 3600;
    if (!run.Open(window)) return false;
    engine::Engine& engine = run.Engine();
    // Frames as the game's loop runs them, the swap included.
    const auto frame = [&] {
        if (window) window->PumpEvents(engine);
        engine.Frame();
        if (window) window->SwapBuffers();
    };
    bool ready = false;
    for (int i = 0; i < 3000 && !ready; ++i) {
        frame();
        const game::IAdMediationManager* ads = game::GameManager::Ads();
        ready = game::GameManager::IsInitialized() && ads && ads->State() == game::AdMediationState::AdLoaded &&
                ads->IsShowingBanner();
    }
    if (!ready) {
        const game::IAdMediationManager* ads = game::GameManager::Ads();
        engine::Log::Error("bench: state {} ads {} banner {}", static_cast<int>(game::GameManager::State()),
                           ads ? static_cast<int>(ads->State()) : -1, ads && ads->IsShowingBanner());
        return false;
    }
    for (int i = 0; i < 60; ++i) frame();
    return true;
}

void BM_AdStepAndPacer(benchmark::State& state) {
    const bool adOnScreen = state.range(0) == 1;
    BenchGameSession run;
    if (!StartWithAdsLoaded(run, nullptr)) {
        state.SkipWithError("the game did not start with its ads loaded");
        return;
    }
    auto* ads = dynamic_cast<engine::Component*>(game::GameManager::Ads());
    game::IAdPacing* pacing = game::GameManager::AdPacing();
    sdk::LocalAdMediationSdk& network = sdk::SdkServices::Find()->LocalAds();
    if (adOnScreen) {
        game::GameManager::Ads()->ShowAd(game::GameConstants::adIdInterstitial, "inter_bench");
        run.Engine().RunFrames(10);
        if (network.ShowingAdUnit().empty()) {
            state.SkipWithError("no interstitial came on screen");
            return;
        }
    }
    pacing->ShowNowOrNeverDelayed("inter_bench_delayed", 1e9f);   // the delay timer runs in every step
    bool allowed = false;
    auto step = [&] {
        ads->Update();
        network.Tick();
        pacing->UpdateInterstitial();
        allowed ^= pacing->IsAllowedToShowInterstitialAd();
        allowed ^= pacing->IsAllowedToShowRewardedAd();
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
    benchmark::DoNotOptimize(allowed);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_AdStepAndPacer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AdCardOpenClose(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    if (std::getenv("DISPLAY")) {
        engine::WindowOptions options;
        options.vsync = false;   // the swap measures the drawing, not the display's pace
        window = engine::Window::Create(options);
    }
    const bool windowed = window != nullptr;
    BenchGameSession run;   // after the window: the session is gone before the window closes
    if (!StartWithAdsLoaded(run, window.get())) {
        state.SkipWithError("the game did not start with its ads loaded");
        return;
    }
    engine::Engine& engine = run.Engine();
    sdk::LocalAdView* view = sdk::SdkServices::Find()->AdView();
    if (!view) {
        state.SkipWithError("the run has no ad view");
        return;
    }
    // A frame as the game's loop runs it: events, the engine's frame (rendering included) and the swap.
    auto timedFrame = [&] {
        const Clock::time_point start = Clock::now();
        if (window) window->PumpEvents(engine);
        engine.Frame();
        if (window) window->SwapBuffers();
        return Since(start);
    };
    {
        const Clock::time_point start = Clock::now();
        view->OpenFullScreen(sdk::AdFormat::Rewarded, "rv_bench");
        const double made = Since(start);
        const double frame = timedFrame();
        view->CloseFullScreen();
        timedFrame();
        state.counters["first_open_make_ms"] = made * 1e3;
        state.counters["first_open_frame_ms"] = frame * 1e3;
    }
    std::vector<double> around;
    double openMax = 0, closeMax = 0, openSum = 0, closeSum = 0;
    int cycles = 0;
    for (auto _ : state) {
        view->OpenFullScreen(sdk::AdFormat::Rewarded, "rv_bench");
        view->UpdateFullScreen(15, false, false);
        const double open = timedFrame();
        for (int i = 0; i < 10; ++i) {
            view->UpdateFullScreen(14 - i, i > 4, false);
            around.push_back(timedFrame());
        }
        view->CloseFullScreen();
        const double close = timedFrame();
        for (int i = 0; i < 10; ++i) around.push_back(timedFrame());
        openMax = std::max(openMax, open);
        closeMax = std::max(closeMax, close);
        openSum += open;
        closeSum += close;
        ++cycles;
        state.SetIterationTime(open + close);
    }
    std::sort(around.begin(), around.end());
    state.counters["open_max_ms"] = openMax * 1e3;
    state.counters["close_max_ms"] = closeMax * 1e3;
    state.counters["open_mean_ms"] = openSum / cycles * 1e3;
    state.counters["close_mean_ms"] = closeSum / cycles * 1e3;
    state.counters["other_frame_median_ms"] = around.empty() ? 0 : around[around.size() / 2] * 1e3;
    state.counters["other_frame_max_ms"] = around.empty() ? 0 : around.back() * 1e3;
    // What opening and closing add to a frame of the game behind them.
    const double median = around.empty() ? 0 : around[around.size() / 2];
    state.counters["open_extra_ms"] = (openSum / cycles - median) * 1e3;
    state.counters["close_extra_ms"] = (closeSum / cycles - median) * 1e3;
    state.counters["windowed"] = windowed;
}
BENCHMARK(BM_AdCardOpenClose)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
