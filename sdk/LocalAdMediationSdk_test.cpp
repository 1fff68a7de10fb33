/*
 * Checks the local ad SDK against a clock variable that the tests advance themselves, so a
 * 15-second ad passes without waiting. The initialisation tests and the first banner test build an
 * SDK directly; the others use the LocalAds fixture, which makes an initialised SDK and ticks it
 * in small steps. Callbacks land in CallbackLog as text lines to compare or count, while NotedView
 * records what the SDK shows and hands it the clicks a test has set. The clock moves before Tick,
 * as Tick delivers what is due.
 */
#include "sdk/LocalAdMediationSdk.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

// Pairs the options with the frame time at which the callback is due. Frames are 1/60 s apart, so
// a delay of 0.25 s is met exactly by frame 15, at 15/60 s.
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
    // An empty key must log exactly one error; a start that never reports because of its option
    // must log none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.key.empty() ? 1 : 0);
}

// A delay of 0 is still answered by the first Tick, at 1/60 s, not inside Initialize. The lambda
// turns the names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sdk, AdSdkInitialisation, ::testing::Values(
    InitCase{"default_one_second", {}, "key", 1.0},
    InitCase{"instant_next_tick", {0.f, false, "US"}, "key", 1 / 60.0},
    InitCase{"quarter_second", {0.25f, false, "US"}, "key", 15 / 60.0},
    InitCase{"never", {0.f, true, "US"}, "key", -1},
    InitCase{"no_key_never", {0.f, false, "US"}, "", -1}),
    [](const auto& i) { return std::string(i.param.name); });

// There is no Initialize or Tick here, so IsBannerShown is seen to follow the request to show and
// not the load. The second creation, with another position, must not add a banner.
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

namespace sdk {
namespace {

// Every callback as a short line ("loaded R u1", "failed-load I u0 204", "reward u1", "revenue R").
class CallbackLog final : public IAdMediationListener {
public:
    void OnAdLoaded(AdFormat f, const std::string& u) override { Add("loaded", f, u); }
    void OnAdLoadFailed(AdFormat f, const std::string& u, int e) override { Add("failed-load", f, u, e); }
    void OnAdDisplayed(AdFormat f, const std::string& u) override { Add("displayed", f, u); }
    void OnAdDisplayFailed(AdFormat f, const std::string& u, int e) override { Add("failed-show", f, u, e); }
    void OnAdHidden(AdFormat f, const std::string& u) override { Add("hidden", f, u); }
    void OnAdClicked(AdFormat f, const std::string& u) override { Add("clicked", f, u); }
    void OnRewardedAdReceivedReward(const std::string& u) override { lines.push_back("reward " + u); }
    void OnAdRevenuePaid(const AdInfo& info) override {
        revenues.push_back(info);
        lines.push_back(std::string("revenue ") + AdFormatName(info.format));
    }
    std::vector<std::string> lines;
    std::vector<AdInfo> revenues;

private:
    // Callbacks without an error code pass 0, which adds nothing to the line; a failure reads like
    // "failed-load INTER u0 204".
    void Add(const char* what, AdFormat f, const std::string& u, int error = 0) {
        lines.push_back(std::string(what) + " " + AdFormatName(f) + " " + u + (error ? " " + std::to_string(error) : ""));
    }
};

// A view that notes what it is told and clicks where the test says.
class NotedView final : public ILocalAdView {
public:
    void OpenFullScreen(AdFormat, const std::string& placement) override { opened.push_back(placement); }
    void UpdateFullScreen(int secondsLeft, bool closeVisible, bool rewardEarned) override {
        left = secondsLeft;
        close = closeVisible;
        reward = rewardEarned;
    }
    void CloseFullScreen() override { ++closed; }
    bool TakeCloseClick() override { return std::exchange(clickClose, false); }
    bool TakeAdClick() override { return std::exchange(clickAd, false); }
    void SetBannerVisible(bool visible) override { banner = visible; }
    bool TakeBannerClick() override { return std::exchange(clickBanner, false); }

