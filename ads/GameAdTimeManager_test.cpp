/*
 * Checks the pacing rules end to end, with the real ad manager over a local ad network and time
 * advanced frame by frame. Most tests set the pacing JSON first, start the game until the ads are
 * loaded, then move play time, real time or the network and ask for an ad. What reached the ad
 * manager is read from the event log, where id 0 is the interstitial and id 1 the rewarded ad. The
 * later tests cover the review prompt's stored time and the A/B-test overrides.
 */
#include "ads/GameAdTimeManager.h"

#include "ads/AdPacingABTest.h"
#include "ads/AdsTestWorld.h"
#include "save/manager/BinaryDate.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// Interstitials that reached the ad manager, by placement.
int Started(const AdEventLog& events, const std::string& placement) { return events.Count("start 0 " + placement); }

// One row of the table below: the pacing settings and the state at the moment of the request, with
// the expected outcome.
struct InterCase {
    const char* name;
    std::string settings;
    int completedLevels;
    double playTime;       // s of total play time before the request
    float waitFirst;       // s of real time after the ads loaded
    bool reachable;
    bool allowed;
};

class InterstitialRules : public AdsTestWorld, public ::testing::WithParamInterface<InterCase> {};

TEST_P(InterstitialRules, AreShownOnlyWhenEveryPacingRuleHoldsAndDroppedOtherwise) {
    const InterCase& c = GetParam();
    // The settings go into the JSON that the start-up reads, so they must be set before
    // StartWithAdsLoaded.
    SetPacing(c.settings);
    StartWithAdsLoaded();
    Manager().SaveManager().Data().m_numCompletedLevels = c.completedLevels;
    AddPlayTime(c.playTime);
    Seconds(c.waitFirst);
    m_platform->Network().SetOverride(c.reachable);
    // This wait also counts towards the interval: a waitFirst of 10 gives 11.1 s here and 16 gives
    // 17.1 s, on either side of the default 15.
    Seconds(1.1f);   // the pacing asks the network once a second
    Pacing().ShowNowOrNever("inter_building_upgraded");
    Frames(2);
    EXPECT_EQ(Started(m_events, "inter_building_upgraded"), c.allowed ? 1 : 0);
    // The log shows that a request was accepted; the ad unit on screen shows that the ad really
    // started, or that the screen stayed free.
    EXPECT_EQ(m_services->LocalAds().ShowingAdUnit().empty(), !c.allowed);
}

// Rules short enough for a quick run: 11 s of play exceeds the first delay of 10, and 2 + 1.1 s of
// waiting exceeds the interval of 2.
const char* kQuick = R"("min_level_interstitial": 0, "interstitial_timer": 2, "inter_first_delay": 10)";

// Each refused row differs from an allowed row in a single input, so the refusal can be put down
// to one rule: levels 2 instead of 3, a wait of 10 instead of 16, play time 90 instead of 200, the
// flag at 0, or no network.
INSTANTIATE_TEST_SUITE_P(Ads, InterstitialRules, ::testing::Values(
    InterCase{"defaults_need_three_completed_levels", "", 2, 200, 16, true, false},
    InterCase{"defaults_allow_after_three_levels_120_s_and_15_s", "", 3, 200, 16, true, true},
    InterCase{"defaults_wait_15_s_after_the_pacing_started", "", 3, 200, 10, true, false},
    InterCase{"defaults_need_more_than_120_s_of_play", "", 3, 90, 16, true, false},
    InterCase{"quick_settings", kQuick, 0, 11, 2, true, true},
    InterCase{"disabled", std::string(kQuick) + R"(, "ad_inter": 0)", 0, 11, 2, true, false},
    InterCase{"no_internet", kQuick, 0, 11, 2, false, false}),
    [](const auto& i) { return std::string(i.param.name); });

class AdPacing : public AdsTestWorld {};

