/*
 * Runs the manager in a test world against a fake ad SDK that records the loads, shows and banners
 * asked of it. The tests play the SDK's part: they call the listener's callbacks directly, then
 * run frames so that Update can react. StartLoaded and ShowOnScreen bring the manager to AdLoaded
 * and AdShowing. Bus events are collected as short text lines, such as "closed 1 watched", which
 * the tests count or compare. Two parameterised suites cover the order of reward callbacks and the
 * SDK key read from content.
 */
#include "ads/AdMediationManager.h"

#include "ads/AdTestSdk.h"
#include "ads/AdWatcher.h"
#include "engine/testing/TestWorld.h"
#include "sdk/LocalAnalyticsSdks.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using sdk::AdFormat;
using State = AdMediationState;

// The ids have the 16 lower-case hexadecimal digits that CreateOnStart demands; any other shape
// would be blanked and its ad would never load.
const std::string kInter = "0000000000000aaa";
const std::string kRewarded = "0000000000000bbb";
const std::string kBanner = "0000000000000ccc";

// The services outlive the engine, whose last frame destroys the manager.
struct AdServices {
    AdTestSdk m_sdk;
    sdk::LocalAttributionSdk m_attribution;
};

// AdServices has to stay first in the base list: C++ constructs bases in that order and destroys
// them in reverse, so the fake SDK still exists when the manager's OnDestroy calls SetListener on
// it.
class AdManagerTest : protected AdServices, public engine::TestWorld {
protected:
    AdManagerTest() {
        engine::Log::SetPrinting(false);
        Content().Components().Register<AdMediationManager>("AdMediationManager");
        m_manager = &Create("Ads").AddComponent<AdMediationManager>();
        // Both must be set before CreateOnStart: an empty key would stop the start, and without
        // UseSdk it would look for the run's services.
        m_manager->m_sdkKey = "test-key";
        m_manager->UseSdk(&m_sdk, &m_attribution);
    }
    // Created, initialised, allowed to load and both ads loaded: the manager is AdLoaded.
    void StartLoaded() {
        m_manager->CreateOnStart({kInter, kRewarded}, {false, true});
        m_sdk.ReportInitialized();
        m_manager->AllowLoadingAds();
        // This frame takes the manager from Initialized to AdLoading and requests the loads. The
        // frame after the two Load calls finds both ads loaded and moves it to AdLoaded.
        Frames(1);
        m_sdk.Load(kInter, AdFormat::Interstitial);
        m_sdk.Load(kRewarded, AdFormat::Rewarded);
        Frames(1);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_manager->State(), State::AdLoaded);
    }
    // A request served: the ad is on screen and the manager AdShowing.
    void ShowOnScreen(int adId, const std::string& placement) {
        ASSERT_TRUE(m_manager->ShowAd(adId, placement));
        // The first frame hands the request to the SDK and makes the manager AdShowPending. The
        // callback then changes the ad's own state, and the second frame lets the manager follow
        // it.
        Frames(1);
        m_sdk.listener->OnAdDisplayed(adId ? AdFormat::Rewarded : AdFormat::Interstitial, adId ? kRewarded : kInter);
        Frames(1);
        ASSERT_EQ(m_manager->State(), State::AdShowing);
    }
    // Counts every request for the unit, the first one included, so 2 means one reload.
    int LoadsOf(const std::string& unit) const {
        return static_cast<int>(std::count(m_sdk.loads.begin(), m_sdk.loads.end(), unit));
    }

    AdEventLog m_events;
    AdMediationManager* m_manager = nullptr;
};