    std::vector<std::string> opened;
    int closed = 0, left = -1;
    bool close = false, reward = false, banner = false;
    bool clickClose = false, clickAd = false, clickBanner = false;
};

// A test may call Make several times: the SDK is replaced, but clock, log and view carry on. Lines
// from an earlier SDK still count, and the new one needs SetView again.
class LocalAds : public ::testing::Test {
protected:
    void Make(LocalAdMediationOptions options) {
        engine::Log::SetPrinting(false);
        options.initDelaySeconds = 0;
        m_sdk = std::make_unique<LocalAdMediationSdk>(options, [this] { return m_now; });
        m_sdk->SetListener(&m_log);
        m_sdk->SetSdkKey("key");
        m_sdk->Initialize([](auto) {});
        Run(0.02);
    }
    // Ticks every 1/100 s for the given seconds.
    void Run(double seconds) {
        // Adding 0.01 repeatedly drifts by rounding; the 1e-9 margin keeps a sum just short of the
        // end from causing an extra tick. Run(0.02) from 0 ticks at 0.01 and 0.02.
        for (double end = m_now + seconds; m_now < end - 1e-9;) {
            m_now += 0.01;
            m_sdk->Tick();
        }
    }
    // Waits out the latency plus 0.02 s, so the load has been answered, though perhaps by a
    // failure: with a fill rate of 0.5 the caller must still ask for readiness.
    void Loaded(const std::string& unit, bool rewarded) {
        rewarded ? m_sdk->LoadRewardedAd(unit) : m_sdk->LoadInterstitial(unit);
        Run(m_sdk->Options().loadLatencySeconds + 0.02);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(m_log.lines.begin(), m_log.lines.end(), line));
    }

    double m_now = 0;
    CallbackLog m_log;
    NotedView m_view;
    // Stays the last member: members are destroyed in reverse order, so the SDK goes before the
    // log, view and clock value it refers to.
    std::unique_ptr<LocalAdMediationSdk> m_sdk;
};

TEST_F(LocalAds, LoadsAnswerAfterTheirLatencyAndAreReadyUntilShown) {
    Make({.loadLatencySeconds = 0.5f});
    m_sdk->LoadInterstitial("u0");
    m_sdk->LoadInterstitial("u0");   // already loading: ignored
    // The load starts at 0.02 s and is due at 0.52 s; the runs stop at 0.47 s and 0.57 s, on
    // either side of it. The single line afterwards shows the second load gave no answer of its
    // own.
    Run(0.45);
    EXPECT_FALSE(m_sdk->IsInterstitialReady("u0"));
    EXPECT_TRUE(m_log.lines.empty());
    Run(0.1);
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"loaded INTER u0"}));
    EXPECT_TRUE(m_sdk->IsInterstitialReady("u0"));
    EXPECT_FALSE(m_sdk->IsRewardedAdReady("u0")) << "a unit keeps its format";
}

TEST_F(LocalAds, TheFillRateAndFailureRatesDecideLoadsAndDisplaysSeeded) {
    Make({.fillRate = 0.5f, .loadLatencySeconds = 0, .seed = 7});
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        Loaded("u0", false);
        if (m_sdk->IsInterstitialReady("u0")) {
            ++filled;
            m_sdk->ShowInterstitial("u0", "inter_x");
            m_sdk->Tick();
            Run(16);   // a person never closes it with no view: it runs to its end
        }
    }
    // At one half, 400 loads fill 200 on average with a standard deviation of 10, so the bounds
    // lie four deviations out.
    EXPECT_GT(filled, 160);
    EXPECT_LT(filled, 240);
    EXPECT_EQ(Count("failed-load INTER u0 204"), 400 - filled) << "no fill";

    Make({.fillRate = 1, .loadLatencySeconds = 0, .loadFailureRate = 1});
    Loaded("u1", true);
    EXPECT_EQ(Count("failed-load REWARDED u1 -1009"), 1) << "a network error";

    Make({.loadLatencySeconds = 0, .showFailureRate = 1});
    Loaded("u1", true);
    m_sdk->ShowRewardedAd("u1", "rv_x");
    EXPECT_EQ(Count("failed-show REWARDED u1 -23"), 1);
    EXPECT_FALSE(m_sdk->IsRewardedAdReady("u1")) << "the failed ad is gone; the unit loads again";
    EXPECT_EQ(Count("revenue REWARDED"), 0);
}