TEST_F(AdPacing, TheNextInterstitialWaitsTheIntervalAfterTheLastOneClosedAndTheDelayAfterARewardedAd) {
    // The rewarded delay of 8 is longer than the interval of 5, so there is a span in which only
    // the rewarded rule can refuse.
    SetPacing(R"("min_level_interstitial": 0, "interstitial_timer": 5, "rv_inter_delay": 8, "inter_first_delay": 0)");
    StartWithAdsLoaded();
    // Needed even with a first delay of 0, because the play time must be greater than the delay,
    // not equal to it.
    AddPlayTime(1);
    // The interval runs from the start of the pacing, so the first request has to wait past 5 s as
    // well.
    Seconds(5.5f);
    Pacing().ShowNowOrNever("inter_a");
    ASSERT_TRUE(GetEngine().RunUntil([this] { return m_events.Count("closed 0") == 1; }, 300));
    // 4 s after the close is inside the interval of 5; the further 1.5 s below make it 5.5.
    Seconds(4);
    Pacing().ShowNowOrNever("inter_too_soon");
    Seconds(1.5f);
    Pacing().ShowNowOrNever("inter_b");
    ASSERT_TRUE(GetEngine().RunUntil([this] { return m_events.Count("closed 0") == 2; }, 300));
    EXPECT_EQ(Started(m_events, "inter_a"), 1);
    EXPECT_EQ(Started(m_events, "inter_too_soon"), 0);
    EXPECT_EQ(Started(m_events, "inter_b"), 1);

    // After a close the ads have to load again, and ShowAd below would otherwise be asked too
    // early.
    ASSERT_TRUE(GetEngine().RunUntil([this] { return Ads().State() == AdMediationState::AdLoaded; }, 120));
    ASSERT_TRUE(Ads().ShowAd(1, "rv_test"));
    ASSERT_TRUE(GetEngine().RunUntil([this] { return m_events.Count("closed 1 watched") == 1; }, 300));
    Seconds(6);   // past the interval, within the delay after the rewarded ad
    Pacing().ShowNowOrNever("inter_after_rewarded");
    // 6 + 2.5 = 8.5 s since the rewarded ad closed, now past its delay of 8.
    Seconds(2.5f);
    Pacing().ShowNowOrNever("inter_c");
    Frames(2);
    EXPECT_EQ(Started(m_events, "inter_after_rewarded"), 0);
    EXPECT_EQ(Started(m_events, "inter_c"), 1);
}

TEST_F(AdPacing, ASecondDelayedRequestWithinTheDelayIsIgnoredAndTheFirstIsShownWhenItEnds) {
    // With the interval and the first delay at 0, the delay of the request is the only wait left
    // to observe.
    SetPacing(R"("min_level_interstitial": 0, "interstitial_timer": 0, "inter_first_delay": 0)");
    StartWithAdsLoaded();
    AddPlayTime(1);
    Frames(1);
    Pacing().ShowNowOrNeverDelayed("inter_construction_completed", 2);
    Seconds(1);
    // Its 0.5 s would end first, at 1.5 s, so if it replaced or joined the running request it
    // would show in the counts below.
    Pacing().ShowNowOrNeverDelayed("inter_window_closed_buff", 0.5f);
    // 1.9 s of the 2 s have passed; the 0.2 s below carry the delay over its end.
    Seconds(0.9f);
    EXPECT_EQ(Started(m_events, "inter_construction_completed"), 0) << "not before its delay";
    GetTime().SetTimeScale(0);   // the delay runs on unscaled time
    Seconds(0.2f);
    EXPECT_EQ(Started(m_events, "inter_construction_completed"), 1);
    EXPECT_EQ(Started(m_events, "inter_window_closed_buff"), 0);
    GetTime().SetTimeScale(1);
    Seconds(5);
    EXPECT_EQ(Started(m_events, "inter_window_closed_buff"), 0) << "dropped, not queued";
}

TEST_F(AdPacing, AnInterstitialIsDroppedWhileAnotherAdIsOnItsWayAndNothingIsRetriedLater) {
    SetPacing(R"("min_level_interstitial": 0, "interstitial_timer": 0, "inter_first_delay": 0)");
    StartWithAdsLoaded();
    AddPlayTime(1);
    Frames(1);
    // With the rewarded ad under way the manager's state is no longer AdLoaded, and that is what
    // drops the interstitial although the pacing allows it.
    ASSERT_TRUE(Ads().ShowAd(1, "rv_first"));
    Pacing().ShowNowOrNever("inter_dropped");
    // Long enough for the 2 s rewarded ad to end and the ads to load again, when a queued request
    // would have started.
    Seconds(6);
    EXPECT_EQ(Started(m_events, "inter_dropped"), 0);
    EXPECT_EQ(m_events.Count("closed 1 watched"), 1);
}

