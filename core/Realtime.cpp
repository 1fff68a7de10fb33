/*
 * Reads the current engine's clock when there is one, and otherwise a monotonic clock that system
 * time changes cannot move.
 */
#include "core/Realtime.h"

#include "engine/time/Time.h"

#include <chrono>

namespace game {

double RealtimeSinceStartup() {
    if (const engine::Time* time = engine::Time::CurrentOrNull()) return time->RealtimeSinceStartup();
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace game
