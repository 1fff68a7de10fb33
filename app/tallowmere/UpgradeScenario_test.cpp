// The player's growth on the shipped content, headless: level-ups announced by the experience bar, and stat
// upgrades bought in the upgrade window with gold or by a rewarded ad, felt in play.
#include "app/tallowmere/SessionScenario.h"
#include "ads/GameRewardedAdButton.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/IEventListener.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/MinionInput.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLevelEnabler.h"
#include "game/shared/ILootHolder.h"
#include "save/SaveDataFunctions.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UINotification.h"
#include "ui/game/UINpcPlayerUpgrade.h"
#include "ui/game/UIPlayerExpBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The level-ups and upgrades the bus delivers.
class GrowthLog final : public IEventListener {
public:
    GrowthLog() {
        EventManager::AddListener(this, Event_PlayerLevelUp::ID);
        EventManager::AddListener(this, Event_PlayerUpgrade::ID);
        EventManager::AddListener(this, AdMediationStartShowAdEvent::ID);
        EventManager::AddListener(this, AdMediationClosedAdEvent::ID);
    }
    ~GrowthLog() override {
        EventManager::RemoveListener(this, Event_PlayerLevelUp::ID);
        EventManager::RemoveListener(this, Event_PlayerUpgrade::ID);
        EventManager::RemoveListener(this, AdMediationStartShowAdEvent::ID);
        EventManager::RemoveListener(this, AdMediationClosedAdEvent::ID);
    }
    void OnEvent(const BaseEvent& event) override {
        if (const auto* up = event.As<Event_PlayerLevelUp>()) levelUps.push_back(up->newLevel);
        if (const auto* bought = event.As<Event_PlayerUpgrade>()) upgrades.push_back(*bought);
        if (const auto* ad = event.As<AdMediationStartShowAdEvent>()) ads.push_back(ad->placementName);
        if (event.As<AdMediationClosedAdEvent>()) ++closedAds;
    }
    std::vector<int> levelUps;
    std::vector<Event_PlayerUpgrade> upgrades;
    std::vector<std::string> ads;
    int closedAds = 0;
};

class UpgradeScenario : public SessionScenario {
protected:
    void Start() {
        Launch();
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
    }
    static SaveDataManager& Saves() { return GameManager::Instance()->SaveManager(); }
    static ILootHolder& Holder() { return *GameManager::CurrentLevel()->PlayerLootHolder(); }
    static int Gold() { return Holder().GetLootCount(LootType::Gold); }
    static int StatLevel(StatType type) { return Saves().GetStatLevel(type); }

    // Opens the window from the HUD's button, as a tap would.
    UINpcPlayerUpgrade& OpenWindow() {
        HUD::Instance()->m_buttonPlayerUpgrade->Press();
        Engine().RunFrames(30);
        for (UIElement* element : GameUIManager::Instance()->GetAllUIElements(LayerNumber(UILayer::Default))) {
            if (auto* window = dynamic_cast<UINpcPlayerUpgrade*>(element)) return *window;
        }
        ADD_FAILURE() << "the HUD's button opened no upgrade window";
        std::abort();
    }
    static UINpcPlayerUpgradeStat& Row(UINpcPlayerUpgrade& window, StatType type) {
        for (UINpcPlayerUpgradeStat& row : window.m_stats) {
            if (row.statType == type) return row;
        }
        ADD_FAILURE() << "no row for the stat";
        std::abort();
    }
    static bool RvShown(const UINpcPlayerUpgradeStat& row) { return row.rvButtonUpgrade->GetGameObject().ActiveSelf(); }
    static const std::string& TextOf(const engine::Ref<engine::Text>& text) { return text->GetText(); }

    // Metres per second over a second of walking with a key held, after half a second to reach full speed.
    float WalkSpeed(engine::Key key) {
        auto script = std::make_unique<engine::ScriptedInputSource>();
        engine::ScriptedInputSource& keys = *script;
        engine::Input& input = *Engine().GetSystem<engine::Input>();
        input.SetSource(std::move(script));
        keys.KeyDown(input.Frame() + 1, key);
        Engine().RunFrames(18);
        const engine::Transform& hero = GameManager::CurrentLevel()->Player()->GetTransform();
        const engine::Vector3 from = hero.Position();
        Engine().RunFrames(60);
        const engine::Vector3 to = hero.Position();
        keys.KeyUp(input.Frame() + 1, key);
        Engine().RunFrames(30);
        return engine::Distance(engine::Vector3(from.x, 0.f, from.z), engine::Vector3(to.x, 0.f, to.z));
    }
};