TEST_F(AdPacing, RewardedAdsAreAllowedByTheirFlagTheirFrequencyAndTheNetwork) {
    SetPacing(R"("ad_reward_frequency": 4)");
    StartWithAdsLoaded();
    EXPECT_TRUE(Pacing().IsAllowedToShowRewardedAd());
    ASSERT_TRUE(Ads().ShowAd(1, "rv_a"));
    ASSERT_TRUE(GetEngine().RunUntil([this] { return m_events.Count("closed 1 watched") == 1; }, 300));
    EXPECT_FALSE(Pacing().IsAllowedToShowRewardedAd());
    EXPECT_LT(Pacing().TimeSinceLastRewardedAdClosed(), 0.1f);
    // Just past the frequency of 4 s, counted from the close of the ad.
    Seconds(4.1f);
    EXPECT_TRUE(Pacing().IsAllowedToShowRewardedAd());
    m_platform->Network().SetOverride(false);
    Seconds(1.1f);
    EXPECT_FALSE(Pacing().IsAllowedToShowRewardedAd());
    EXPECT_EQ(Pacing().TimeSinceLastInterstitialAdClosed() > 5, true);
    Pacing().ad_reward = 0;
    // The network is back before the last check, so the refusal comes from the ad_reward flag
    // alone.
    m_platform->Network().SetOverride(true);
    Seconds(1.1f);
    EXPECT_FALSE(Pacing().IsAllowedToShowRewardedAd());
}

// ---------------------------------------------------------------------------------------------- review prompt

TEST_F(AdPacing, TheReviewPromptIsShownOnlyWhenItsRulesHoldAndNeverTwiceWithinItsFrequencyAcrossRuns) {
    SetPacing(R"("review_prompt_min_levels_completed": 0, "review_prompt_frequency": 180)");
    StartWithAdsLoaded();
    int64_t now = BinaryDate::UtcNowTicks();
    // The clock reads the local variable by reference, so adding ticks to now moves the review
    // prompt's time without running any frames.
    Pacing().SetUtcClock([&now] { return now; });
    EXPECT_FALSE(Pacing().IsAllowedToShowReviewPrompt()) << "below 300 s of play";
    // 301 s lies above the default minimum of 300, which this test leaves in place.
    AddPlayTime(301);
    EXPECT_TRUE(Pacing().IsAllowedToShowReviewPrompt());
    EXPECT_EQ(Pacing().TimeSinceLastReviewPrompt(), AdTimeManager::kNever);

    // Asks the ad manager directly, so the interstitial pacing has no part in this step.
    ASSERT_TRUE(Ads().ShowAd(0, "inter_x"));
    Frames(2);
    EXPECT_FALSE(Pacing().IsAllowedToShowReviewPrompt()) << "while the interstitial is pending or showing";
    ASSERT_TRUE(GetEngine().RunUntil([this] { return Ads().State() == AdMediationState::AdLoaded; }, 300));

    Pacing().ShowReviewPromptIfAllowed();
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "android request review via custom window"));
    EXPECT_TRUE(Manager().SaveManager().Data().m_hasSeenReviewPrompt);
    EXPECT_FALSE(Pacing().IsAllowedToShowReviewPrompt());
    // One second short of the frequency of 180; the 2 s added further down make it 181.
    now += 179 * BinaryDate::kTicksPerSecond;
    EXPECT_FALSE(Pacing().IsAllowedToShowReviewPrompt());

    // The stored time holds in a new run.
    const std::string stored = m_platform->Prefs().GetString(AdTimeManager::kTimeLastReviewPromptKey);
    // A second Preferences object on the same file sees just what was written to disk, as a new
    // run would.
    engine::Preferences reread(m_platform->Prefs().File());
    reread.Load();
    EXPECT_EQ(reread.GetString(AdTimeManager::kTimeLastReviewPromptKey), stored);
    now += 2 * BinaryDate::kTicksPerSecond;
    EXPECT_TRUE(Pacing().IsAllowedToShowReviewPrompt());
    // The time rule is satisfied at this point, so the done key alone causes the refusal.
    m_platform->Prefs().SetInt(AdTimeManager::kReviewPromptDoneKey, 1);
    EXPECT_FALSE(Pacing().IsAllowedToShowReviewPrompt()) << "the player has rated";
}

