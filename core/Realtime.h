#pragma once

namespace game {

// Wall-clock seconds: the running engine's real time since start-up, or, when no engine runs, a steady clock
// counted from its first reading.
double RealtimeSinceStartup();

}  // namespace game
