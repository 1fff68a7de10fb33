#pragma once
// The engine's systems for one run of the game, chosen by the command line (headless runs get the null
// backends and scripted input; windowed runs the desktop ones), and the outside services (sdk/).

#include "app/tallowmere/CommandLine.h"
#include "engine/app/Engine.h"

namespace engine {
class Window;
}

namespace game {

// `window` (windowed runs) must exist with its GL context current; null gives the null renderer.
void AddEngineSystems(engine::Engine& engine, const CommandLine& options, engine::Window* window = nullptr);

}  // namespace game
