/*
 * Tests a loot miner from its offline arithmetic to its behaviour in a running level. The offline
 * and pile cases call static functions with plain numbers, while the other tests build a world
 * from JSON, let game time pass and read stock, wood and display. Several waits end half a second
 * past a whole unit, so that frame rounding cannot tip a result. Saved data and the clock must be
 * set before LoadLevel, because the starting stock is settled while loading.
 */
#include "game/economy/LootMiner.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/render/TextRenderer.h"
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/LootMinerDisplay.h"
#include "save/manager/BinaryDate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr int64_t kMinute = 60 * BinaryDate::kTicksPerSecond;

// saved is the stock in the record, and away is the time since it was written, in ticks rather
// than seconds.
struct OfflineCase {
    const char* name;
    int capacity, perMinute, saved;
    int64_t away;
    int stock;
};

class LootMinerOffline : public ::testing::TestWithParam<OfflineCase> {};

TEST_P(LootMinerOffline, AddsWholeUnitsOfTheTimeAwayWithinCapacity) {
    const OfflineCase& c = GetParam();
    LootMinerLevel level;
    level.m_capacity = c.capacity;
    level.m_countPerMinute = c.perMinute;
    EXPECT_EQ(LootMiner::OfflineStock(level, c.saved, c.away), c.stock);
}

// At 10 per minute, three minutes add 30 to the saved 5, and twenty add 200, cut to 50. A unit
// takes 6 s, so a little over 5 s makes none. A negative time adds nothing. Thirty days at 1000000
// per minute is 43.2 billion units, more than a 32-bit int holds, yet must end at 500. A saved -40
// counts as 0 before the minute's 10 are added.
INSTANTIATE_TEST_SUITE_P(LootMiner, LootMinerOffline, ::testing::Values(
    OfflineCase{"three_minutes", 50, 10, 5, 3 * kMinute, 35},
    OfflineCase{"twenty_minutes_fills_it", 50, 10, 5, 20 * kMinute, 50},
    OfflineCase{"part_of_a_unit_is_not_made", 50, 10, 0, 5 * BinaryDate::kTicksPerSecond + 9, 0},
    OfflineCase{"never_saved_or_clock_went_back", 50, 10, 7, -kMinute, 7},
    OfflineCase{"thirty_days_does_not_overflow", 500, 1000000, 0, 30 * 24 * 60 * kMinute, 500},
    OfflineCase{"saved_above_capacity_is_cut", 50, 10, 90, 0, 50},
    OfflineCase{"saved_below_zero_is_none", 50, 10, -40, kMinute, 10}),
    [](const auto& i) { return std::string(i.param.name); });

// Records upgrade events as text, such as "saw 0>1", with " free" added for a free one. The
// destructor unregisters it, so that no event is sent to a dead listener.
struct Upgrades final : IEventListener {
    Upgrades() { EventManager::AddListener(this, Event_LootMinerUpgrade::ID); }
    ~Upgrades() override { EventManager::RemoveListener(this, Event_LootMinerUpgrade::ID); }
    void OnEvent(const BaseEvent& event) override {
        if (const auto* e = event.As<Event_LootMinerUpgrade>()) {
            lines.push_back(e->objectName + " " + std::to_string(e->oldUpgradeLevel) + ">" +
                            std::to_string(e->newUpgradeLevel) + (e->free ? " free" : ""));
        }
    }
    std::vector<std::string> lines;
};

// A sawmill 5 m east of the player (a 2 m trigger box), 60 per minute (one a second) up to 10, then 120 up to 30.
class LootMinerTest : public testing::EconomyTestWorld {
protected:
    // The carrying capacity is on: 20 of each kind.
    void SetUp() override { StartGame(R"(, "m_lootCapacityEnabled": true)"); }

