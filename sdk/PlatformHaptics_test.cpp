/*
 * Runs Play once for each listed integer and compares what the engine's haptics announce with the
 * expected pulse, or with silence.
 */
#include "sdk/PlatformHaptics.h"

#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <optional>

namespace sdk {
namespace {

using engine::HapticPulse;

struct KindCase {
    int kind;
    std::optional<HapticPulse> pulse;
};

class HapticKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(HapticKinds, PlayTheMatchingPulseOrNothing) {
    engine::Log::SetPrinting(false);
    engine::Haptics haptics;
    std::vector<HapticPulse> played;
    // The list is declared before the subscription and so outlives it; the callback holds a
    // reference to it.
    auto subscription = haptics.OnPulse.Subscribe([&](HapticPulse p) { played.push_back(p); });
    PlatformHaptics(haptics).Play(GetParam().kind);
    if (GetParam().pulse) {
        // The size is asserted first, as played[0] must not be read from an empty list.
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], *GetParam().pulse);
    } else {
        EXPECT_TRUE(played.empty());
    }
}

// 0 to 8 each have a pulse; 9, -1 and 10 must stay silent.
INSTANTIATE_TEST_SUITE_P(Sdk, HapticKinds, ::testing::Values(
    KindCase{0, HapticPulse::Selection}, KindCase{1, HapticPulse::Success}, KindCase{2, HapticPulse::Warning},
    KindCase{3, HapticPulse::Failure}, KindCase{4, HapticPulse::LightImpact}, KindCase{5, HapticPulse::MediumImpact},
    KindCase{6, HapticPulse::HeavyImpact}, KindCase{7, HapticPulse::RigidImpact}, KindCase{8, HapticPulse::SoftImpact},
    KindCase{9, std::nullopt}, KindCase{-1, std::nullopt}, KindCase{10, std::nullopt}));

}  // namespace
}  // namespace sdk
