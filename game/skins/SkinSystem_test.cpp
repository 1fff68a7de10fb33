/*
 * Exercises the skin system's rules through the shared fixture. Tests set coins or completed
 * levels directly on the in-memory store, call the system, then read the result from the system,
 * the store and the event log. Unlock and equip events are queued, so a test has to call Drain
 * before it looks at the log.
 */
#include "game/skins/SkinsTestWorld.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using SkinSystemTest = SkinsTestWorld;

// The fixture does not put King and Royal Scepter in the store, so finding them unlocked shows
// that Create granted them. The log listens from before Create, so its staying empty after Drain
// means no unlock event was queued.
TEST_F(SkinSystemTest, StartUpGrantsTheRoyalPairQuietly) {
    EXPECT_TRUE(m_system->HasUnlockedSkin(kKing));
    EXPECT_TRUE(m_system->HasUnlockedSkin(kRoyalScepter));
    Drain();
    EXPECT_TRUE(m_events.unlocks.empty());
    EXPECT_EQ(SkinSystem::Instance(), m_system);
}

TEST_F(SkinSystemTest, UnlockOfAnUnlockedOrUnknownSkinChangesNothing) {
    const int before = m_store.unlocked.Count();
    // The casts give the list a single element type, which the range-for needs to deduce it.
    // Besides two owned skins it tries an index on either side of the table's 0 to 9.
    for (int skin : {int(kWoodcutter), int(kKing), -1, 99}) m_system->UnlockSkin(skin, "test");
    Drain();
    EXPECT_EQ(m_store.unlocked.Count(), before);
    EXPECT_EQ(m_store.saves, 0);
    EXPECT_TRUE(m_events.unlocks.empty());

    m_system->UnlockSkin(kViking, "test");
    Drain();
    EXPECT_TRUE(m_system->HasUnlockedSkin(kViking));
    EXPECT_EQ(m_store.saves, 1);
    EXPECT_EQ(m_events.unlocks, (std::vector<std::string>{"9:test"}));
}

struct BuyCase {
    const char* name;
    int skin;
    int64_t coins;
    bool bought;
    int64_t coinsAfter;
};
class SkinBuy : public SkinsTestWorld, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(SkinBuy, PaysOnlyForALockedCoinSkinItCanAfford) {
    const BuyCase& c = GetParam();
    m_store.coins = c.coins;
    EXPECT_EQ(m_system->BuySkin(c.skin, "skin_selection_buy"), c.bought);
    Drain();
    EXPECT_EQ(m_store.coins, c.coinsAfter);
    // Woodcutter is the one case that ends up unlocked without being bought, because the fixture
    // starts with it.
    EXPECT_EQ(m_system->HasUnlockedSkin(c.skin), c.bought || c.skin == kWoodcutter);
    EXPECT_EQ(m_events.unlocks.size(), c.bought ? 1u : 0u);
    if (c.bought) {
        EXPECT_EQ(m_events.unlocks[0], std::to_string(c.skin) + ":skin_selection_buy");
    }
}

