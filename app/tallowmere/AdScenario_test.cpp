// The shipped game's ads over long unattended runs, checked from the bus: each interstitial that starts is at one
// of the game's placements and only where the pacing allows it.
#include "ads/GameAdTimeManager.h"
#include "app/tallowmere/SessionScenario.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "game/flow/GameManager.h"
#include "game/flow/InterstitialPlacements.h"
#include "sdk/SdkServices.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

namespace P = InterstitialPlacements;

// Every ad event of a run, with the real time and the record's play time and completed levels when it came.
class AdTimeline final : public IEventListener {
public:
    struct Entry {
        uint32_t id;
        int adId;
        std::string placement;
        bool watched;
        double realTime;
        float playTime;
        int completedLevels;
    };
    static constexpr uint32_t kIds[] = {AdMediationStartShowAdEvent::ID, AdMediationClosedAdEvent::ID,
                                        AdMediationUnrewardedAdShownEvent::ID, AdMediationRewardedAdShownEvent::ID,
                                        AdMediationInfoEvent::ID, Event_ConstructionFinished::ID};
    explicit AdTimeline(engine::Engine& engine) : m_engine(engine) {
        for (uint32_t id : kIds) EventManager::AddListener(this, id);
    }
    ~AdTimeline() override {
        for (uint32_t id : kIds) EventManager::RemoveListener(this, id);
    }
    void OnEvent(const BaseEvent& event) override {
        Entry entry{event.id, -1, "", false, m_engine.GetTime().RealtimeSinceStartup(), 0, 0};
        if (const SaveData* record = GameManager::SaveRecord()) {
            entry.playTime = record->m_totalPlayTime;
            entry.completedLevels = record->m_numCompletedLevels;
        }
        if (const auto* e = event.As<AdMediationStartShowAdEvent>()) entry.adId = e->adId, entry.placement = e->placementName;
        if (const auto* e = event.As<AdMediationClosedAdEvent>()) entry.adId = e->adId, entry.watched = e->resultWatched;
        if (const auto* e = event.As<AdMediationUnrewardedAdShownEvent>()) entry.adId = e->adId;
        if (const auto* e = event.As<AdMediationRewardedAdShownEvent>()) entry.adId = e->adId;
        if (const auto* e = event.As<AdMediationInfoEvent>()) entry.adId = e->adId;
        entries.push_back(entry);
    }
    int Count(uint32_t id, int adId) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [&](const Entry& e) { return e.id == id && e.adId == adId; }));
    }
    std::vector<Entry> entries;

private:
    engine::Engine& m_engine;
};

class AdScenario : public SessionScenario {
protected:
    GameAdTimeManager& Pacing() { return *dynamic_cast<GameAdTimeManager*>(GameManager::AdPacing()); }
};

// Twenty minutes of the unattended player, who watches every ad to its end. Besides the interstitials its play
// asks for (finished constructions), every 10 s one of the game's other placements asks for one, as windows and
// upgrades do, and every 90 s a rewarded flow shows a rewarded ad. For each interstitial that starts: its
// placement is one of the game's, the play time is past the first delay, the interval since the last interstitial
// closed (or since the pacing started) and the delay since the last rewarded ad have passed, enough levels are
// completed, and a construction's comes its delay after the construction finished. And each placement's request
// that every rule allowed, made while no ad was on its way, was shown.
TEST_F(AdScenario, TwentyMinutesOfAutoplayShowInterstitialsOnlyAtTheirPlacementsAndWhenThePacingAllows) {
    m_options.autoplay = true;
    m_options.adWatch = "finish";
    Launch();
    AdTimeline timeline(Engine());
    ASSERT_TRUE(Engine().RunUntil([] { return GameManager::AdPacing() != nullptr; }, 600));
    const double pacingStarted = Engine().GetTime().RealtimeSinceStartup();
    const std::vector<std::string> asked = {
        P::kBuildingUpgraded,          P::kLootMinerUpgraded,          P::kWindowClosedNpcBuilding,
        P::kWindowClosedNpcLootMiner,  P::kWindowClosedNpcLootConverter, P::kWindowClosedNpcPlayerUpgrade,
        P::kWindowClosedBuff,          P::kWindowClosedSettings,       P::kWindowClosedSkinSelection};
    struct Request {
        double at;
        float playTime;
        int completedLevels;
        std::string placement;
        bool started;
    };
    std::vector<Request> requests;
    for (int tick = 1; tick <= 20 * 6; ++tick) {
        Engine().RunFrames(300);
        if (tick % 9 == 0) GameManager::Ads()->ShowAd(1, "rv_scenario");
        Engine().RunFrames(300);
        const std::string& placement = asked[tick % asked.size()];
        const size_t before = timeline.entries.size();
        const double at = Engine().GetTime().RealtimeSinceStartup();
        GameManager::AdPacing()->ShowNowOrNever(placement);
        Engine().RunFrames(1);
        const bool started = std::any_of(timeline.entries.begin() + before, timeline.entries.end(), [&](const auto& e) {
            return e.id == AdMediationStartShowAdEvent::ID && e.placement == placement;
        });
        const SaveData& record = *GameManager::SaveRecord();
        requests.push_back({at, record.m_totalPlayTime, record.m_numCompletedLevels, placement, started});
    }

    const GameAdTimeManager& pacing = Pacing();
    const std::set<std::string> placements(asked.begin(), asked.end());
    double lastInterClosed = pacingStarted, lastRewardedClosed = -1e9, lastConstruction = -1e9, lastClose = -1e9;
    int interstitials = 0, started = 0, inFlight = 0;
    size_t next = 0;
    // The rules at a moment, from what the bus said before it.
    const auto allowedAt = [&](double t, float playTime, int levels) {
        return playTime > pacing.inter_first_delay && levels >= pacing.min_level_interstitial &&
               t - lastInterClosed + 1e-3 >= pacing.interstitial_timer &&
               t - lastRewardedClosed + 1e-3 >= pacing.rv_inter_delay;
    };
    for (const AdTimeline::Entry& e : timeline.entries) {
        for (; next < requests.size() && requests[next].at <= e.realTime; ++next) {
            const Request& r = requests[next];
            SCOPED_TRACE(r.placement + " asked at " + std::to_string(r.at));
            const bool allowed = allowedAt(r.at, r.playTime, r.completedLevels);
            if (!allowed) { EXPECT_FALSE(r.started) << "the pacing did not allow it"; }
            if (allowed && inFlight == 0 && r.at - lastClose > 1.0) {
                EXPECT_TRUE(r.started) << "every rule allowed it";
            }
        }
        if (e.id == Event_ConstructionFinished::ID) lastConstruction = e.realTime;
        if (e.id == AdMediationClosedAdEvent::ID) {
            (e.adId == 0 ? lastInterClosed : lastRewardedClosed) = e.realTime;
            lastClose = e.realTime;
            --inFlight;
        }
        if (e.id != AdMediationStartShowAdEvent::ID) continue;
        ++inFlight;
        if (e.adId != 0) continue;
        ++interstitials;
        SCOPED_TRACE(e.placement + " at " + std::to_string(e.realTime));
        EXPECT_TRUE(placements.contains(e.placement) || e.placement == P::kConstructionCompleted);
        EXPECT_TRUE(allowedAt(e.realTime, e.playTime, e.completedLevels)) << "the pacing allowed it";
        if (e.placement == P::kConstructionCompleted) {
            EXPECT_NEAR(e.realTime - lastConstruction, pacing.inter_delay_after_construction_built, 0.05);
        }
    }
    for (const Request& r : requests) started += r.started;
    EXPECT_GE(started, 5) << "the placements met interstitials";
    EXPECT_LT(started, static_cast<int>(requests.size()) / 2) << "and the pacing dropped most requests";
    EXPECT_GE(timeline.Count(AdMediationClosedAdEvent::ID, 1), 5) << "rewarded ads were watched in between";
    EXPECT_EQ(timeline.Count(AdMediationUnrewardedAdShownEvent::ID, 0), interstitials) << "each came on screen";
    const int closed = timeline.Count(AdMediationClosedAdEvent::ID, 0);
    EXPECT_TRUE(closed == interstitials || closed == interstitials - 1) << "each watched one closed";
    EXPECT_NE(GameManager::CurrentLevel(), nullptr);
}