TEST_F(LocalAds, AnAdThatIsNotReadyOrShownOverAnotherFailsAtOnce) {
    Make({.loadLatencySeconds = 0});
    m_sdk->ShowInterstitial("u0", "inter_x");
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"failed-show INTER u0 -24"}));
    Loaded("u0", false);
    Loaded("u1", true);
    m_sdk->ShowInterstitial("u0", "inter_x");
    // u1 is ready, so this refusal comes from u0 being on screen; it carries the same code as a
    // unit without an ad.
    m_sdk->ShowRewardedAd("u1", "rv_x");
    EXPECT_EQ(Count("failed-show REWARDED u1 -24"), 1);
    EXPECT_EQ(m_sdk->ShowingAdUnit(), "u0");
}

struct WatchCase {
    const char* name;
    AdWatchAnswer answer;
    double closeClickAt;   // s after the start when the person clicks close (Person), or -1
    bool rewarded;
    double closedAt;       // s after the start of the hidden callback, or -1 for still open after 20 s
    bool reward;
};

// TestWithParam would bring a second ::testing::Test base beside the one in LocalAds;
// WithParamInterface adds the parameter alone.
class WatchAnswers : public LocalAds, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchAnswers, ARewardComesOnlyWhenTheAdWasWatchedToItsEnd) {
    const WatchCase& c = GetParam();
    Make({.loadLatencySeconds = 0, .adLengthSeconds = 10, .closeButtonDelaySeconds = 3, .watchAnswer = c.answer});
    m_sdk->SetView(&m_view);
    Loaded("u", c.rewarded);
    const double start = m_now;
    c.rewarded ? m_sdk->ShowRewardedAd("u", "rv_here") : m_sdk->ShowInterstitial("u", "inter_here");
    EXPECT_EQ(m_view.opened, (std::vector<std::string>{c.rewarded ? "rv_here" : "inter_here"}));
    double hiddenAt = -1;
    bool clicked = false;
    while (m_now - start < 20 && hiddenAt < 0) {
        if (c.closeClickAt >= 0 && !clicked && m_now - start >= c.closeClickAt) {
            // The click is set a single time, so one made before the close button shows has to be
            // taken and dropped by the SDK. Left pending, it would close the ad at 3 s, when the
            // button appears.
            m_view.clickClose = true;
            clicked = true;
        }
        Run(0.01);
        if (Count(std::string("hidden ") + (c.rewarded ? "REWARDED" : "INTER") + " u") == 1) hiddenAt = m_now - start;
    }
    // An ad left open must match -1 exactly; a closed one may be off by 0.03 s, three ticks of
    // 0.01 s.
    EXPECT_NEAR(hiddenAt, c.closedAt, c.closedAt < 0 ? 0 : 0.03);
    EXPECT_EQ(Count("reward u"), c.reward ? 1 : 0);
    EXPECT_EQ(m_view.closed, hiddenAt < 0 ? 0 : 1);
    EXPECT_EQ(Count(std::string("revenue ") + (c.rewarded ? "REWARDED" : "INTER")), 1);
}