TEST_F(AdManagerTest, LoadsEveryAdOnlyOnceLoadingIsAllowedAndIsLoadedWhenAllAre) {
    m_manager->CreateOnStart({kInter, kRewarded}, {false, true});
    EXPECT_EQ(m_manager->State(), State::Initialized) << "initialised at once, without waiting for the SDK";
    EXPECT_EQ(m_sdk.sdkKey, "test-key");
    Frames(5);
    EXPECT_TRUE(m_sdk.loads.empty()) << "nothing loads before consent allows it";
    m_sdk.ReportInitialized();
    EXPECT_EQ(m_events.Count("init"), 1);
    m_manager->AllowLoadingAds();
    // Three frames still give one request per ad, because loading starts on entering AdLoading and
    // not in each frame spent there.
    Frames(3);
    EXPECT_EQ(m_sdk.loads, (std::vector<std::string>{kInter, kRewarded}));
    EXPECT_EQ(m_manager->State(), State::AdLoading);
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdLoading) << "the interstitial is still loading";
    EXPECT_EQ(m_manager->GetStateForAd(1), State::AdLoaded);
    EXPECT_TRUE(m_manager->IsAdReady(1));
    EXPECT_FALSE(m_manager->IsAdReady(0));
    m_sdk.Load(kInter, AdFormat::Interstitial);
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdLoaded);
}

TEST_F(AdManagerTest, ARewardedAdRequestedWhileTheInterstitialLoadsIsShownOnlyOnceBothHaveLoaded) {
    m_manager->CreateOnStart({kInter, kRewarded}, {false, true});
    m_sdk.ReportInitialized();
    m_manager->AllowLoadingAds();
    Frames(1);
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    // The request is accepted although the manager is still AdLoading; it waits there because the
    // interstitial has not loaded.
    EXPECT_TRUE(m_manager->ShowAd(1, "rv_buff_speed"));
    Frames(10);
    EXPECT_TRUE(m_sdk.shows.empty());
    m_sdk.Load(kInter, AdFormat::Interstitial);
    // Two frames are needed: the first moves the manager to AdLoaded, the second serves the
    // waiting request.
    Frames(2);
    EXPECT_EQ(m_sdk.shows, (std::vector<std::string>{kRewarded + "@rv_buff_speed"}));
    EXPECT_EQ(m_manager->State(), State::AdShowPending);
    EXPECT_EQ(m_events.Count("start 1 rv_buff_speed"), 1);
}

TEST_F(AdManagerTest, RefusesRequestsWhileUninitialisedPendingShowingOrWaiting) {
    EXPECT_FALSE(m_manager->ShowAd(0, "inter_x")) << "uninitialised";
    EXPECT_FALSE(m_manager->IsAdReady(0));
    EXPECT_EQ(m_manager->GetStateForAd(1), State::Uninitialized);
    StartLoaded();
    EXPECT_FALSE(m_manager->ShowAd(0, "")) << "no placement";
    EXPECT_FALSE(m_manager->ShowAd(2, "inter_x")) << "no such ad";
    EXPECT_TRUE(m_manager->ShowAd(0, "inter_first"));
    // No frame has run, so the manager is still AdLoaded and only the waiting request causes the
    // refusal. The refusals further down come from the state.
    EXPECT_FALSE(m_manager->ShowAd(1, "rv_second")) << "another request waits";
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdShowPending);
    EXPECT_FALSE(m_manager->ShowAd(1, "rv_second")) << "pending";
    m_sdk.listener->OnAdDisplayed(AdFormat::Interstitial, kInter);
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdShowing);
    EXPECT_FALSE(m_manager->ShowAd(1, "rv_second")) << "showing";
    EXPECT_EQ(m_sdk.shows.size(), 1u);
}

TEST_F(AdManagerTest, AfterAnAdClosesEveryAdLoadsAgainAndTheManagerIsLoadedAgain) {
    StartLoaded();
    ShowOnScreen(0, "inter_construction_completed");
    EXPECT_EQ(m_events.Count("shown 0"), 1);
    // Only the interstitial loses its readiness, so after the close it needs a new load while the
    // rewarded ad does not.
    m_sdk.ready[kInter] = false;
    m_sdk.listener->OnAdHidden(AdFormat::Interstitial, kInter);
    EXPECT_EQ(m_events.Count("closed 0"), 1) << "an interstitial reports neither watched nor clicked";
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdLoading);
    // The load at the start plus the one after the close.
    EXPECT_EQ(LoadsOf(kInter), 2);
    EXPECT_EQ(LoadsOf(kRewarded), 1) << "the rewarded ad is still loaded and keeps its state";
    m_sdk.Load(kInter, AdFormat::Interstitial);
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdLoaded);
}

