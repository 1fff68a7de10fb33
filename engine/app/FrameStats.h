#pragma once
// The frame times and allocations of the frames a run reports on (the game counts its level frames only): the
// median, the 99th percentile and the worst frame with what slowed it, and how many allocations the steady
// frames made. Times go into fixed buckets about 2 % wide, so a run of any length costs the same memory and
// recording a frame never allocates.

#include "engine/app/FrameProfile.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class FrameStats {
public:
    // `allocations`: operator new calls the frame made; counted only for steady frames (past a warm-up, not in
    // a level switch), since loading builds objects.
    void Add(const FrameProfile& profile, uint64_t allocations, bool steady);

    int64_t Frames() const { return m_frames; }
    int64_t SteadyFrames() const { return m_steadyFrames; }
    uint64_t SteadyAllocations() const { return m_steadyAllocations; }
    int64_t AllocatingFrames() const { return m_allocatingFrames; }

    // Seconds at or below which `fraction` (0..1] of the frames lie, to the width of a bucket; 0 without frames.
    double Percentile(double fraction) const;
    const FrameProfile& Worst() const { return m_worst; }
    // "update: level load" — the worst frame's slowest phase and the game's note for that frame.
    std::string WorstCause() const;

    static constexpr double kSmallest = 1e-6;   // seconds; shorter frames share the first bucket
    static constexpr double kRatio = 1.02;      // bucket i ends at kSmallest * kRatio^(i+1)
    static constexpr int kBuckets = 1024;       // up to about 10 minutes

private:
    std::array<uint32_t, kBuckets> m_buckets {};
    int64_t m_frames = 0;
    FrameProfile m_worst;
    int64_t m_steadyFrames = 0;
    uint64_t m_steadyAllocations = 0;
    int64_t m_allocatingFrames = 0;
};

}  // namespace engine