// The unattended player chops and builds until the record has gained two levels: the bar catches up with each and
// announces it exactly once, in order, never ahead of the record.
TEST_F(UpgradeScenario, AutoplayGainsLevelsAndEachIsAnnouncedOnceInOrder) {
    m_options.autoplay = true;
    Start();
    GrowthLog log;
    const int startLevel = Saves().Data().m_playerLevel;
    bool aheadOfRecord = false;
    const bool reached = Engine().RunUntil([&] {
        const int shown = UIPlayerExpBar::Instance()->CurrentLevelIndex();
        aheadOfRecord |= shown > Saves().Data().m_playerLevel;
        return shown >= startLevel + 2;
    }, 5 * 60 * 60);
    ASSERT_TRUE(reached) << "autoplay gained two levels within five minutes of play";
    Engine().RunFrames(60);
    const int level = Saves().Data().m_playerLevel;
    std::vector<int> expected;
    for (int l = startLevel + 1; l <= UIPlayerExpBar::Instance()->CurrentLevelIndex(); ++l) expected.push_back(l);
    EXPECT_EQ(log.levelUps, expected);
    EXPECT_LE(UIPlayerExpBar::Instance()->CurrentLevelIndex(), level);
    EXPECT_FALSE(aheadOfRecord);
}

// With gold in its pocket the unattended player walks into the upgrade NPC's zone, buys what the gold pays for
// and closes the window, which frees the hero again.
TEST_F(UpgradeScenario, AutoplayWithGoldVisitsTheUpgradeNpcBuysAndWalksOn) {
    m_options.autoplay = true;
    Start();
    GrowthLog log;
    const int cost = UINpcPlayerUpgrade::GetUpgradeCost(StatType::MovementSpeed);
    Holder().AddLoot(LootType::Gold, cost - Gold(), false, std::nullopt, std::nullopt, false, true);
    ASSERT_TRUE(Engine().RunUntil([&] { return !log.upgrades.empty(); }, 60 * 60)) << "it bought an upgrade";
    EXPECT_FALSE(log.upgrades[0].free);
    EXPECT_EQ(Gold(), 0);
    const engine::Transform& hero = GameManager::CurrentLevel()->Player()->GetTransform();
    const engine::Vector3 at = hero.Position();
    Engine().RunFrames(5 * 60);
    EXPECT_GT(engine::Distance(at, hero.Position()), 2.f) << "the window closed and the hero moves on";
    EXPECT_EQ(log.upgrades.size(), 1u);
}

// Experience worth two levels at once: two fills, two events one level apart; the level gates follow the bar,
// not the record.
TEST_F(UpgradeScenario, AGainOfTwoLevelsIsTwoFillsAndTwoEventsAndOpensTheLevelGates) {
    Start();
    GrowthLog log;
    std::vector<PlayerLevelEnabler*> gates;
    GameManager::CurrentLevel()->GetGameObject().GetComponentsInChildren(gates, true);
    ASSERT_FALSE(gates.empty()) << "world 0 keeps something behind a player level";
    PlayerLevelEnabler& gate = *gates.front();
    ASSERT_EQ(gate.m_minPlayerLevel, 2);
    EXPECT_FALSE(gate.IsOpen());

    const std::vector<int>& need = GameManager::Data()->m_playerNeededExpPerLevel;
    Saves().AddPlayerExp(need[0] + need[1]);
    EXPECT_EQ(Saves().Data().m_playerLevel, 2) << "the record moves at once";
    EXPECT_EQ(UIPlayerExpBar::Instance()->CurrentLevelIndex(), 0) << "the bar fills first";
    EXPECT_FALSE(gate.IsOpen());
    ASSERT_TRUE(Engine().RunUntil([&] { return log.levelUps.size() == 1; }, 60));
    EXPECT_TRUE(gate.IsOpen()) << "open once the bar shows level 2";
    Engine().RunFrames(120);
    EXPECT_EQ(log.levelUps, (std::vector<int>{1, 2}));
    EXPECT_EQ(UIPlayerExpBar::Instance()->CurrentLevelIndex(), 2);
}