struct NoAdsCase {
    const char* name;
    float fillRate;
    float loadFailureRate;
    float showFailureRate;
};

class AdsThatNeverCome : public AdScenario, public ::testing::WithParamInterface<NoAdsCase> {};

// With no ad to be had, the player still plays from level 0 into level 1; no ad starts or closes, every request is
// taken and nothing is ever granted, and the manager keeps loading.
TEST_P(AdsThatNeverCome, LeaveTheGamePlayingWithoutAnAdOnScreenOrAReward) {
    m_options.autoplay = true;
    m_options.adWatch = "finish";
    m_options.adFillRate = GetParam().fillRate;
    m_options.adLoadFailureRate = GetParam().loadFailureRate;
    m_options.adShowFailureRate = GetParam().showFailureRate;
    Launch();
    AdTimeline timeline(Engine());
    ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 1800));
    ASSERT_TRUE(RaiseMainBuildingToOpenNextWorld()) << "level 1 lies beyond the bridge alone";
    IAdMediationManager* ads = GameManager::Ads();
    Engine().RunFrames(120);
    const bool requested = ads->ShowAd(1, "rv_test");
    const bool arrived = Engine().RunUntil([] {
        return GameManager::CurrentLevelIndex() == 1 && !GameManager::Instance()->IsSwitchingLevel();
    }, 300 * 60);
    EXPECT_TRUE(arrived) << "the hero reached level 1 within five minutes";
    EXPECT_TRUE(requested) << "the request is taken and waits";
    EXPECT_FALSE(ads->ShowAd(0, "inter_test")) << "while the first waits";
    EXPECT_EQ(timeline.Count(AdMediationClosedAdEvent::ID, 1), 0);
    EXPECT_EQ(timeline.Count(AdMediationRewardedAdShownEvent::ID, 1), 0);
    EXPECT_EQ(timeline.Count(AdMediationUnrewardedAdShownEvent::ID, 0), 0);
    EXPECT_EQ(sdk::SdkServices::Find()->LocalAds().AdsDisplayed(), 0);
    EXPECT_NE(ads->State(), AdMediationState::AdShowing);
    // An ad whose display fails is loaded again and tried again for the waiting request: it may be ready for a
    // moment, never for long.
    EXPECT_TRUE(Engine().RunUntil([&] { return !ads->IsAdReady(1); }, 60));
    if (GetParam().showFailureRate > 0) {
        EXPECT_GT(timeline.Count(AdMediationInfoEvent::ID, 1), 10) << "the display is retried";
    } else {
        EXPECT_GT(timeline.Count(AdMediationInfoEvent::ID, 0), 10) << "the loads are retried";
    }
}

INSTANTIATE_TEST_SUITE_P(App, AdsThatNeverCome, ::testing::Values(
    NoAdsCase{"fill_rate_zero", 0, 0, 0},
    NoAdsCase{"every_load_fails", 1, 1, 0},
    NoAdsCase{"every_display_fails", 1, 0, 1}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