TEST_F(AdManagerTest, ARequestForAnAdThatIsNotReadyGoesBackToLoadingAndIsServedOnceLoaded) {
    StartLoaded();
    // Neither the manager nor the ad object is told, so both still count the ad as loaded until
    // the show is attempted.
    m_sdk.ready[kRewarded] = false;   // expired inside the SDK
    ASSERT_TRUE(m_manager->ShowAd(1, "rv_revive"));
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdLoading);
    EXPECT_TRUE(m_sdk.shows.empty());
    EXPECT_EQ(LoadsOf(kRewarded), 2);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "requestedAdId: 1 NOT READY YET, RETRYING TO LOAD"));
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    // One frame to become AdLoaded again, one to serve the request, whose id and placement were
    // kept.
    Frames(2);
    EXPECT_EQ(m_sdk.shows, (std::vector<std::string>{kRewarded + "@rv_revive"}));
}

TEST_F(AdManagerTest, ADisplayFailureIsShownAgainWithTheSamePlacementOnceReloadedWithoutANewRequest) {
    StartLoaded();
    ASSERT_TRUE(m_manager->ShowAd(1, "rv_pet"));
    Frames(1);
    m_sdk.ready[kRewarded] = false;
    m_sdk.listener->OnAdDisplayFailed(AdFormat::Rewarded, kRewarded, -23);
    // The first number is the ad id, the second tells a display failure (1) from a load failure
    // (0).
    EXPECT_EQ(m_events.Count("info 1 1"), 1);
    // Checked before any frame runs: the callback itself puts the ad back to loading.
    EXPECT_EQ(m_manager->GetStateForAd(1), State::AdLoading);
    Frames(10);   // the load retry waits 0.1 s of unscaled time
    EXPECT_EQ(LoadsOf(kRewarded), 2);
    EXPECT_EQ(m_manager->State(), State::AdShowPending) << "the manager keeps waiting for the retried show";
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    Frames(10);
    // Two shows from a single ShowAd call, both with the placement of that call.
    EXPECT_EQ(m_sdk.shows, (std::vector<std::string>{kRewarded + "@rv_pet", kRewarded + "@rv_pet"}));
    m_sdk.listener->OnAdDisplayed(AdFormat::Rewarded, kRewarded);
    Frames(1);
    EXPECT_EQ(m_manager->State(), State::AdShowing);
    EXPECT_FALSE(m_manager->ShowAd(0, "inter_x"));
}

TEST_F(AdManagerTest, AFailedLoadIsRetriedEveryTenthOfASecondOfUnscaledTimeAndReported) {
    m_manager->CreateOnStart({kInter, kRewarded}, {false, true});
    m_sdk.ReportInitialized();
    m_manager->AllowLoadingAds();
    Frames(1);
    GetTime().SetTimeScale(0);   // a paused game keeps retrying
    for (int attempt = 1; attempt <= 3; ++attempt) {
        m_sdk.listener->OnAdLoadFailed(AdFormat::Interstitial, kInter, 204);
        // Frames are 1/60 s long, so five make 0.083 s, short of the 0.1 s delay, and two more
        // make 0.117 s, just past it.
        Frames(5);
        EXPECT_EQ(LoadsOf(kInter), attempt) << "not before 0.1 s";
        Frames(2);
        EXPECT_EQ(LoadsOf(kInter), attempt + 1);
    }
    // One event for each failed attempt, so none of the three goes unreported.
    EXPECT_EQ(m_events.Count("info 0 0"), 3);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Warning, "Failed to load interstitial ad. adUnitId: " + kInter +
                                                              ", errorCode: 204"));
    EXPECT_EQ(m_manager->State(), State::AdLoading);
}

