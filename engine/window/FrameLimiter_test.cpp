#include "engine/window/FrameLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A loop on a fake clock: each frame takes its work time, then waits on the limiter. Expected: the time each
// frame began.
struct PacingCase {
    const char* name;
    std::vector<double> work;       // seconds per frame
    std::vector<double> frameStarts;
};

class FramePacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacing, FramesBeginAtTheExpectedTimes) {
    double now = 0;
    FrameLimiter limiter(0.01, [&] { return now; }, [&](double seconds) {
        EXPECT_GT(seconds, 0.0);
        now += seconds;
    });
    std::vector<double> starts;
    for (double work : GetParam().work) {
        starts.push_back(now);
        now += work;
        limiter.Wait();
    }
    ASSERT_EQ(starts.size(), GetParam().frameStarts.size());
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], GetParam().frameStarts[i], 1e-9) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(FrameLimiter, FramePacing, ::testing::Values(
    // The first frame has nothing to be paced against.
    PacingCase {"quick_frames_wait_out_the_interval", {0.001, 0.001, 0.001, 0.001}, {0, 0.001, 0.011, 0.021}},
    PacingCase {"frames_as_long_as_the_interval_never_wait", {0.01, 0.01, 0.01}, {0, 0.01, 0.02}},
    PacingCase {"a_stall_brings_no_burst_after_it", {0.001, 0.001, 0.05, 0.001, 0.001},
                {0, 0.001, 0.011, 0.061, 0.071}},
    PacingCase {"varying_work_keeps_a_steady_beat", {0.001, 0.004, 0.008, 0.002, 0.009},
                {0, 0.001, 0.011, 0.021, 0.031}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