// Gold short of the first speed upgrade: the buy does nothing and looks it, the ad is offered and the badge is off.
// With the gold, a press pays the cost, raises the saved level and the hero walks faster.
TEST_F(UpgradeScenario, BuyingSpeedWithGoldPaysRaisesTheSavedLevelAndTheHeroWalksFaster) {
    Start();
    GrowthLog log;
    Engine().RunFrames(60);
    const float before = WalkSpeed(engine::Key::A);
    ASSERT_GT(before, 1.f);

    UINpcPlayerUpgrade& window = OpenWindow();
    UINpcPlayerUpgradeStat& speed = Row(window, StatType::MovementSpeed);
    const int cost = UINpcPlayerUpgrade::GetUpgradeCost(StatType::MovementSpeed);
    ASSERT_EQ(cost, GameManager::Data()->m_playerUpgradeCostByLevel[1]);
    ASSERT_LT(Gold(), cost) << "a new game starts short of the first upgrade";
    const int gold = Gold();
    EXPECT_FALSE(speed.buttonUpgrade->m_interactable);
    EXPECT_TRUE(RvShown(speed)) << "the ad is offered while the gold is missing";
    speed.buttonUpgrade->Press();
    EXPECT_FALSE(window.TryUpgrade(StatType::MovementSpeed));
    Engine().RunFrames(2);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(StatLevel(StatType::MovementSpeed), 0);
    EXPECT_FALSE(UINotification::IsDue(UINotificationType::PlayerUpgrade));
    EXPECT_EQ(TextOf(speed.textCurrentValue), "100");
    EXPECT_EQ(TextOf(speed.textBonusValue), "+5");
    EXPECT_EQ(TextOf(speed.textUpgradeCost), std::to_string(cost));
    EXPECT_EQ(TextOf(speed.textCurrentLevel), "Level 1");

    Holder().AddLoot(LootType::Gold, 200, false, std::nullopt, std::nullopt, false, true);
    Engine().RunFrames(2);
    EXPECT_TRUE(UINotification::IsDue(UINotificationType::PlayerUpgrade));
    ASSERT_TRUE(speed.buttonUpgrade->m_interactable);
    EXPECT_FALSE(RvShown(speed));
    speed.buttonUpgrade->Press();
    Engine().RunFrames(2);
    EXPECT_EQ(Gold(), gold + 200 - cost);
    EXPECT_EQ(StatLevel(StatType::MovementSpeed), 1);
    ASSERT_EQ(log.upgrades.size(), 1u);
    EXPECT_EQ(log.upgrades[0].statName, "movementspeed");
    EXPECT_EQ(log.upgrades[0].oldUpgradeLevel, 0);
    EXPECT_EQ(log.upgrades[0].newUpgradeLevel, 1);
    EXPECT_FALSE(log.upgrades[0].free);
    EXPECT_EQ(TextOf(speed.textCurrentValue), "105");
    EXPECT_EQ(TextOf(speed.textCurrentLevel), "Level 2");
    EXPECT_EQ(TextOf(speed.textUpgradeCost), std::to_string(GameManager::Data()->m_playerUpgradeCostByLevel[2]));
    ASSERT_TRUE(Saves().Save());
    const std::optional<SaveData> saved = SaveDataFunctions::Load(Saves().FilePath());
    ASSERT_TRUE(saved && saved->m_statLevels);
    EXPECT_EQ((*saved->m_statLevels)[static_cast<int>(StatType::MovementSpeed)], 1);

    window.OnClickedClose();
    Engine().RunFrames(30);
    const float after = WalkSpeed(engine::Key::D);
    const float expected = *GameManager::Data()->GetStatValue(StatType::MovementSpeed, 1) /
                           *GameManager::Data()->GetStatValue(StatType::MovementSpeed, 0);
    EXPECT_NEAR(after / before, expected, 0.02) << before << " m/s before, " << after << " m/s after";
}