// ---------------------------------------------------------------------------------------------- reward orders

struct OrderCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<std::string> steps;   // "displayed", "reward", "hidden", "clicked", "wait" (0.6 s)
    std::vector<std::string> closed;  // the closed events, in order
};

class RewardOrder : public AdManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RewardOrder, GrantsAtMostOneRewardPerShowWhateverOrderTheCallbacksComeIn) {
    StartLoaded();
    ASSERT_TRUE(m_manager->ShowAd(1, "rv_buff"));
    Frames(1);
    // Each step gets a frame of its own, so the manager can react between two callbacks. "wait"
    // runs 36 frames, which is 0.6 s at 1/60 s each.
    for (const std::string& step : GetParam().steps) {
        if (step == "displayed") m_sdk.listener->OnAdDisplayed(AdFormat::Rewarded, kRewarded);
        if (step == "reward") m_sdk.listener->OnRewardedAdReceivedReward(kRewarded);
        if (step == "hidden") m_sdk.listener->OnAdHidden(AdFormat::Rewarded, kRewarded);
        if (step == "clicked") m_sdk.listener->OnAdClicked(AdFormat::Rewarded, kRewarded);
        Frames(step == "wait" ? 36 : 1);
    }
    // A rewarded ad hidden without a reward holds its closed event back for a short time in case
    // the reward comes late. Forty frames, about 0.67 s, outlast that, so a held event has arrived
    // before the lines are collected.
    Frames(40);
    std::vector<std::string> closed;
    for (const std::string& line : m_events.lines) {
        // rfind with position 0 tests only the start of the line, which picks the closed events
        // whatever follows the word.
        if (line.rfind("closed", 0) == 0) closed.push_back(line);
    }
    EXPECT_EQ(closed, GetParam().closed);
    // Compares two truths: the manager is AdShowing exactly when no closed event came.
    EXPECT_EQ(m_manager->State() == State::AdShowing, closed.empty()) << "on screen until it is closed";
}

