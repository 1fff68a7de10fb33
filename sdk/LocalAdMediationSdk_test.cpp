#include "sdk/LocalAdMediationSdk.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

struct InitCase {
    const char* name;
    LocalAdMediationOptions options;
    std::string key;
    double reportedAt;   // the first clock reading at which the callback came, or -1 for never
};

class AdSdkInitialisation : public ::testing::TestWithParam<InitCase> {};

// Ticks every 1/60 s for 3 s and notes when the callback came.
TEST_P(AdSdkInitialisation, ReportsOnceAfterItsDelay) {
    const InitCase& c = GetParam();
    engine::Log::SetPrinting(false);
    engine::LogCapture log;
    double now = 0;
    LocalAdMediationSdk sdk(c.options, [&] { return now; });
    sdk.SetSdkKey(c.key);
    int calls = 0;
    double reportedAt = -1;
    sdk.Initialize([&](std::shared_ptr<const AdMediationConfig> config) {
        ++calls;
        reportedAt = now;
        EXPECT_EQ(config->CountryCode(), "US");
    });
    for (int frame = 1; frame <= 180; ++frame) {
        now = frame / 60.0;
        sdk.Tick();
    }
    if (c.reportedAt < 0) {
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(sdk.IsInitialized());
        EXPECT_EQ(sdk.GetConfiguration(), nullptr);
    } else {
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(reportedAt, c.reportedAt, 1e-9);
        EXPECT_TRUE(sdk.IsInitialized());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.key.empty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sdk, AdSdkInitialisation, ::testing::Values(
    InitCase{"default_one_second", {}, "key", 1.0},
    InitCase{"instant_next_tick", {0.f, false, "US"}, "key", 1 / 60.0},
    InitCase{"quarter_second", {0.25f, false, "US"}, "key", 15 / 60.0},
    InitCase{"never", {0.f, true, "US"}, "key", -1},
    InitCase{"no_key_never", {0.f, false, "US"}, "", -1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AdSdkBanner, IsCreatedOnceAndShownOrHiddenOnRequest) {
    engine::Log::SetPrinting(false);
    LocalAdMediationSdk sdk({}, [] { return 0.0; });
    sdk.ShowBanner("a1");   // before creation: refused
    EXPECT_FALSE(sdk.IsBannerShown("a1"));
    sdk.CreateBanner("a1", BannerPosition::BottomCenter);
    sdk.CreateBanner("a1", BannerPosition::TopCenter);
    EXPECT_EQ(sdk.BannersCreated(), 1);
    sdk.ShowBanner("a1");
    EXPECT_TRUE(sdk.IsBannerShown("a1"));
    sdk.HideBanner("a1");
    EXPECT_FALSE(sdk.IsBannerShown("a1"));
}

}  // namespace
}  // namespace sdk