// A stored preference text and whether the prompt is allowed with it. An empty text leaves the key
// unset, and "now" is replaced by the current time when the test runs.
struct StoredCase {
    const char* name;
    const char* stored;
    bool allowed;
};

class StoredReviewTime : public AdsTestWorld, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredReviewTime, AMissingZeroOrUnreadableStoredTimeCountsAsLongAgo) {
    // Levels and play time are set to 0, so the stored time decides the outcome.
    SetPacing(R"("review_prompt_min_levels_completed": 0, "review_prompt_min_playtime": 0)");
    StartWithAdsLoaded();
    const std::string stored = GetParam().stored == std::string("now")
                                   ? std::to_string(BinaryDate::FromUtcTicks(BinaryDate::UtcNowTicks()))
                                   : GetParam().stored;
    if (!stored.empty()) m_platform->Prefs().SetString(AdTimeManager::kTimeLastReviewPromptKey, stored);
    EXPECT_EQ(Pacing().IsAllowedToShowReviewPrompt(), GetParam().allowed);
}

// The "trailing" row checks that a number followed by other characters is rejected as a whole and
// not read up to the x.
INSTANTIATE_TEST_SUITE_P(Ads, StoredReviewTime, ::testing::Values(
    StoredCase{"missing", "", true},
    StoredCase{"zero", "0", true},
    StoredCase{"text", "yesterday", true},
    StoredCase{"trailing", "5249000000000000000x", true},
    StoredCase{"just_now", "now", false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

class PacingTestVariables : public AdsTestWorld {};

TEST_F(PacingTestVariables, ReplaceThePacingSettingsTheyNameAndLeaveTheRestAndUnreadableOnes) {
    SetPacing(R"("interstitial_timer": 15, "rv_inter_delay": 3)");
    AddGameContent(1, 0);
    StartGame();
    // The component is added by hand to the Ads object, so its reference to the pacing has to be
    // set here too.
    auto& test = Manager().GetGameObject().GetTransform().Find("Ads")->GetGameObject().AddComponent<AdPacingABTest>();
    test.m_pacing = &Pacing();
    // Two values are readable, one is a word, one is too large for a 32-bit int and one names no
    // setting.
    const auto config = std::make_shared<const sdk::AdMediationConfig>(
        "US", std::map<std::string, std::string>{{"interstitial_timer", "40"}, {"inter_first_delay", "30.5"},
                                                 {"ad_inter", "zero"}, {"rv_inter_delay", "99999999999"},
                                                 {"unknown_setting", "7"}});
    EventManager::ProcessEventNow(AdMediationInitEvent(config));
    EXPECT_EQ(Pacing().interstitial_timer, 40);
    EXPECT_FLOAT_EQ(Pacing().inter_first_delay, 30.5f);
    EXPECT_EQ(Pacing().ad_inter, 1) << "unreadable: unchanged";
    EXPECT_EQ(Pacing().rv_inter_delay, 3) << "out of range: unchanged";
    EXPECT_EQ(Pacing().min_level_interstitial, 3) << "not given: unchanged";
    // Only the settings that were really replaced are listed, not all those the config gave.
    EXPECT_EQ(test.DebugLogString(), "interstitial_timer=40, inter_first_delay=30.5");
    bool applied = false;
    struct Applied final : IEventListener {
        bool* seen;
        void OnEvent(const BaseEvent&) override { *seen = true; }
    } listener;
    listener.seen = &applied;
    // Registered after the first init event, so the second one below is sent with the listener
    // already in place.
    EventManager::AddListener(&listener, Event_ABTestVariablesApplied::ID);
    EventManager::ProcessEventNow(AdMediationInitEvent(config));
    EXPECT_FALSE(applied) << "queued, not delivered at once";
    EventManager::Process(1);
    EventManager::Process(1);
    EXPECT_TRUE(applied);
    // The listener lives on this function's stack, so it must leave the bus before the test
    // returns.
    EventManager::RemoveListener(&listener, Event_ABTestVariablesApplied::ID);
}

}  // namespace
}  // namespace game::testing