// In the late reward case the reward follows the hide by one frame, inside the waiting time, so
// the single close counts as watched. With "wait" in between, the close has already gone out as
// "closed 1" and the reward adds nothing. Repeated rewards or hides still give one close, and a
// reward alone, without a hide, gives none.
INSTANTIATE_TEST_SUITE_P(Ads, RewardOrder, ::testing::Values(
    OrderCase{"reward_then_hidden", {"displayed", "reward", "hidden"}, {"closed 1 watched"}},
    OrderCase{"hidden_then_late_reward", {"displayed", "hidden", "reward"}, {"closed 1 watched"}},
    OrderCase{"hidden_without_reward", {"displayed", "hidden"}, {"closed 1"}},
    OrderCase{"reward_after_the_wait_is_lost", {"displayed", "hidden", "wait", "reward"}, {"closed 1"}},
    OrderCase{"rewards_and_closes_twice", {"displayed", "reward", "reward", "hidden", "hidden", "reward"},
              {"closed 1 watched"}},
    OrderCase{"reward_before_displayed", {"reward", "displayed", "hidden"}, {"closed 1 watched"}},
    OrderCase{"hidden_before_displayed", {"reward", "hidden", "displayed"}, {"closed 1 watched"}},
    OrderCase{"clicked_and_watched", {"displayed", "clicked", "reward", "hidden"}, {"closed 1 watched clicked"}},
    OrderCase{"never_hidden", {"displayed", "reward"}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(AdManagerTest, ARewardFromAnEarlierShowDoesNotCountForTheNext) {
    StartLoaded();
    ShowOnScreen(1, "rv_a");
    m_sdk.listener->OnRewardedAdReceivedReward(kRewarded);
    m_sdk.listener->OnAdHidden(AdFormat::Rewarded, kRewarded);
    m_sdk.listener->OnRewardedAdReceivedReward(kRewarded);   // stray, after the close
    // Lets the manager notice the close and start loading again; the load and the next frame bring
    // it back to AdLoaded, which ShowOnScreen needs.
    Frames(1);
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    Frames(1);
    ShowOnScreen(1, "rv_b");
    m_sdk.listener->OnAdHidden(AdFormat::Rewarded, kRewarded);
    // The second show has no reward, so its close comes only after the waiting time.
    Frames(40);
    // Count compares whole lines: the watched close of the first show is not counted again under
    // "closed 1", so each expectation finds one.
    EXPECT_EQ(m_events.Count("closed 1 watched"), 1);
    EXPECT_EQ(m_events.Count("closed 1"), 1);
}

// ---------------------------------------------------------------------------------------------- watchers

TEST_F(AdManagerTest, AWatcherFollowsOnlyItsOwnAdFromAnAcceptedRequestToItsClose) {
    RewardedAdWatcher watcher;
    EXPECT_FALSE(watcher.StartShowAd("rv_x")) << "not created";
    // One list takes all three kinds of notice, so the final comparison checks their order as well
    // as their number.
    std::vector<std::string> seen;
    watcher.Create("rv_pet", m_manager, 1, [&](const AdMediationClosedAdEvent& e) {
        seen.push_back(e.resultWatched ? "closed watched" : "closed");
    });
    const engine::Subscription shown = watcher.OnAdShown().Subscribe([&] { seen.push_back("shown"); });
    const engine::Subscription failed = watcher.OnFailedToShow().Subscribe([&] { seen.push_back("failed"); });
    EXPECT_FALSE(watcher.StartShowAd("rv_pet")) << "the uninitialised manager refuses";
    EXPECT_FALSE(watcher.WaitingOnAd());
    StartLoaded();
    EXPECT_TRUE(watcher.IsAdLoaded());
    // The event has the right ad id but no show was started through the watcher, so it must be
    // ignored.
    EventManager::ProcessEventNow(AdMediationClosedAdEvent(1, true, false));
    EXPECT_TRUE(seen.empty()) << "not waiting yet";
    ASSERT_TRUE(watcher.StartShowAd("rv_pet"));
    EXPECT_FALSE(watcher.StartShowAd("rv_pet")) << "already waiting";
    Frames(1);
    EXPECT_FALSE(watcher.IsAdLoaded()) << "pending";
    m_sdk.ready[kRewarded] = false;
    // A real display failure is reported as "failed" but does not end the wait. The three events
    // sent by hand after it must leave the watcher untouched.
    m_sdk.listener->OnAdDisplayFailed(AdFormat::Rewarded, kRewarded, -23);
    EventManager::ProcessEventNow(AdMediationInfoEvent(1, 0));                 // a load failure: not a display
    EventManager::ProcessEventNow(AdMediationClosedAdEvent(0, false, false));  // another ad
    EventManager::ProcessEventNow(AdMediationUnrewardedAdShownEvent(1));        // not the rewarded kind
    EXPECT_TRUE(watcher.WaitingOnAd()) << "the manager retries the display";
    Frames(10);
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    Frames(10);
    m_sdk.listener->OnAdDisplayed(AdFormat::Rewarded, kRewarded);
    m_sdk.listener->OnRewardedAdReceivedReward(kRewarded);
    m_sdk.listener->OnAdHidden(AdFormat::Rewarded, kRewarded);
    // No frame has run since the callbacks: the reward came before the hide, so the close is not
    // held back and reaches the watcher at once.
    EXPECT_FALSE(watcher.WaitingOnAd());
    EXPECT_EQ(seen, (std::vector<std::string>{"failed", "shown", "closed watched"}));
    watcher.Destroy();
    // Brings the manager back to AdLoaded, where it would accept a request, so the refusal below
    // can only come from the destroyed watcher.
    Frames(1);
    m_sdk.Load(kRewarded, AdFormat::Rewarded);
    Frames(1);
    EXPECT_FALSE(watcher.StartShowAd("rv_pet")) << "destroyed";
    EventManager::ProcessEventNow(AdMediationClosedAdEvent(1, true, false));
    EXPECT_EQ(seen.size(), 3u);
}

// ---------------------------------------------------------------------------------------------- banner, revenue

TEST_F(AdManagerTest, TheBannerIsCreatedOnceAndShownOrHiddenOnlyInTheStepOnceLoadingIsAllowed) {
    m_manager->CreateOnStart({kInter, kRewarded}, {false, true});
    m_manager->ShowBanner(kBanner, BannerAdPosition::Bottom);
    m_manager->ShowBanner("0000000000000ddd", BannerAdPosition::Top);   // already wished: ignored
    Frames(2);
    EXPECT_TRUE(m_sdk.bannersCreated.empty()) << "not before loading is allowed";
    m_manager->AllowLoadingAds();
    EXPECT_TRUE(m_sdk.bannersCreated.empty()) << "only the step touches the SDK";
    Frames(1);
    EXPECT_EQ(m_sdk.bannersCreated, (std::vector<std::string>{kBanner}));
    // The position of the first wish, which shows that the ignored second call did not change it
    // to the top.
    EXPECT_EQ(m_sdk.bannerPosition, sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(m_sdk.bannerBackground, 0x000000FFu);
    EXPECT_TRUE(m_sdk.bannerShown[kBanner]);
    // Each change of wish needs a frame before the SDK hears of it. After three rounds of hiding
    // and showing, the banner has still been created only once.
    for (int i = 0; i < 3; ++i) {
        m_manager->HideBanner(kBanner);
        Frames(1);
        EXPECT_FALSE(m_sdk.bannerShown[kBanner]);
        m_manager->ShowBanner(kBanner, BannerAdPosition::Bottom);
        Frames(1);
        EXPECT_TRUE(m_sdk.bannerShown[kBanner]);
    }
    EXPECT_EQ(m_sdk.bannersCreated.size(), 1u);
    m_sdk.listener->OnAdLoaded(AdFormat::Banner, kBanner);
    m_sdk.listener->OnAdLoadFailed(AdFormat::Banner, kBanner, 204);
    m_sdk.listener->OnAdClicked(AdFormat::Banner, kBanner);
    // 0 is loaded, 1 failed to load and 2 clicked, in the order of the callbacks above. They go
    // out at once, without a frame.
    EXPECT_EQ(m_events.lines, (std::vector<std::string>{"banner 0", "banner 1", "banner 2"}));
}

TEST_F(AdManagerTest, RevenueIsQueuedAndSentInTheNextStepWithItsParametersUnlessNegative) {
    StartLoaded();
    m_sdk.listener->OnAdRevenuePaid({kRewarded, AdFormat::Rewarded, "LocalNetwork", "rv_buff", 0.02});
    // Sits in the same batch as the valid record, so a count of 1 after the frame shows that the
    // negative one was left out.
    m_sdk.listener->OnAdRevenuePaid({kInter, AdFormat::Interstitial, "LocalNetwork", "inter_x", -1});
    EXPECT_EQ(m_attribution.AdRevenueCount(), 0) << "the callback only queues";
    Frames(1);
    ASSERT_EQ(m_attribution.AdRevenueCount(), 1);
    const sdk::AttributionAdRevenue& sent = m_attribution.AdRevenues()[0];
    EXPECT_EQ(sent.currency, "USD");
    EXPECT_DOUBLE_EQ(sent.revenue, 0.02);
    EXPECT_EQ(sent.networkName, "LocalNetwork");
    using Params = std::vector<std::pair<std::string, std::string>>;
    // The parameters are a list of pairs, so their order is checked too. "DE" is the country code
    // from the fake SDK's configuration.
    EXPECT_EQ(sent.parameters, (Params{{"adUnitIdentifier", kRewarded}, {"location", "DE"}, {"networkName", "LocalNetwork"},
                                       {"country", "DE"}, {"ad_unit", kRewarded}, {"ad_type", "REWARDED"},
                                       {"placement", "rv_buff"}}));
    // Further frames send nothing more, because the batch was cleared after it was sent.
    Frames(3);
    EXPECT_EQ(m_attribution.AdRevenueCount(), 1);
}

// ---------------------------------------------------------------------------------------------- bad settings

TEST_F(AdManagerTest, WithoutAKeyTheWholeAdSystemStaysInert) {
    // Undoes the key set by the fixture, so CreateOnStart logs an error and returns before it
    // touches the SDK.
    m_manager->m_sdkKey.clear();
    m_manager->CreateOnStart({kInter, kRewarded}, {false, true});
    m_manager->AllowLoadingAds();
    // The wish is recorded, but Update returns early while the manager is Uninitialized, so no
    // banner is created.
    m_manager->ShowBanner(kBanner, BannerAdPosition::Bottom);
    Frames(3);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "ADMEDIATION SDK KEY NOT SET!"));
    EXPECT_EQ(m_manager->State(), State::Uninitialized);
    EXPECT_FALSE(m_manager->ShowAd(1, "rv_x"));
    EXPECT_FALSE(m_manager->IsAdReady(1));
    EXPECT_TRUE(m_sdk.loads.empty());
    EXPECT_TRUE(m_sdk.bannersCreated.empty());
    // The start stopped before SetListener, so the SDK has nobody to call back.
    EXPECT_EQ(m_sdk.listener, nullptr);
}

TEST_F(AdManagerTest, AMalformedUnitIdIsReportedByNameAndItsAdNeverLoads) {
    // The first id has 16 valid digits once its spaces are gone; the second has the wrong shape
    // and is blanked, but keeps its place as ad 1.
    m_manager->CreateOnStart({" 0000 0000 0000 0aaa ", "not-a-unit"}, {false, true});
    m_sdk.ReportInitialized();
    m_manager->AllowLoadingAds();
    Frames(2);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "ad unit id 1 'not-a-unit' is not 16 lower-case hexadecimal"));
    EXPECT_EQ(m_sdk.loads, (std::vector<std::string>{kInter})) << "white space is removed from the good one";
    m_sdk.listener->OnAdLoaded(AdFormat::Rewarded, "not-a-unit");
    // Find writes each id as a space, the quoted id, a comma and a space, hence the two spaces
    // between entries. The blanked id appears as ''.
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "AdObject not found for adUnitId: 'not-a-unit' | m_ads = [ '" +
                                                           kInter + "',  '', ]"));
}

