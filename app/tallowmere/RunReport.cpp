/*
 * Charges each level frame with the allocations made since the previous call, adds it to the
 * statistics as steady or not, and formats the totals as text on request.
 */
#include "app/tallowmere/RunReport.h"

#include "engine/app/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <cstdio>

namespace game {

void RunReport::AfterFrame(const engine::Engine& engine, uint64_t allocations) {
    const uint64_t made = allocations - m_lastAllocations;
    // Updated before the early return, so allocations made while no level exists are not charged
    // to the first level frame.
    m_lastAllocations = allocations;
    const LevelManager* level = LevelManager::Instance();
    if (!level) return;
    const GameManager* manager = GameManager::Instance();
    const bool switching = manager && manager->IsSwitchingLevel();
    if (level != m_level || switching) {
        m_level = level;
        m_settledFrames = 0;
    }
    // Tested before the increment: counting from a reset to 0, the first 120 frames are warm-up
    // and the 121st is steady.
    const bool steady = m_settledFrames >= kWarmupFrames;
    ++m_settledFrames;
    m_stats.Add(engine.LastFrameProfile(), made, steady);
}

std::string RunReport::Summary() const {
    const engine::FrameStats& s = m_stats;
    // A run that ends during warm-up has no steady frames and reports 0 instead of dividing by
    // zero.
    const double perFrame =
        s.SteadyFrames() > 0 ? static_cast<double>(s.SteadyAllocations()) / static_cast<double>(s.SteadyFrames()) : 0;
    char line[320];
    // Times are scaled from seconds to milliseconds; a long cause is cut at 319 characters.
    std::snprintf(line, sizeof line,
                  " level_frames=%lld p50_ms=%.3f p99_ms=%.3f worst_ms=%.3f worst_frame=%lld worst_cause=\"%s\""
                  " allocs_per_frame=%.3f allocating_frames=%lld/%lld",
                  static_cast<long long>(s.Frames()), s.Percentile(0.5) * 1e3, s.Percentile(0.99) * 1e3,
                  s.Worst().total * 1e3, static_cast<long long>(s.Worst().frame), s.WorstCause().c_str(), perFrame,
                  static_cast<long long>(s.AllocatingFrames()), static_cast<long long>(s.SteadyFrames()));
    return line;
}

}  // namespace game
