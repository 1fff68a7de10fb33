// The game executable: reads the command line, opens the window (unless headless), runs the game until the
// window closes, the frame count is reached or a signal arrives (SIGINT, SIGTERM, or SIGHUP when the terminal
// goes), and then quits as the application does on a device: the game saves once and the process exits 0. A
// second such signal exits at once. One game at a time plays on a data folder: a second one is refused.
#include "app/tallowmere/CommandLine.h"
#include "app/tallowmere/GameContent.h"
#include "app/tallowmere/GameSession.h"
#include "app/tallowmere/RunReport.h"
#include "app/tallowmere/UIGallery.h"
#include "core/EventManager.h"
#include "engine/app/allocation/AllocationCauses.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/window/DesktopLoop.h"
#include "engine/window/Window.h"
#include "game/flow/GameManager.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kDefaultHeadlessFrames = 600;

volatile std::sig_atomic_t s_signals = 0;

extern "C" void OnQuitSignal(int signal) {
    if (s_signals > 0) _exit(128 + signal);
    s_signals = 1;
}

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Takes the data folder for this run and clears what an interrupted earlier run left there. Nothing, after one
// error line, when the folder cannot be had.
std::optional<engine::DataFolderLock> TakeDataFolder(const game::CommandLine& options) {
    const engine::DataFolder data = engine::DataFolder::FromEnvironment(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    if (!data.Ensure()) return std::nullopt;
    std::string error;
    std::optional<engine::DataFolderLock> lock = data.Lock(error);
    if (!lock) {
        engine::Log::Error("tallowmere: {}; close it first, or give this one another --data-dir", error);
        return std::nullopt;
    }
    data.RemoveLeftoverTemporaries();
    return lock;
}

const char* StateName(game::GameManagerState state) {
    switch (state) {
    case game::GameManagerState::NotInit: return "NotInit";
    case game::GameManagerState::InitInProgress: return "InitInProgress";
    case game::GameManagerState::Init: return "Init";
    }
    return "?";
}

// One run of the game and all it keeps until it ends. In a browser the page's animation frames go on playing it
// after Run has returned (its stack unwound), so it lives on the heap and is never freed there.
struct GameRun {
    explicit GameRun(const game::CommandLine& commandLine) : options(commandLine) {}
    const game::CommandLine options;
    std::optional<engine::DataFolderLock> dataLock;
    std::unique_ptr<engine::Window> window;
    std::optional<game::GameSession> session;
    game::RunReport report;
    int exitCode = 0;

    // After the run, whatever ended it.
    int Finish() {
        engine::Engine& engine = session->GetEngine();
        engine::RenderSystem* render = engine::RenderSystem::Find();
        // The picture is of one more frame after the run, whatever ended it.
        if (!options.screenshot.empty() && render && window) {
            render->RequestCapture(engine.GetTime().FrameCount() + 1);
            engine.Frame();
        }
        if (options.allocCauses > 0) engine::WriteAllocationCauses(stderr, options.allocCauses);
        session->Quit();

        if (!options.screenshot.empty()) {
            const engine::Image2D* image = render ? render->LastCapture() : nullptr;
            if (!image) {
                engine::Log::Warning("tallowmere: no frame was captured for {}", options.screenshot);
            } else if (!engine::SavePng(*image, options.screenshot)) {
                return 1;
            }
        }
        std::printf("frames=%lld objects=%zu state=%s level=%d events=%llu%s\n",
                    static_cast<long long>(engine.GetTime().FrameCount()), engine.GetWorld().ObjectCount(),
                    StateName(game::GameManager::State()), game::GameManager::CurrentLevelIndex(),
                    static_cast<unsigned long long>(game::EventManager::DeliveredCount()), report.Summary().c_str());
        return 0;
    }
};

int Run(const game::CommandLine& commandLine) {
    // First, so that a signal from here on saves what there is rather than killing the process.
    InstallQuitSignals();
    auto owned = std::make_unique<GameRun>(commandLine);
    GameRun& run = *owned;
    const game::CommandLine& options = run.options;
    std::optional<engine::DataFolderLock> lock = TakeDataFolder(options);
    if (!lock) return 1;
    run.dataLock.emplace(std::move(*lock));
    if (!options.headless) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        run.window = engine::Window::Create(windowOptions);
        if (!run.window) {
            engine::Log::Error("tallowmere: no window could be opened; --headless runs without one");
            return 1;
        }
    }
    run.session.emplace(options, run.window.get());
    if (!run.session->Start()) return 1;

    engine::Engine& engine = run.session->GetEngine();
    const int frames = options.frames.value_or(run.window ? 0 : kDefaultHeadlessFrames);
    GameRun* const running = &run;   // what the per-frame callbacks hold: never this function's stack
    const auto afterFrame = [running] {
        running->report.AfterFrame(running->session->GetEngine(), engine::AllocationCount());
        if (running->options.allocCauses > 0) engine::RecordAllocationCauses(running->report.NextFrameSteady());
        return !s_signals;
    };

    if (!run.window) {
        for (int played = 0; !engine.QuitRequested() && (frames == 0 || played < frames); ++played) {
            engine.Frame();
            if (!afterFrame()) break;
        }
        return run.Finish();
    }
#ifdef __EMSCRIPTEN__
    owned.release();   // the page plays on after this function's stack has gone
#endif
    // A run of a set number of frames is a recording: every frame stays 1/60 s of game and "real" time however
    // fast the machine draws, so the same seed gives the same pictures.
    engine::DesktopLoop(engine, *run.window).Run({.maxFrames = frames,
                                                  .fixedDelta = options.frames ? engine.Options().frameDelta : 0.f,
                                                  .afterFrame = afterFrame,
                                                  .finished = [running](int) {
                                                      running->exitCode = running->Finish();
                                                  }});
    return run.exitCode;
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
    if (parsed.options->uiGallery) {
        const game::CommandLine& options = *parsed.options;
        return game::RunUIGallery({.screenshotDir = options.screenshot,
                                   .width = options.windowWidth,
                                   .height = options.windowHeight,
                                   .contentDir = options.contentDir.empty() ? game::ShippedContentFolder().string()
                                                                            : options.contentDir,
                                   .registerContent = game::RegisterGameContent});
    }
    return Run(*parsed.options);
}
