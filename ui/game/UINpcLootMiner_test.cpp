/*
 * Tests the loot miner window end to end: a small level with one miner and one trigger zone is
 * built from JSON, and the player is moved into the zone to open the window and out of it to close
 * it. One test raises the miner directly and reads back what the window writes; the other drives
 * the window's paid and free upgrades and checks the loot, the events and the interstitial
 * requests. The window follows the miner and the carried loot from its frame update, so most
 * checks need at least one frame run after a change.
 */
#include "ui/game/UINpcLootMiner.h"

#include "ads/GameRewardedAdButton.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/LootMiner.h"
#include "ui/game/NpcWindowTrigger.h"
#include "ui/game/NpcZoneTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Records the free flag of each miner upgrade event in order of arrival. It listens from
// construction to destruction, so it has to be created before the upgrades a test wants to see.
struct MinerUpgrades final : IEventListener {
    MinerUpgrades() { EventManager::AddListener(this, Event_LootMinerUpgrade::ID); }
    ~MinerUpgrades() override { EventManager::RemoveListener(this, Event_LootMinerUpgrade::ID); }
    void OnEvent(const BaseEvent& event) override {
        if (const auto* e = event.As<Event_LootMinerUpgrade>()) frees.push_back(e->free);
    }
    std::vector<bool> frees;
};

// A stone camp of three levels (the last adds no minions) and its NPC zone at (10, 0, 0); the window has one
// text per value.
class MinerWindowTest : public testing::NpcZoneTestWorld {
protected:
    // The templates have to be added before the level is loaded, since the level names them: the
    // zone refers to win/miner and the miner to minions/worker.
    void SetUp() override {
        StartGameWithUI();
        std::string texts;
        // Each name becomes a child object with a Text, which the window template refers to by
        // that name. The leading comma lets the whole string follow the Mine child in the children
        // array.
        for (const char* name : {"Cap", "CapBonus", "Rate", "RateBonus", "Minions", "MinionsBonus", "Value",
                                 "ValueBonus", "Level", "Cost", "Name"}) {
            texts += std::string(R"(, {"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
        }
        AddTemplate("win/miner", R"({"object": {"name": "MinerWindow", "components": [
            {"type": "RectTransform", "m_sizeDelta": [600, 400]},
            {"type": "UINpcLootMiner", "m_textCapacity": {"ref": "Cap"}, "m_txtCapacityBonus": {"ref": "CapBonus"},
             "m_textCountPerMinute": {"ref": "Rate"}, "m_txtCountPerMinBonus": {"ref": "RateBonus"},
             "m_textsMinionCount": [{"ref": "Minions"}], "m_textsMinionCountBonus": [{"ref": "MinionsBonus"}],
             "m_textsLootValue": [{"ref": "Value"}], "m_textsLootValueBonus": [{"ref": "ValueBonus"}],
             "m_textCurrentUpgradeLevel": {"ref": "Level"}, "m_textUpgradeCost": {"ref": "Cost"},
             "m_buildingName": {"ref": "Name"}, "m_upgradeObj": {"ref": "Upgrade"},
             "m_enableIfMinionCamp": {"ref": "Camp"}, "m_disableIfMinionCamp": {"ref": "Mine"},
             "m_buttonUpgrade": {"ref": "Upgrade/Pay"}, "m_rvButtonUpgrade": {"ref": "Upgrade/Watch"}}],
            "children": [{"name": "Upgrade", "components": [{"type": "RectTransform"}], "children": [
                            {"name": "Pay", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                            {"name": "Watch", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                                                             {"type": "GameRewardedAdButton"}]}]},
                         {"name": "Camp", "components": [{"type": "RectTransform"}]},
                         {"name": "Mine", "components": [{"type": "RectTransform"}]})" + texts + "]}}");
        AddTemplate("minions/worker", R"({"object": {"name": "Worker", "components": [{"type": "MinionInput"}]}})");
        // The numbers are picked so each bonus can be told apart. From the first level to the
        // second, capacity grows by 30, rate by 5, minions by 2 and loot value by 2, for 20 wood.
        // The third adds 40 capacity and 10 rate but no minions or value, for 40 stone.
        LoadNpcLevel(R"({"name": "StoneMine", "position": [-10, 0, 0], "components": [
            {"type": "LootMiner", "m_farmLootType": "Stone", "m_minionPrefab": "minions/worker", "m_uniqueNameForAnalytics": "stone_mine",
             "m_buildingName": "STONE MINE",
             "m_upgradeLevels": [{"m_capacity": 50, "m_countPerMinute": 10, "m_minionCount": 1},
                                 {"m_capacity": 80, "m_countPerMinute": 15, "m_minionCount": 3, "m_minionLootValueAdd": 2,
                                  "m_upgradeLootType": "Wood", "m_upgradeCost": 20},
                                 {"m_capacity": 120, "m_countPerMinute": 25, "m_minionCount": 3, "m_minionLootValueAdd": 2,
                                  "m_upgradeLootType": "Stone", "m_upgradeCost": 40}]}]},
            {"name": "Zone", "position": [10, 0, 0], "components": [
            {"type": "BoxCollider", "m_isTrigger": true, "m_center": [0, 1, 0], "m_size": [4, 2, 4]},
            {"type": "NpcWindowTrigger", "m_windowPrefab": "win/miner",
             "m_lootMinerParam": {"lootMiner": {"ref": "StoneMine", "component": "LootMiner"}}}]})");
        Frames(2);
    }
    // Puts the player in the middle of the zone's box, which spans x 8 to 12, y 0 to 2 and z -2 to
    // 2, and gives the trigger three frames to act. Returns null when the window is missing,
    // hidden or already closing, so callers assert on the result first.
    UINpcLootMiner* Open() {
        Player().GetTransform().SetPosition({10, 1, 0});
        Frames(3);
        auto* window = dynamic_cast<UINpcLootMiner*>(UI().GetUIElement("win/miner"));
        return window && window->GetGameObject().ActiveSelf() && !window->IsClosing() ? window : nullptr;
    }
    // Joins the texts with a bar between them, so one comparison covers many fields and an empty
    // text shows up as two bars in a row. The separator depends on what is collected so far, so
    // the first name should have a non-empty text.
    std::string Texts(UINpcLootMiner& w, std::initializer_list<const char*> names) {
        std::string all;
        for (const char* name : names) {
            all += (all.empty() ? "" : "|") + w.GetTransform().Find(name)->GetGameObject().GetComponent<engine::Text>()->GetText();
        }
        return all;
    }
    bool Shown(UINpcLootMiner& w, const char* name) { return w.GetTransform().Find(name)->GetGameObject().ActiveSelf(); }
    // The level holds a single miner, so the first one found below its root is the right one.
    LootMiner& Miner() { return *Level().GetGameObject().GetComponentInChildren<LootMiner>(); }
};

