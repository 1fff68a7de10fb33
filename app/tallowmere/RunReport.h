#pragma once
// The figures the run's summary line gives about its frames: times of the level frames only (the boot screen
// and the start-up before the first level are left out) and the allocations of the steady ones (a level that
// has been live for a while and no switch under way). main() feeds it after every frame.

#include "engine/app/FrameStats.h"

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace game {

class RunReport {
public:
    // Level frames after a level appears (or a switch ends) that still count as warming up: pools filling,
    // first Starts, caches.
    static constexpr int kWarmupFrames = 120;

    // `allocations`: the process's operator new count so far (0 where nothing counts them).
    void AfterFrame(const engine::Engine& engine, uint64_t allocations);

    const engine::FrameStats& Stats() const { return m_stats; }
    // Whether the coming frame counts as steady, unless a switch starts during it.
    bool NextFrameSteady() const { return m_settledFrames >= kWarmupFrames; }
    // " level_frames=… p50_ms=… p99_ms=… worst_ms=… worst_frame=… worst_cause=\"…\" allocs_per_frame=…
    // allocating_frames=…/…", the tail of the summary line.
    std::string Summary() const;

private:
    engine::FrameStats m_stats;
    uint64_t m_lastAllocations = 0;
    const void* m_level = nullptr;   // identity only, to see a new level appear
    int m_settledFrames = 0;          // level frames since it appeared or a switch ended
};

}  // namespace game
