/*
 * Sets up one run of the game on a single engine. The constructor adds the systems and keeps plain
 * pointers to two of them, Start then loads content and the first scene, and Quit ends the run.
 * The quit flag, set by a subscription to the engine's quit event, is shared between
 * window-reported quits and Quit.
 */
#include "app/tallowmere/GameSession.h"

#include "app/tallowmere/ArenaStart.h"
#include "app/tallowmere/AutoplayInput.h"
#include "app/tallowmere/DebugToolsStart.h"
#include "app/tallowmere/EngineSetup.h"
#include "app/tallowmere/GameContent.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/flow/BootUp.h"
#include "sdk/SdkServices.h"

namespace game {

GameSession::GameSession(const CommandLine& options, engine::Window* window) : m_options(options) {
    // A null window forces headless even if the options did not ask for it; later steps read this
    // corrected copy.
    m_options.headless = options.headless || !window;
    engine::EngineOptions engineOptions;
    engineOptions.headless = m_options.headless;
    engineOptions.simulatedClock = options.frames.has_value();   // a recording: the same seed, the same run
    engineOptions.seed = options.seed;
    m_engine = std::make_unique<engine::Engine>(engineOptions);
    engine::Engine& engine = *m_engine;

    AddEngineSystems(engine, m_options, window);
    if (m_options.autoplay) engine.AddSystem(std::make_unique<AutoplayDirector>(m_options.seed, m_options.adWatch == "finish"));
    if (m_options.arena) engine.AddSystem(std::make_unique<ArenaStart>(*m_options.arena));
    if (m_options.debug) engine.AddSystem(std::make_unique<DebugToolsStart>(engine));
    m_platform = engine.GetSystem<engine::Platform>();
    m_services = engine.GetSystem<sdk::SdkServices>();

    // A quit the window reports (its close button) counts as the one application quit.
    m_quitSeen = engine.GetTime().OnApplicationQuit.Subscribe([this] { m_quitNotified = true; });
}

GameSession::~GameSession() {
    // Unsubscribe while the engine that owns the event still exists; the handler also captures
    // this.
    m_quitSeen.Reset();
    m_engine.reset();
}

bool GameSession::Start() {
    engine::Engine& engine = *m_engine;
    RegisterGameContent(engine.Content());
    const std::filesystem::path folder =
        m_options.contentDir.empty() ? ShippedContentFolder() : std::filesystem::path(m_options.contentDir);
    // A returned error means failure, so no scene is loaded.
    if (auto error = engine.LoadContentFolder(folder)) {
        engine::Log::Error("{}", error->what());
        return false;
    }
    BootUp::SetFastBoot(m_options.fastBoot);
    return engine.Scenes().LoadSceneNow(0);
}

void GameSession::Quit() {
    // After a window close the flag is already set, so only the engine's stop request remains.
    if (!m_quitNotified) m_engine->GetTime().NotifyApplicationQuit();
    m_engine->RequestQuit();
}

}  // namespace game