// Knight costs 100: 100 coins leave 0, while 99 are refused and stay. Viking has no coin route, so
// even 1000 coins do not buy it.
INSTANTIATE_TEST_SUITE_P(SkinSystem, SkinBuy, ::testing::Values(
    BuyCase{"exact_price", kKnight, 100, true, 0},
    BuyCase{"one_coin_short", kKnight, 99, false, 99},
    BuyCase{"not_for_coins", kViking, 1000, false, 1000},
    BuyCase{"already_unlocked", kWoodcutter, 1000, false, 1000},
    BuyCase{"outside_the_table", 42, 1000, false, 1000}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SkinSystemTest, EquipNeedsAnUnlockedSkinAndAnnouncesEvenTheWornOne) {
    EXPECT_FALSE(m_system->EquipSkin(kKnight));
    EXPECT_FALSE(m_system->EquipSkin(-1));
    EXPECT_TRUE(m_system->EquipSkin(kWoodcutter));   // already worn: no save, still an event
    EXPECT_EQ(m_store.saves, 0);
    EXPECT_TRUE(m_system->EquipSkin(kRoyalScepter));
    EXPECT_EQ(m_store.saves, 1);
    EXPECT_EQ(m_system->GetEquippedSkin(SkinCategory::Weapon), kRoyalScepter);
    EXPECT_EQ(m_system->GetEquippedSkin(SkinCategory::Character), kWoodcutter);
    Drain();
    EXPECT_EQ(m_events.equips, (std::vector<int>{kWoodcutter, kRoyalScepter}));
}

// Ranger needs 3 watches: the first two leave it locked, and the third call both unlocks and
// equips it.
TEST_F(SkinSystemTest, WatchSkinUnlocksAndEquipsOnTheLastRequiredWatch) {
    for (int watch = 1; watch <= 2; ++watch) {
        m_system->AddRVWatchCount(kRanger, "rv_skin_selection_watch_count");
        EXPECT_FALSE(m_system->HasUnlockedSkin(kRanger)) << "after watch " << watch;
    }
    m_system->AddRVWatchCount(kRanger, "rv_skin_selection_watch_count");
    EXPECT_EQ(m_store.watchCounts[kRanger], 3);
    EXPECT_TRUE(m_system->HasUnlockedSkin(kRanger));
    EXPECT_EQ(m_system->GetEquippedSkin(SkinCategory::Character), kRanger);
    // A skin that needs no watches unlocks on the first.
    m_system->AddRVWatchCount(kViking, "rv_skin_selection_watch_count");
    EXPECT_EQ(m_system->GetEquippedSkin(SkinCategory::Character), kViking);
}

// Of the locked characters, Ranger is left out for WatchRV, Farmer for SpecialPopup1, and Miner
// until 2 levels are completed. Knight stays in although coins can buy it too.
TEST_F(SkinSystemTest, RandomPoolLeavesOutWatchPopupAndLevelLockedSkins) {
    EXPECT_EQ(m_system->GetSkinsForRandomUnlock(SkinCategory::Character, 0), (std::vector<int>{kKnight, kViking}));
    EXPECT_FALSE(m_system->HasSkinsToUnlockRandom(SkinCategory::Character, 1));
    m_store.levelsCompleted = 2;
    EXPECT_EQ(m_system->GetSkinsForRandomUnlock(SkinCategory::Character, 0),
              (std::vector<int>{kKnight, kMiner, kViking}));
    EXPECT_EQ(m_system->GetSkinsForRandomUnlock(SkinCategory::Weapon, 0), (std::vector<int>{kHammer}));
}

// The group's unlocked count indexes the price list and stops at its last entry: from [10, 20, 30,
// 40], 2 unlocked gives 30, 3 gives 40 and 4 still gives 40. For weapons, 2 unlocked on [5, 15]
// gives 15, plus the sub-category's 1, so 16.
TEST_F(SkinSystemTest, RandomPriceClimbsWithEveryUnlockOfTheGroupAndHoldsAtTheEnd) {
    // Woodcutter and King are unlocked: two skins of the group.
    EXPECT_EQ(m_system->GetCurrentUnlockRandomCost(SkinCategory::Character, 0), 30);
    m_store.coins = 100;
    ASSERT_TRUE(m_system->BuySkin(kKnight, "skin_selection_buy"));
    EXPECT_EQ(m_system->GetCurrentUnlockRandomCost(SkinCategory::Character, 0), 40);
    m_system->UnlockSkin(kViking, "test");
    EXPECT_EQ(m_system->GetCurrentUnlockRandomCost(SkinCategory::Character, 0), 40);
    // Weapons add the sub-category's amount: Axe and Royal Scepter unlocked, the list has two steps.
    EXPECT_EQ(m_system->GetCurrentUnlockRandomCost(SkinCategory::Weapon, 0), 16);
    m_store.coins = 15;
    // Hammer is still in the weapon pool, so coins alone decide these two checks.
    EXPECT_FALSE(m_system->IsAbleToUnlockRandom(SkinCategory::Weapon, 0));
    m_store.coins = 16;
    EXPECT_TRUE(m_system->IsAbleToUnlockRandom(SkinCategory::Weapon, 0));
}

}  // namespace
}  // namespace game::testing
