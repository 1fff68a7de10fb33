/*
 * Checks FrameStats through hand-made profiles: percentiles to a bucket's precision, times outside
 * the bucket range, the cause of the worst frame and the allocation counts. No engine or clock
 * runs, so the results depend only on the numbers in each test.
 */
#include "engine/app/FrameStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Charges the whole time to one phase, so that for a positive time Slowest returns that phase.
FrameProfile Frame(double seconds, FramePhase slowest = FramePhase::Update, const char* note = nullptr) {
    FrameProfile p;
    p.total = seconds;
    p.seconds[static_cast<size_t>(slowest)] = seconds;
    p.note = note;
    return p;
}

struct PercentileCase {
    const char* name;
    std::vector<std::pair<int, double>> frames;   // count, seconds
    double fraction;
    double expected;
};

class FramePercentile : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(FramePercentile, ReadsTheRankedFrameToABucketsWidth) {
    FrameStats stats;
    for (const auto& [count, seconds] : GetParam().frames) {
        for (int i = 0; i < count; ++i) stats.Add(Frame(seconds), 0, true);
    }
    const double got = stats.Percentile(GetParam().fraction);
    // Percentile answers with a bucket's upper edge, up to one kRatio above the true time; the
    // tiny addend absorbs rounding.
    EXPECT_LE(got, GetParam().expected * FrameStats::kRatio + 1e-12);
    EXPECT_GE(got, GetParam().expected / FrameStats::kRatio);
}

// The rank is the fraction times the frame count, rounded up. For 0.99 of 100 frames it is 99: 99
// short frames reach it, but 98 do not, so the second spike shows. A time of 1e4 s would fall near
// bucket 1162, is clamped to 1023 and reads as the worst frame.
INSTANTIATE_TEST_SUITE_P(FrameStats, FramePercentile, ::testing::Values(
    PercentileCase {"median_of_five", {{1, 0.001}, {1, 0.002}, {1, 0.003}, {1, 0.004}, {1, 0.005}}, 0.5, 0.003},
    PercentileCase {"p99_passes_over_one_spike_in_a_hundred", {{99, 0.001}, {1, 0.05}}, 0.99, 0.001},
    PercentileCase {"p99_sees_two_spikes_in_a_hundred", {{98, 0.001}, {2, 0.05}}, 0.99, 0.05},
    PercentileCase {"a_single_frame_is_every_percentile", {{1, 0.0123}}, 0.5, 0.0123},
    PercentileCase {"longer_than_the_last_bucket_reads_the_worst", {{3, 1e4}}, 0.5, 1e4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameStats, ValuesOutsideTheBucketsLandInTheEndOnes) {
    FrameStats stats;
    // The zero frame stays the worst, since neither -1 nor NaN compares greater, so the percentile
    // is capped at 0.
    stats.Add(Frame(0), 0, true);
    stats.Add(Frame(-1), 0, true);
    stats.Add(Frame(std::nan("")), 0, true);
    EXPECT_EQ(stats.Frames(), 3);
    EXPECT_LE(stats.Percentile(1.0), FrameStats::kSmallest * FrameStats::kRatio);
}

TEST(FrameStats, TheWorstFrameKeepsItsSlowestPhaseAndNote) {
    FrameStats stats;
    EXPECT_EQ(stats.WorstCause(), "none");
    EXPECT_EQ(stats.Percentile(0.5), 0);
    stats.Add(Frame(0.002, FramePhase::Physics), 0, true);
    FrameProfile load = Frame(0.030, FramePhase::EndOfFrame, "level load");
    load.frame = 412;
    // A smaller second phase makes Slowest choose: 0.030 at the end of the frame beats 0.004 in
    // Update.
    load.seconds[static_cast<size_t>(FramePhase::Update)] = 0.004;
    stats.Add(load, 0, true);
    // A shorter frame added afterwards must not replace the worst one.
    stats.Add(Frame(0.010, FramePhase::Render), 0, true);
    EXPECT_EQ(stats.Worst().frame, 412);
    EXPECT_DOUBLE_EQ(stats.Worst().total, 0.030);
    EXPECT_EQ(stats.WorstCause(), "end of frame: level load");
}

TEST(FrameStats, AllocationsCountOnlyInSteadyFrames) {
    FrameStats stats;
    // The 500 allocations are dropped, yet the frame still counts towards Frames.
    stats.Add(Frame(0.001), 500, false);   // warming up
    stats.Add(Frame(0.001), 0, true);
    stats.Add(Frame(0.001), 3, true);
    stats.Add(Frame(0.001), 0, true);
    EXPECT_EQ(stats.Frames(), 4);
    EXPECT_EQ(stats.SteadyFrames(), 3);
    EXPECT_EQ(stats.SteadyAllocations(), 3u);
    EXPECT_EQ(stats.AllocatingFrames(), 1);
}

}  // namespace
}  // namespace engine
