// Buff pick-ups on the shipped content, headless, with a fixed seed: a tree drops a pick-up, walking into it opens
// its offer, the rewarded ad is answered by the local ad network (watched to the end or closed early), and a
// granted buff runs on unscaled time in its save-record slot and survives a restart. Also the timed offer and
// what a player sees of the rewarded button while ads are not ready.
#include "ads/GameRewardedAdButton.h"
#include "app/tallowmere/SessionScenario.h"
#include "core/TimeScaleManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/BuffTrigger.h"
#include "game/characters/CharacterStatus.h"
#include "game/economy/Resource.h"
#include "game/economy/TreeObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "save/SaveDataFunctions.h"
#include "sdk/LocalAdMediationSdk.h"
#include "sdk/SdkServices.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UIBuffSlot.h"
#include "ui/game/UIGetBuff.h"
#include "ui/game/UIRVGetBuff.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game {
namespace {

// The person in front of the local ad network's full-screen ad: closes it as soon as its close button shows, or
// once it has run to its end.
class AdViewer final : public sdk::ILocalAdView {
public:
    bool m_closeEarly = false;
    int m_opened = 0;
    void OpenFullScreen(sdk::AdFormat, const std::string&) override { ++m_opened; }
    void UpdateFullScreen(int, bool closeVisible, bool rewardEarned) override {
        m_closeVisible = closeVisible;
        m_ended = rewardEarned;
    }
    void CloseFullScreen() override { m_closeVisible = m_ended = false; }
    bool TakeCloseClick() override { return m_closeVisible && (m_closeEarly || m_ended); }
    bool TakeAdClick() override { return false; }
    void SetBannerVisible(bool) override {}
    bool TakeBannerClick() override { return false; }

private:
    bool m_closeVisible = false;
    bool m_ended = false;
};

class BuffScenario : public SessionScenario {
protected:
    void SetUp() override {
        SessionScenario::SetUp();
        m_options.seed = 2;
        m_options.adsInitDelay = 0;
    }
    static IAdMediationManager* Ads() { return GameManager::Instance()->m_adMediationManager.Get(); }
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    void LaunchAndReady(bool adsLoad = true) {
        Launch();
        dynamic_cast<sdk::LocalAdMediationSdk&>(sdk::SdkServices::Find()->AdMediation()).SetView(&m_viewer);
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        // The rewarded ad has loaded: the offer's button can be pressed once it shows.
        if (adsLoad) { ASSERT_TRUE(RunUntil([] { return Ads() && Ads()->IsAdReady(1); }, 10)); }
        Engine().RunFrames(60);   // the trees settle on the ground
    }
    static engine::GameObject& Player() { return *GameManager::CurrentLevel()->Player(); }
    static CharacterStatus& Status() { return *Player().GetComponent<CharacterStatus>(); }
    static std::optional<BuffData> Slot(const SaveData& record, BuffType type) {
        return (*record.m_buffs)[static_cast<int>(type)];
    }

    static std::vector<BuffTrigger*> Pickups() {
        std::vector<BuffTrigger*> pickups;
        GameManager::CurrentSceneTransform()->GetGameObject().GetComponentsInChildren(pickups);
        return pickups;
    }
    // Fells trees segment by segment, as the axe would, until one throws out a buff pick-up: those of the first
    // main-world levels in turn, which grow again when a level is entered anew, as the shipped chances are small.
    BuffTrigger* FellTreesUntilAPickupDrops() {
        for (int visit = 0; visit < 12; ++visit) {
            const int levelIndex = visit % 3;
            if (levelIndex != GameManager::CurrentLevelIndex()) {
                GameManager::Instance()->SwitchLevel(LevelType::Peaceful, levelIndex, "", false);
                if (!RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10)) return nullptr;
                Engine().RunFrames(60);
            }
            std::vector<TreeObject*> trees;
            GameManager::CurrentLevel()->GetGameObject().GetComponentsInChildren(trees);
            for (TreeObject* tree : trees) {
                std::vector<Resource*> segments;
                tree->GetGameObject().GetComponentsInChildren(segments);
                for (Resource* segment : segments) {
                    if (segment->IsDestroyed()) continue;
                    segment->DestroyMeAndSpawnLoot(Player().GetTransform().Position());
                    Engine().RunFrames(2);
                    if (const std::vector<BuffTrigger*> dropped = Pickups(); !dropped.empty()) return dropped.front();
                }
            }
        }
        return nullptr;
    }
    // Puts the hero on the pick-up once its pick-up delay has passed.
    void WalkInto(const BuffTrigger& pickup) {
        Engine().RunFrames(90);
        Player().GetComponent<engine::Rigidbody>()->SetPosition(pickup.GetTransform().Position());
        Engine().RunFrames(10);
    }
    static UIGetBuff* Offer() { return GameUIManager::Instance()->GetBuffWindow(); }
    AdViewer m_viewer;
    void PressWatch(UIGetBuff& offer) {
        ASSERT_TRUE(RunUntil([&] { return offer.m_rvButtonGetBuff->CanBePressed(); }, 5));
        offer.m_rvButtonGetBuff->GetButton()->Press();
    }
};