TEST_F(MinerWindowTest, ShowsTheLevelAndWhatTheNextAddsThenMaxAtTheLast) {
    UINpcLootMiner* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Texts(*window, {"Cap", "CapBonus", "Rate", "RateBonus", "Minions", "MinionsBonus", "Value", "ValueBonus",
                              "Level", "Cost", "Name"}),
              "50|+30|10|+5|1|+2|0|+2|LVL 1|20|STONE MINE");
    EXPECT_TRUE(Shown(*window, "Camp"));
    EXPECT_FALSE(Shown(*window, "Mine"));
    EXPECT_EQ(window->m_rvButtonUpgrade->placement, "rv_loot_miner_upgrade_stone_mine");

    // Raises the miner itself rather than going through the window, so the new texts prove that
    // the window notices a level change it did not cause.
    Miner().Upgrade(false);
    Frames(1);
    EXPECT_EQ(Texts(*window, {"CapBonus", "MinionsBonus", "ValueBonus", "Level"}), "+40|||LVL 2")
        << "minion and value bonuses show only when they grow";
    Miner().Upgrade(false);
    Frames(1);
    EXPECT_EQ(Texts(*window, {"Cap", "CapBonus", "RateBonus", "MinionsBonus", "ValueBonus", "Cost", "Level"}),
              "120|MAX|MAX|MAX|MAX|MAX|LVL 3");
    EXPECT_FALSE(Shown(*window, "Upgrade"));
    // With no level left, both the query and the free upgrade must refuse, even though the free
    // one asks for no loot.
    EXPECT_FALSE(window->CanUpgradeIgnoreCost());
    EXPECT_FALSE(window->UpgradeWithoutCost());
}

TEST_F(MinerWindowTest, PaysWithLootOnlyWhenCarriedAndTheRewardedUpgradeIsFree) {
    MinerUpgrades upgrades;
    UINpcLootMiner* window = Open();
    ASSERT_NE(window, nullptr);
    engine::Button& pay = *window->GetTransform().Find("Upgrade/Pay")->GetGameObject().GetComponent<engine::Button>();
    // Nothing is carried yet: the button is disabled, and calling the upgrade directly must be
    // refused as well, so the rule does not rest on the button alone.
    EXPECT_FALSE(pay.IsInteractable());
    EXPECT_FALSE(window->TryUpgrade());

    // 25 wood covers the 20 that the second level costs, which leaves the 5 checked below.
    Holder().AddLoot(LootType::Wood, 25, false, std::nullopt, std::nullopt, true, true);
    Frames(1);
    EXPECT_TRUE(pay.IsInteractable());
    pay.Press();
    Frames(1);
    EXPECT_EQ(Miner().LevelIndex(), 1);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 5);
    // Has to be an assert, as calling back() on an empty list is undefined.
    ASSERT_FALSE(Pacing().requests.empty());
    EXPECT_EQ(Pacing().requests.back().placement, "inter_loot_miner_upgraded");

    // The next level costs 40 stone and none is carried, so success here shows that the cost is
    // really ignored.
    EXPECT_TRUE(window->UpgradeWithoutCost());
    EXPECT_EQ(Miner().LevelIndex(), 2);
    // The paid upgrade came first, then the free one. No frame runs after the free upgrade, so its
    // event is expected to arrive within the call.
    EXPECT_EQ(upgrades.frees, (std::vector<bool>{false, true}));

    // At x 0 the player is outside the box, which starts at x 8, so leaving the zone is what
    // closes the window.
    Player().GetTransform().SetPosition({0, 1, 0});
    Frames(3);
    EXPECT_EQ(Pacing().requests.back().placement, "inter_window_closed_npc_loot_miner");
    EXPECT_FALSE(window->m_rvButtonUpgrade->IsCreated()) << "closing destroys the rewarded button";
}

}  // namespace
}  // namespace game