// Nothing is written while nothing changes: texts overwritten by the test keep what it wrote until the bar's
// experience or the row's level moves.
TEST_F(UpgradeScenario, TheBarAndTheRowsWriteTheirTextsOnlyWhenWhatTheyShowMoves) {
    Start();
    // The camp's minions earn the hero experience with every trunk they fell: they stay home here.
    std::vector<MinionInput*> minions;
    GameManager::CurrentLevel()->GetGameObject().GetComponentsInChildren(minions);
    for (MinionInput* minion : minions) minion->GetGameObject().SetActive(false);
    Engine().RunFrames(60);
    UIPlayerExpBar& bar = *UIPlayerExpBar::Instance();
    UINpcPlayerUpgrade& window = OpenWindow();
    UINpcPlayerUpgradeStat& loot = Row(window, StatType::LootValue);
    for (engine::Text* text : {bar.m_textPlayerLevel.Get(), bar.m_experienceText.Get(), loot.textCurrentValue.Get(),
                               loot.textUpgradeCost.Get()}) {
        text->SetText("unchanged");
    }
    Engine().RunFrames(120);
    Holder().AddLoot(LootType::Gold, 500, false, std::nullopt, std::nullopt, false, true);
    Engine().RunFrames(60);   // the buy button wakes up; the texts stay
    EXPECT_EQ(TextOf(bar.m_textPlayerLevel), "unchanged");
    EXPECT_EQ(TextOf(bar.m_experienceText), "unchanged");
    EXPECT_EQ(TextOf(loot.textCurrentValue), "unchanged");
    EXPECT_EQ(TextOf(loot.textUpgradeCost), "unchanged");
    EXPECT_TRUE(loot.buttonUpgrade->m_interactable);

    Saves().AddPlayerExp(5);
    loot.buttonUpgrade->Press();
    Engine().RunFrames(60);
    const std::vector<int>& need = GameManager::Data()->m_playerNeededExpPerLevel;
    EXPECT_EQ(TextOf(bar.m_experienceText), "5/" + std::to_string(need[0]));
    EXPECT_EQ(TextOf(bar.m_textPlayerLevel), "unchanged") << "the level did not move";
    EXPECT_EQ(TextOf(loot.textCurrentValue), "1");
    EXPECT_EQ(TextOf(loot.textUpgradeCost), std::to_string(GameManager::Data()->m_playerUpgradeCostByLevel[2]));
}

class UpgradeScenarioWithAds : public UpgradeScenario {
protected:
    void SetUp() override {
        UpgradeScenario::SetUp();
        m_options.adWatch = "finish";
        m_options.adLength = 2;
        m_options.adsInitDelay = 0;
        // Interstitials from the start of play, as soon as one has loaded.
        m_options.adTestVariables = {{"min_level_interstitial", "0"}, {"interstitial_timer", "0"}, {"inter_first_delay", "0"}};
    }
};

// Closing the window asks for its interstitial; a watched ad raises the stat for free; at the last row the price
// and the ad go and "MAX" stays.
TEST_F(UpgradeScenarioWithAds, ClosingAsksForTheInterstitialAWatchedAdUpgradesForFreeAndTheLastRowReadsMax) {
    Start();
    GrowthLog log;
    Saves().AddPlayTime(1);
    ASSERT_TRUE(Engine().RunUntil([] { return GameManager::Ads()->IsAdReady(0); }, 10 * 60));
    OpenWindow().OnClickedClose();
    ASSERT_TRUE(Engine().RunUntil([&] { return !log.ads.empty(); }, 60));
    EXPECT_EQ(log.ads.front(), "inter_window_closed_npc_player_upgrade");
    ASSERT_TRUE(Engine().RunUntil([&] { return log.closedAds == 1; }, 30 * 60));

    UINpcPlayerUpgrade& window = OpenWindow();
    UINpcPlayerUpgradeStat& health = Row(window, StatType::MaxHealth);
    const int gold = Gold();
    ASSERT_TRUE(RvShown(health));
    ASSERT_TRUE(Engine().RunUntil([&] { return health.rvButtonUpgrade->GetButton()->IsInteractable(); }, 60 * 60));
    health.rvButtonUpgrade->GetButton()->Press();
    ASSERT_TRUE(Engine().RunUntil([&] { return !log.upgrades.empty(); }, 30 * 60));
    Engine().RunFrames(2);
    EXPECT_EQ(StatLevel(StatType::MaxHealth), 1);
    EXPECT_TRUE(log.upgrades[0].free);
    EXPECT_EQ(log.upgrades[0].statName, "maxhealth");
    EXPECT_EQ(Gold(), gold) << "the ad costs no gold";

    const int last = static_cast<int>(GameManager::Data()->m_playerStatsByLevel.size()) - 1;
    GameManager::SaveRecord()->m_statLevels->Set(static_cast<int>(StatType::MaxHealth), last);
    Engine().RunFrames(2);
    EXPECT_EQ(TextOf(health.textBonusValue), "MAX");
    EXPECT_EQ(TextOf(health.textUpgradeCost), "MAX");
    EXPECT_FALSE(health.upgradeObj->ActiveSelf());
    EXPECT_FALSE(RvShown(health));
    EXPECT_FALSE(window.UpgradeWithoutCost(StatType::MaxHealth));
    EXPECT_EQ(StatLevel(StatType::MaxHealth), last);
}

}  // namespace
}  // namespace game