    // extra goes inside the LootMiner object after m_upgradeLevels, so it must be empty or begin
    // with a comma.
    static std::string MinerJson(bool autoPickup, const std::string& extra = "") {
        return R"({"name": "Sawmill", "position": [5, 0, 0], "components": [
            {"type": "UUID", "m_UUID": "saw-1"},
            {"type": "BoxCollider", "m_isTrigger": true, "m_center": [0, 1, 0], "m_size": [2, 2, 2]},
            {"type": "LootMiner", "m_farmLootType": "Wood", "m_autoPickupLoot": )" + std::string(autoPickup ? "true" : "false") +
               R"(, "m_uniqueNameForAnalytics": "saw", "m_levelText": {"ref": "Sawmill/Level"},
             "m_upgradeLevels": [{"m_capacity": 10, "m_countPerMinute": 60},
                                 {"m_capacity": 30, "m_countPerMinute": 120, "m_upgradeLootType": "Stone",
                                  "m_upgradeCost": 5}])" + extra + R"(},
            {"type": "LootMinerDisplay", "m_textCountByMaxCount": {"ref": "Sawmill/Count"},
             "m_fullDisplay": {"ref": "Sawmill/Full"},
             "m_stockPile": [{"ref": "Sawmill/Pile0"}, {"ref": "Sawmill/Pile1"}, {"ref": "Sawmill/Pile2"}]}],
          "children": [{"name": "Level", "components": [{"type": "TextRenderer"}]},
                       {"name": "Count", "components": [{"type": "TextRenderer"}]},
                       {"name": "Full"}, {"name": "Pile0"}, {"name": "Pile1"}, {"name": "Pile2"}]})";
    }
    LootMiner& Miner() { return *m_level->GetTransform().Find("Sawmill")->GetGameObject().GetComponent<LootMiner>(); }
    std::string Text(const std::string& child) {
        return m_level->GetTransform().Find("Sawmill/" + child)->GetGameObject().GetComponent<engine::TextRenderer>()->m_text;
    }
    bool Shown(const std::string& child) { return m_level->GetTransform().Find("Sawmill/" + child)->GetGameObject().ActiveSelf(); }
    // The trigger box spans x 4 to 6, so this puts the player at its centre; the two frames let
    // the entry take effect.
    void StepIn() { Player().GetTransform().SetPosition({5, 1, 0}); Frames(2); }
    void StepOut() { Player().GetTransform().SetPosition({-5, 1, 0}); Frames(2); }
    int Wood() { return Holder().GetLootCount(LootType::Wood); }
};

// At one unit a second, 4.5 s gives 4, and the 12.5 s reached next would give 12 but stops at the
// capacity of 10.
TEST_F(LootMinerTest, AWalkInMinerFillsToCapacityAndHandsItsStockOverOnEntering) {
    LoadLevel(MinerJson(false), PlayerJson("[-5, 1, 0]"));
    Seconds(4.5f);
    EXPECT_EQ(Miner().Stock(), 4);
    EXPECT_EQ(Text("Level"), "LVL 1");
    Seconds(8);
    EXPECT_EQ(Miner().Stock(), 10);
    EXPECT_TRUE(Miner().IsFull());
    Seconds(1);   // the display counts toward the stock
    EXPECT_EQ(Text("Count"), "10/10");
    EXPECT_TRUE(Shown("Full"));
    EXPECT_TRUE(Shown("Pile2"));

    StepIn();
    EXPECT_EQ(Wood(), 10);
    EXPECT_EQ(Miner().Stock(), 0);
    // The clock stood while it was full: emptying it does not refill it at once.
    Seconds(0.5f);
    EXPECT_EQ(Miner().Stock(), 0);
    EXPECT_FALSE(Shown("Full"));
    EXPECT_FALSE(Shown("Pile0"));
    // Staying inside collects nothing more; the next entry does.
    Seconds(3);
    EXPECT_EQ(Wood(), 10);
    StepOut();
    StepIn();
    // About 3.5 s have run since the stock was emptied, so 3 more units are due; the bound is open
    // because the frames of stepping add time.
    EXPECT_GE(Wood(), 13);
}

// The player holds 15 of at most 20, so 5 of the 10 in stock are taken and 5 stay.
TEST_F(LootMinerTest, APickupThePlayerCannotHoldTakesOnlyWhatFits) {
    LoadLevel(MinerJson(false), PlayerJson("[-5, 1, 0]"));
    Frames(1);
    Holder().AddLoot(LootType::Wood, 15, false, std::nullopt, std::nullopt, true, true);
    Seconds(10.5f);
    ASSERT_EQ(Miner().Stock(), 10);
    ASSERT_EQ(Wood(), 15);
    StepIn();
    EXPECT_EQ(Wood(), 20);
    EXPECT_EQ(Miner().Stock(), 5);
    // The five left were made by the clock; it has been wound back by their time only.
    Seconds(1);
    EXPECT_EQ(Miner().Stock(), 6);
}

// The player stays 10 m away throughout, so nothing here depends on entering the trigger. After
// 25.5 s 25 units are made: 20 fill the player and 5 remain.
TEST_F(LootMinerTest, AnAutoPickupMinerHandsEachUnitOverAsItIsMadeUntilThePlayerIsFull) {
    LoadLevel(MinerJson(true), PlayerJson("[-5, 1, 0]"));
    Seconds(5.5f);
    EXPECT_EQ(Wood(), 5);
    EXPECT_EQ(Miner().Stock(), 0);
    Seconds(20);
    EXPECT_EQ(Wood(), 20);
    EXPECT_EQ(Miner().Stock(), 5) << "at the player's capacity the stock grows";
}