TEST_F(BuffScenario, AWatchedAdGrantsThePickupsBuffIntoItsSlotAndTheHudShowsIt) {
    LaunchAndReady();
    BuffTrigger* pickup = FellTreesUntilAPickupDrops();
    ASSERT_NE(pickup, nullptr) << "the shipped chances drop a pick-up from the first trees";
    const engine::Ref<BuffTrigger> pickupRef = pickup;
    const BuffType type = pickup->m_buffType;
    const BuffData grant = pickup->m_buffData;
    EXPECT_FALSE(Status().HasAnyBuff());

    WalkInto(*pickup);
    UIGetBuff* offer = Offer();
    ASSERT_NE(offer, nullptr) << "walking into the pick-up opens its offer";
    EXPECT_EQ(offer->OfferedType(), type);
    EXPECT_EQ(offer->m_rvButtonGetBuff->placement, BuffTrigger::PlacementOf(type));
    PressWatch(*offer);
    ASSERT_TRUE(RunUntil([&] { return Status().HasAnyBuff(); }, 30)) << "the ad is watched to the end";

    const std::optional<BuffData> slot = Slot(*GameManager::SaveRecord(), type);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->value, grant.value);
    EXPECT_GT(slot->timeLeft, grant.timeLeft - 1.f);
    Engine().RunFrames(30);
    EXPECT_EQ(Offer(), nullptr) << "the offer closes after the grant";
    EXPECT_FALSE(pickupRef) << "the granted pick-up is gone";

    std::vector<UIBuffSlot*> slots;
    HUD::Instance()->GetGameObject().GetComponentsInChildren(slots);
    const auto shown = std::find_if(slots.begin(), slots.end(), [&](const UIBuffSlot* s) { return s->m_buffType == type; });
    ASSERT_NE(shown, slots.end());
    EXPECT_TRUE((*shown)->m_child->ActiveSelf()) << "the HUD shows the running buff";
    EXPECT_EQ((*shown)->m_textTimeLeft->GetText(), std::to_string(static_cast<int>(std::ceil(Slot(*GameManager::SaveRecord(), type)->timeLeft))));
}

TEST_F(BuffScenario, AnAdClosedEarlyGrantsNothingAndLeavesTheOfferOpen) {
    LaunchAndReady();
    m_viewer.m_closeEarly = true;
    BuffTrigger* pickup = FellTreesUntilAPickupDrops();
    ASSERT_NE(pickup, nullptr);
    WalkInto(*pickup);
    UIGetBuff* offer = Offer();
    ASSERT_NE(offer, nullptr);
    PressWatch(*offer);
    ASSERT_TRUE(RunUntil([&] { return offer->m_rvButtonGetBuff->IsWaitingOnAd(); }, 2));
    ASSERT_TRUE(RunUntil([&] { return m_viewer.m_opened == 1; }, 5)) << "the ad is on screen";
    ASSERT_TRUE(RunUntil([&] { return !offer->m_rvButtonGetBuff->IsWaitingOnAd(); }, 30)) << "the ad is closed early";
    Engine().RunFrames(30);
    EXPECT_FALSE(Status().HasAnyBuff());
    EXPECT_EQ(Offer(), offer) << "the offer stays for another try";
}

