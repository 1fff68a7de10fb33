/*
 * Checks the measured rate against the test world's fixed frame step, and that sampling follows
 * the object's active state.
 */
#include "game/debug/FrameRateCounter.h"

#include "engine/testing/TestWorld.h"

namespace game {
namespace {

class FrameRateCounterTest : public engine::TestWorld {};

TEST_F(FrameRateCounterTest, MeasuresTheHeadlessFrameRateAndStopsWhenDeactivated) {
    engine::GameObject& object = Create("fps");
    auto& counter = object.AddComponent<FrameRateCounter>();
    Frames(120);   // two seconds of 1/60 s frames
    EXPECT_NEAR(counter.FramesPerSecond(), 60.f, 2.5f);
    // At 0.5 s a sample, two seconds hold about four; asking for three allows for waits that end
    // late.
    EXPECT_GE(counter.Samples(), 3);
    object.SetActive(false);
    const int samples = counter.Samples();
    Frames(120);
    EXPECT_EQ(counter.Samples(), samples);
    object.SetActive(true);   // measuring starts again
    Frames(60);
    EXPECT_GT(counter.Samples(), samples);
}

}  // namespace
}  // namespace game
