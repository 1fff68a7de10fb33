/*
 * Runs a rewarded button inside a simulated game and checks when it can be pressed, what its
 * window hears and how its cooldown shows. The fixture sets the pacing and the button's template
 * first; a test then starts the game, places the button and drives it through presses and frames.
 * Clicks and closes land in the fixture's counters, and the tests read their results from there
 * and from the button itself. Variants of the fixture change the ad options in their constructors,
 * before SetUp runs.
 */
#include "ads/GameRewardedAdButton.h"

#include "ads/AdsTestWorld.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::testing {
namespace {

// A rewarded button with a 3 s cooldown whose text and two cooldown objects show it, on the flow's test game with
// ads that load in 0.1 s and run 2 s; the callbacks are recorded.
class RewardedButton : public AdsTestWorld {
protected:
    void SetUp() override {
        AdsTestWorld::SetUp();
        SetPacing("");
        // Label starts active and Cooldown inactive, so a running cooldown has to swap the two.
        // The 3 s here is tied to the "WAIT 03" text and the 3.1 s wait in the cooldown checks;
        // change them together.
        AddTemplate("button", R"({"object": {"name": "Watch", "components": [
            {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
            {"type": "GameRewardedAdButton", "placement": "rv_test", "m_cooldown": 3,
             "m_textCooldown": {"ref": "Cooldown", "component": "Text"}, "m_formatCooldown": "WAIT {0}",
             "m_disableOnCooldown": [{"ref": "Label"}], "m_enableOnCooldown": [{"ref": "Cooldown"}]}],
            "children": [
                {"name": "Label", "components": [{"type": "RectTransform"}]},
                {"name": "Cooldown", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})");
    }
    // With create false the button gets no callbacks and stays uncreated, which the not_created
    // row needs.
    void Place(bool create = true) {
        m_object = &engine::Instantiate(*Content().FindTemplate("button"));
        m_button = m_object->GetComponent<GameRewardedAdButton>();
        if (create) Create();
        Frames(1);
    }
    void Create() {
        m_button->Create([this] { ++m_clicks; }, [this](bool watched) { m_closed.push_back(watched); });
    }
    bool Pressable() const { return m_button->GetButton()->IsInteractable(); }
    void Press() {
        m_button->GetButton()->Press();
        Frames(1);
    }
    // count is the total of closes since the test began, not the number still to come, so the wait
    // for a second ad passes 2. A failed ASSERT_TRUE leaves only this helper; the calling test
    // goes on.
    void RunUntilClosed(size_t count) {
        ASSERT_TRUE(GetEngine().RunUntil([&] { return m_closed.size() == count; }, 600));
        Frames(1);
    }
    engine::GameObject& Child(const char* name) {
        return m_object->GetTransform().Find(name)->GetGameObject();
    }

    engine::GameObject* m_object = nullptr;
    GameRewardedAdButton* m_button = nullptr;
    int m_clicks = 0;
    std::vector<bool> m_closed;
};

TEST_F(RewardedButton, AWatchedAdReportsWatchedOnceAndStartsTheCooldown) {
    StartWithAdsLoaded();
    Place();
    ASSERT_TRUE(Pressable());
    Press();
    EXPECT_EQ(m_clicks, 1);
    EXPECT_TRUE(m_button->IsWaitingOnAd());
    Press();   // a second press while the ad is on its way does nothing
    EXPECT_EQ(m_clicks, 1);
    RunUntilClosed(1);
    EXPECT_EQ(m_closed, std::vector<bool>{true});
    Frames(300);
    EXPECT_EQ(m_closed.size(), 1u) << "one close per watched ad";

    // The cooldown started at the close; 5 s (300 frames) on it ran out, so look again with a fresh ad.
    ASSERT_TRUE(GetEngine().RunUntil([this] { return Pressable(); }, 120));
    Press();
    RunUntilClosed(2);
    EXPECT_TRUE(m_button->IsCoolingDown());
    EXPECT_FALSE(Pressable()) << "off during the cooldown though an ad may be loaded";
    EXPECT_FALSE(Child("Label").ActiveSelf());
    ASSERT_TRUE(Child("Cooldown").ActiveSelf());
    // Read one frame after the close, so practically the whole 3 s is left; the template's "WAIT
    // {0}" shows it as two digits.
    EXPECT_EQ(Child("Cooldown").GetComponent<engine::Text>()->GetText(), "WAIT 03");
    Seconds(3.1f);
    EXPECT_FALSE(m_button->IsCoolingDown());
    EXPECT_TRUE(Child("Label").ActiveSelf());
    EXPECT_FALSE(Child("Cooldown").ActiveSelf());
}

class RewardedButtonClosedEarly : public RewardedButton {
protected:
    RewardedButtonClosedEarly() { m_adsOptions.watchAnswer = sdk::AdWatchAnswer::Close; }
};

TEST_F(RewardedButtonClosedEarly, ReportsNotWatchedAndStartsNoCooldown) {
    StartWithAdsLoaded();
    Place();
    Press();
    RunUntilClosed(1);
    EXPECT_EQ(m_closed, std::vector<bool>{false});
    EXPECT_FALSE(m_button->IsCoolingDown());
    EXPECT_TRUE(GetEngine().RunUntil([this] { return Pressable(); }, 120)) << "pressable again once an ad has loaded";
}

// The rows after "ready" each change one condition of it, so a wrong result points at that
// condition. The last row still expects a pressable button: its pacing has a frequency entry, but
// no rewarded ad has been shown when the check is made.
struct PressableCase {
    const char* name;
    std::string pacing;
    bool create;
    bool interactable;
    bool reachable;
    bool expected;
};

class RewardedButtonPressable : public RewardedButton, public ::testing::WithParamInterface<PressableCase> {};

TEST_P(RewardedButtonPressable, OnlyWhenCreatedAllowedAndReady) {
    const PressableCase& c = GetParam();
    SetPacing(c.pacing);
    StartWithAdsLoaded();
    Place(c.create);
    m_button->SetInteractable(c.interactable);
    m_platform->Network().SetOverride(c.reachable);
    Seconds(1.1f);   // the pacing asks the network once a second
    EXPECT_EQ(Pressable(), c.expected);
    Press();
    EXPECT_EQ(m_clicks, c.expected ? 1 : 0) << "a button that looks off cannot be pressed";
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedButtonPressable, ::testing::Values(
    PressableCase{"ready", "", true, true, true, true},
    PressableCase{"not_created", "", false, true, true, false},
    PressableCase{"made_non_interactable", "", true, false, true, false},
    PressableCase{"rewarded_ads_off", R"("ad_reward": 0)", true, true, true, false},
    PressableCase{"no_internet", "", true, true, false, false},
    PressableCase{"too_soon_after_a_rewarded_ad", R"("ad_reward_frequency": 60)", true, true, true, true}),
    [](const auto& i) { return std::string(i.param.name); });

class RewardedButtonWithoutFill : public RewardedButton {
protected:
    RewardedButtonWithoutFill() { m_adsOptions.fillRate = 0; }
};

TEST_F(RewardedButtonWithoutFill, KeepsItsNotReadyLook) {
    AddGameContent(1, 0);
    StartAndInitialise();
    Place();
    // Far longer than the 0.1 s a load takes, so an ad that was going to come would have loaded by
    // now.
    Seconds(3);
    EXPECT_FALSE(Pressable());
    Press();
    EXPECT_EQ(m_clicks, 0);
}

}  // namespace
}  // namespace game::testing
