#pragma once
// One run of the game: the engine with its systems (platform, input, physics, navigation, rendering, outside
// services), the shipped content, the boot scene, and the application quit. main() drives it; the scenario
// tests and benchmarks drive it headless.

#include "app/tallowmere/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/time/Event.h"

#include <memory>

namespace engine {
class Platform;
class Window;
}  // namespace engine

namespace sdk {
class SdkServices;
}

namespace game {

class GameSession {
public:
    // With a window (options.headless false) the window must already exist and have its context current.
    explicit GameSession(const CommandLine& options, engine::Window* window = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the content and builds the boot scene. False after one error line (file, JSON path, what was
    // expected) when the content is broken.
    bool Start();

    engine::Engine& GetEngine() { return *m_engine; }
    sdk::SdkServices& Services() { return *m_services; }
    engine::Platform& GetPlatform() { return *m_platform; }

    // The application quit: raised once (saving the game), however often it is asked for.
    void Quit();
    bool HasQuit() const { return m_quitNotified; }

private:
    CommandLine m_options;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Platform* m_platform = nullptr;
    sdk::SdkServices* m_services = nullptr;
    engine::Subscription m_quitSeen;
    bool m_quitNotified = false;
};

}  // namespace game
