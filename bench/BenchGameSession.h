#pragma once
// The game as the game benches run it: a fresh data folder, a quiet log, the fast boot, consent given and the ad
// SDK set up at once. A bench adjusts `options` before opening and adds its own content between Open and the wait.

#include "app/tallowmere/CommandLine.h"
#include "app/tallowmere/GameSession.h"
#include "bench/BenchTempFolder.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"
#include "game/flow/GameManager.h"

#include <memory>

struct BenchGameSession {
    BenchGameSession() {
        options.headless = true;
        options.fastBoot = true;
        options.consent = "accept";
        options.adsInitDelay = 0;
        options.dataDir = data.path.string();
    }

    // Clears what an earlier session in this process left behind and starts a new one on `options`; false when
    // the content did not load.
    bool Open(engine::Window* window = nullptr) {
        engine::Log::SetPrinting(false);
        engine::Layers::ResetToDefaults();
        engine::ProcessState::ResetAll();
        session = std::make_unique<game::GameSession>(options, window);
        return session->Start();
    }

    // Runs frames until the game manager is up, then `settleFrames` more; false when it never came up.
    bool WaitForGame(int settleFrames = 0) {
        if (!Engine().RunUntil([] { return game::GameManager::IsInitialized(); }, 10'000)) return false;
        Engine().RunFrames(settleFrames);
        return true;
    }

    bool Start(int settleFrames = 0) { return Open() && WaitForGame(settleFrames); }

    engine::Engine& Engine() { return session->GetEngine(); }

    BenchTempFolder data;
    game::CommandLine options;
    std::unique_ptr<game::GameSession> session;
};