struct KeyCase {
    const char* name;
    const char* key;   // as written in JSON
    bool loads;
};

// Builds on AdManagerTest because its constructor registers the component type that the content
// below names.
class SdkKeyInContent : public AdManagerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdkKeyInContent, AKeyWithSpacesQuotesOrControlCharactersIsAContentErrorNamingIt) {
    // The key is pasted into the JSON text as it stands, so a case has to carry its own JSON
    // escapes.
    const std::string error = ContentErrorOf("ads", std::string(R"({"object": {"name": "Ads", "components": [
        {"type": "AdMediationManager", "m_sdkKey": ")") + GetParam().key + R"("}]}})");
    if (GetParam().loads) {
        EXPECT_EQ(error, "");
    } else {
        // The path leads to the field through the scope that Link opens, so the message names the
        // object, the component's index and m_sdkKey.
        EXPECT_NE(error.find("/object/components/0/m_sdkKey: object \"Ads\": expected the ad SDK key"),
                  std::string::npos) << error;
    }
}

// The quote and tab cases are escaped twice, once for C++ and once for JSON: the JSON text holds
// quo\"te and tab\tkey, which decode to a real quote and a real tab before Link checks them. An
// empty key is valid content, matching the manager that stays inert without one.
INSTANTIATE_TEST_SUITE_P(Ads, SdkKeyInContent, ::testing::Values(
    KeyCase{"plain", "abc-DEF_123", true},
    KeyCase{"empty_runs_without_ads", "", true},
    KeyCase{"space", "two words", false},
    KeyCase{"quote", "quo\\\"te", false},
    KeyCase{"tab", "tab\\tkey", false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
