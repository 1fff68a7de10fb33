#pragma once
// The engine's systems for one run of the game, chosen by the command line (headless runs get the null
// backends and scripted input; windowed runs the desktop ones).

#include "app/tallowmere/CommandLine.h"
#include "engine/app/Engine.h"

namespace game {

void AddEngineSystems(engine::Engine& engine, const CommandLine& options);

}  // namespace game