// The saved level 7 falls back to the last index, 1, whose 120 per minute makes 24 in 12 s; with
// the saved 3 that is 27, under the capacity of 30. The clock is fixed at now, so the test's own
// running time cannot add units.
TEST_F(LootMinerTest, ASavedMinerComesBackWithItsLevelAndTheProductionOfTheTimeAway) {
    Record().m_lootMiners.emplace();
    Record().m_lootMiners->Add(LootMinerSaveData{"saw-1", 7, 3});   // a level the content no longer has
    const int64_t now = BinaryDate::UtcNowTicks();
    Record().m_timeLastSave = BinaryDate::FromUtcTicks(now - 10 * 1000 * 1000 * 12);   // 12 s ago
    Manager().SaveManager().SetUtcClock([now] { return now; });
    LoadLevel(MinerJson(false), PlayerJson("[-5, 1, 0]"));
    EXPECT_EQ(Miner().LevelIndex(), 1);
    EXPECT_EQ(Miner().Stock(), 3 + 24);
    EXPECT_EQ(Text("Level"), "LVL 2");
}

// The listener exists before the upgrades, so it would also catch a second event; the single line
// shows that the call at the last level raised none.
TEST_F(LootMinerTest, UpgradingPaysTheStockOutFirstAndRaisesItsEvent) {
    Upgrades upgrades;
    LoadLevel(MinerJson(false), PlayerJson("[-5, 1, 0]"));
    Seconds(3.5f);
    Miner().Upgrade(false);
    EXPECT_EQ(Wood(), 3);
    EXPECT_EQ(Miner().LevelIndex(), 1);
    EXPECT_EQ(Miner().CurrentLevel().m_capacity, 30);
    Frames(1);
    EXPECT_EQ(Text("Level"), "LVL 2");
    Miner().Upgrade(true);   // at the last level: nothing
    EXPECT_EQ(upgrades.lines, (std::vector<std::string>{"saw 0>1"}));
}

struct BadMinerCase {
    const char* name;
    const char* values;
    const char* error;
};

class LootMinerContent : public testing::EconomyTestWorld, public ::testing::WithParamInterface<BadMinerCase> {};

// values completes the LootMiner object, and error is a part of the message expected. The plain
// template has no MinionInput, which the last case relies on.
TEST_P(LootMinerContent, BrokenLevelsAreALoadErrorNamingTheMiner) {
    AddTemplate("minions/plain", R"({"object": {"name": "Plain", "tag": "Minion"}})");
    const std::string error = ContentErrorOf("bad", std::string(R"({"object": {"name": "StoneMine", "components": [
        {"type": "LootMiner", )") + GetParam().values + "}]}}");
    EXPECT_NE(error.find("object \"StoneMine\""), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Level positions count from 0, so m_upgradeLevels/1 is the second level, and an initial index of
// 1 is already outside a list of one. A single level with minions is enough to require a template.
INSTANTIATE_TEST_SUITE_P(LootMiner, LootMinerContent, ::testing::Values(
    BadMinerCase{"no_levels", R"("m_upgradeLevels": [])", "at least one level"},
    BadMinerCase{"capacity_below_zero", R"("m_upgradeLevels": [{"m_capacity": 5}, {"m_capacity": -1}])",
                 "m_upgradeLevels/1: object \"StoneMine\": m_capacity must not be below zero"},
    BadMinerCase{"initial_level_out_of_range", R"("m_upgradeLevels": [{"m_capacity": 5}], "m_initialLevelIndex": 1)",
                 "m_initialLevelIndex 1 is outside m_upgradeLevels (1 levels)"},
    BadMinerCase{"camp_without_minion_template", R"("m_upgradeLevels": [{"m_capacity": 5}, {"m_minionCount": 1}])",
                 "m_minionPrefab: object \"StoneMine\": a minion template for a camp"},
    BadMinerCase{"camp_minion_without_its_input",
                 R"("m_minionPrefab": "minions/plain", "m_upgradeLevels": [{"m_capacity": 5, "m_minionCount": 1}])",
                 "minion template minions/plain with a MinionInput on its root"}),
    [](const auto& i) { return std::string(i.param.name); });

struct PileCase {
    int stock, capacity, pile, shown;
};
class LootMinerPile : public ::testing::TestWithParam<PileCase> {};

TEST_P(LootMinerPile, AnyStockShowsSomeAndOnlyAFullMinerShowsAll) {
    EXPECT_EQ(LootMinerDisplay::PileShown(GetParam().stock, GetParam().capacity, GetParam().pile), GetParam().shown);
}

// Of 4 piles, a stock of 1 in 100 already shows one, and 99 shows only three. A capacity of 0
// shows none. With a single pile the first rule wins, so a half-full miner shows it.
INSTANTIATE_TEST_SUITE_P(LootMinerDisplay, LootMinerPile, ::testing::Values(
    PileCase{0, 100, 4, 0}, PileCase{1, 100, 4, 1}, PileCase{99, 100, 4, 3}, PileCase{100, 100, 4, 4},
    PileCase{5, 0, 4, 0}, PileCase{50, 100, 1, 1}));

}  // namespace
}  // namespace game