TEST_F(BuffScenario, ABuffRunsOnUnscaledTimeAndSurvivesARestart) {
    LaunchAndReady();
    BuffTrigger* pickup = FellTreesUntilAPickupDrops();
    ASSERT_NE(pickup, nullptr);
    const BuffType type = pickup->m_buffType;
    WalkInto(*pickup);
    ASSERT_NE(Offer(), nullptr);
    PressWatch(*Offer());
    ASSERT_TRUE(RunUntil([&] { return Status().HasAnyBuff(); }, 30));
    const float granted = Slot(*GameManager::SaveRecord(), type)->timeLeft;

    TimeScaleManager::Pause();
    Engine().RunFrames(120);
    const float paused = Slot(*GameManager::SaveRecord(), type)->timeLeft;
    EXPECT_NEAR(granted - paused, 2.f, 0.1f) << "a paused game does not hold the buff";
    TimeScaleManager::Unpause();

    ASSERT_TRUE(GameManager::Instance()->SaveManager().Save());
    const float saved = Slot(*GameManager::SaveRecord(), type)->timeLeft;
    const std::optional<SaveData> onDisk = SaveDataFunctions::Load(m_root / "data" / "Tallowmere.dat");
    ASSERT_TRUE(onDisk);
    ASSERT_TRUE(Slot(*onDisk, type));
    EXPECT_FLOAT_EQ(Slot(*onDisk, type)->timeLeft, saved);

    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
    const std::optional<BuffData> restored = Slot(*GameManager::SaveRecord(), type);
    ASSERT_TRUE(restored) << "the buff is back after a restart";
    EXPECT_LE(restored->timeLeft, saved);
    EXPECT_GT(restored->timeLeft, saved - 1.5f) << "the closed game did not count down";
    EXPECT_TRUE(Status().GetBuff(type));
}

TEST_F(BuffScenario, WithoutAnAdToFillTheOfferOpensButItsButtonCannotBePressed) {
    m_options.adFillRate = 0;
    LaunchAndReady(false);
    BuffTrigger* pickup = FellTreesUntilAPickupDrops();
    ASSERT_NE(pickup, nullptr);
    WalkInto(*pickup);
    UIGetBuff* offer = Offer();
    ASSERT_NE(offer, nullptr) << "the game plays on and offers the pick-up";
    Engine().RunFrames(300);
    GameRewardedAdButton& watch = *offer->m_rvButtonGetBuff;
    EXPECT_FALSE(watch.GetButton()->IsInteractable()) << "its not-ready look";
    watch.GetButton()->Press();
    Engine().RunFrames(60);
    EXPECT_FALSE(watch.IsWaitingOnAd());
    EXPECT_EQ(m_viewer.m_opened, 0);
    EXPECT_FALSE(Status().HasAnyBuff());
    offer->m_buttonClose->Press();
    Engine().RunFrames(60);
    EXPECT_EQ(Offer(), nullptr) << "closing is always possible";
}

// The timed offer comes after the tuning's random wait; pressing its button holds its countdown with 5 s more
// while the ad plays, and a watched ad grants the offered buff.
TEST_F(BuffScenario, TheTimedOfferHoldsItsCountdownWhileItsAdPlaysAndGrantsItsBuff) {
    LaunchAndReady();
    ASSERT_TRUE(RunUntil([] { return HUD::Instance()->BuffOffer() != nullptr; }, 100)) << "within the longest wait";
    UIRVGetBuff& offer = *HUD::Instance()->BuffOffer();
    ASSERT_TRUE(RunUntil([&] { return offer.m_rvButtonGetBuff->CanBePressed(); }, 2));
    const float before = offer.TimeLeft();
    offer.m_rvButtonGetBuff->GetButton()->Press();
    Engine().RunFrames(1);
    EXPECT_TRUE(offer.IsCountdownHeld());
    EXPECT_NEAR(offer.TimeLeft(), before + UIRVGetBuff::kAdExtraTime, 0.05f);
    Engine().RunFrames(600);   // longer than the offer's own time; the ad plays on
    EXPECT_NEAR(offer.TimeLeft(), before + UIRVGetBuff::kAdExtraTime, 0.05f);
    const BuffType offered = offer.OfferedType();
    ASSERT_TRUE(RunUntil([&] { return Status().GetBuff(offered).has_value(); }, 20)) << "the watched ad grants it";
    Engine().RunFrames(60);
    EXPECT_EQ(HUD::Instance()->BuffOffer(), nullptr);
}

}  // namespace
}  // namespace game