// The ad lasts 10 s and its button shows at 3 s, so Close ends at 3 without a reward and Finish at
// 10 with one. A person who never closes still gets the reward, as reaching the end earns it.
INSTANTIATE_TEST_SUITE_P(Sdk, WatchAnswers, ::testing::Values(
    WatchCase{"finish_rewarded", AdWatchAnswer::Finish, -1, true, 10, true},
    WatchCase{"close_rewarded_early", AdWatchAnswer::Close, -1, true, 3, false},
    WatchCase{"close_interstitial", AdWatchAnswer::Close, -1, false, 3, false},
    WatchCase{"person_clicks_before_the_button_shows", AdWatchAnswer::Person, 1, true, -1, true},
    WatchCase{"person_closes_early", AdWatchAnswer::Person, 4, true, 4, false},
    WatchCase{"person_closes_after_the_end", AdWatchAnswer::Person, 12, true, 12, true},
    WatchCase{"person_never_closes", AdWatchAnswer::Person, -1, true, -1, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(LocalAds, TheViewShowsTheCountdownTheCloseButtonAndTheRewardAsTheAdRuns) {
    Make({.loadLatencySeconds = 0, .adLengthSeconds = 6, .closeButtonDelaySeconds = 2});
    m_sdk->SetView(&m_view);
    Loaded("u", true);
    m_sdk->ShowRewardedAd("u", "rv_x");
    // The runs stop at 1 s, 2.5 s and 6.5 s of a 6 s ad: before the button's 2 s, between button
    // and end, and past the end. The ad then stays open for the click, as the answer defaults to
    // Person.
    Run(1);
    EXPECT_EQ(m_view.left, 5);
    EXPECT_FALSE(m_view.close);
    Run(1.5);
    EXPECT_TRUE(m_view.close);
    EXPECT_FALSE(m_view.reward);
    m_view.clickAd = true;
    Run(4);
    EXPECT_EQ(m_view.left, 0);
    EXPECT_TRUE(m_view.reward);
    EXPECT_EQ(Count("clicked REWARDED u"), 1);
    m_view.clickClose = true;
    Run(0.02);
    EXPECT_EQ(m_sdk->ShowingAdUnit(), "");
}

TEST_F(LocalAds, RevenueIsPaidForEveryDisplayWithAPlausibleValue) {
    Make({.loadLatencySeconds = 0, .adLengthSeconds = 1, .watchAnswer = AdWatchAnswer::Finish});
    for (int i = 0; i < 20; ++i) {
        const bool rewarded = i % 2 == 1;
        Loaded(rewarded ? "r" : "i", rewarded);
        rewarded ? m_sdk->ShowRewardedAd("r", "rv_p") : m_sdk->ShowInterstitial("i", "inter_p");
        Run(1.1);
    }
    // No ShowBanner is called, so the twenty-first payment comes with the banner's load.
    m_sdk->CreateBanner("b", BannerPosition::BottomCenter);
    Run(0.1);
    ASSERT_EQ(m_log.revenues.size(), 21u);
    for (const AdInfo& info : m_log.revenues) {
        const double high = info.format == AdFormat::Rewarded ? 0.04 : info.format == AdFormat::Banner ? 0.001 : 0.015;
        EXPECT_GT(info.revenue, 0);
        EXPECT_LE(info.revenue, high);
        EXPECT_EQ(info.networkName, "LocalNetwork");
        EXPECT_EQ(info.placement, info.format == AdFormat::Rewarded ? "rv_p" : info.format == AdFormat::Banner ? "" : "inter_p");
    }
}

TEST_F(LocalAds, TheBannerLoadsLikeAnAdShowsOnTheViewOnceLoadedAndReportsClicks) {
    Make({.fillRate = 1, .loadLatencySeconds = 0.3f});
    m_sdk->SetView(&m_view);
    m_sdk->CreateBanner("b", BannerPosition::BottomCenter);
    // The request comes before the load is answered and is remembered: the strip appears after the
    // 0.3 s latency without a second ShowBanner.
    m_sdk->ShowBanner("b");
    EXPECT_FALSE(m_view.banner) << "not before it has loaded";
    Run(0.35);
    EXPECT_TRUE(m_view.banner);
    EXPECT_EQ(Count("loaded BANNER b"), 1);
    m_view.clickBanner = true;
    Run(0.02);
    EXPECT_EQ(Count("clicked BANNER b"), 1);
    m_sdk->HideBanner("b");
    EXPECT_FALSE(m_view.banner);

    Make({.fillRate = 0, .loadLatencySeconds = 0});
    m_sdk->SetView(&m_view);
    m_view.banner = false;
    m_sdk->CreateBanner("b", BannerPosition::BottomCenter);
    m_sdk->ShowBanner("b");
    Run(0.1);
    EXPECT_EQ(Count("failed-load BANNER b 204"), 1);
    EXPECT_FALSE(m_view.banner);
}

}  // namespace
}  // namespace sdk
