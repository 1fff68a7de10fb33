#include "save/SaveDataRepair.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

template <class T> std::vector<T> Items(const std::optional<List<T>>& list) {
    return list ? list->Items() : std::vector<T> {};
}

// A skin table of 6 skins whose first character skin is 1 and first weapon skin is 3; 10 rows of stats.
const SaveRepairInputs kRepairInputs {10, 6, {1, 3}, 10};

struct RepairCase {
    const char* name;
    std::function<void(SaveData&)> stored;   // what the file held, starting from a new record
    SaveRepairInputs inputs;
    std::function<void(const SaveData&)> check;
};

class Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Repair, GivesTheExpectedRecord) {
    SaveData data;
    GetParam().stored(data);
    RepairSaveData(data, GetParam().inputs);
    GetParam().check(data);
}

INSTANTIATE_TEST_SUITE_P(Save, Repair, ::testing::Values(
    RepairCase {"new_install", [](SaveData&) {}, kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(Items(d.m_lootTypeCounts), (std::vector<int> {0, 0, 10, 0}));
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {1, 3}));
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {1, 3}));
                    EXPECT_EQ(Items(d.m_buffs), (std::vector<std::optional<BuffData>>(4)));
                    EXPECT_EQ(Items(d.m_statLevels), (std::vector<int>(5, 0)));
                    EXPECT_EQ(Items(d.m_rvWatchCounts), (std::vector<int>(6, 0)));
                    for (const auto* list : {&d.m_lootTypeStack, &d.m_lootTypesVisible}) {
                        ASSERT_TRUE(list->has_value());
                        EXPECT_EQ((*list)->Count(), 0);
                    }
                    ASSERT_TRUE(d.m_constructions && d.m_lootMiners && d.m_buildings && d.m_pets && d.m_skinPopupsSeen);
                    EXPECT_EQ(d.m_constructions->Count() + d.m_lootMiners->Count() + d.m_buildings->Count() +
                                  d.m_pets->Count() + d.m_skinPopupsSeen->Count(), 0);
                }},
    RepairCase {"start_gold_is_an_input", [](SaveData&) {}, SaveRepairInputs {250, 1, {0, 0}, 1},
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_lootTypeCounts), (std::vector<int> {0, 0, 250, 0})); }},
    RepairCase {"short_loot_counts_padded_without_gold",
                [](SaveData& d) { d.m_lootTypeCounts = List<int> {5, 7}; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_lootTypeCounts), (std::vector<int> {5, 7, 0, 0})); }},
    RepairCase {"empty_loot_counts_get_no_gold", [](SaveData& d) { d.m_lootTypeCounts.emplace(); }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_lootTypeCounts), (std::vector<int> {0, 0, 0, 0})); }},
    RepairCase {"stat_levels_clamped", [](SaveData& d) { d.m_statLevels = List<int> {99, -4, 3}; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_statLevels), (std::vector<int> {9, 0, 3, 0, 0})); }},
    RepairCase {"one_equipped_skin_gets_the_first_weapon_skin",
                [](SaveData& d) {
                    d.m_equippedSkins = List<int> {4};
                    d.m_unlockSkinIndices = List<int> {4, 3};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {4, 3}));
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {4, 3, 3}));   // added again
                }},
    RepairCase {"category_without_skins_equips_none", [](SaveData&) {}, SaveRepairInputs {10, 2, {0, -1}, 10},
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {0, -1})); }},
    RepairCase {"skin_table_grew_by_two", [](SaveData& d) { d.m_rvWatchCounts = List<int> {1, 2, 3, 4}; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_rvWatchCounts), (std::vector<int> {1, 2, 3, 4, 0, 0})); }},
    RepairCase {"longer_lists_are_kept",
                [](SaveData& d) {
                    d.m_lootTypeCounts = List<int> {1, 2, 3, 4, 5, 6};
                    d.m_buffs = List<std::optional<BuffData>> {BuffData {1, 2}, std::nullopt, std::nullopt,
                                                               std::nullopt, BuffData {3, 4}};
                    d.m_equippedSkins = List<int> {2, 5, 0};
                    d.m_rvWatchCounts = List<int> {7, 7, 7, 7, 7, 7, 7, 7};
                    d.m_statLevels = List<int> {1, 1, 1, 1, 1, 1, 1};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(d.m_lootTypeCounts->Count(), 6);
                    EXPECT_EQ(d.m_buffs->Count(), 5);
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {2, 5, 0}));
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {}));
                    EXPECT_EQ(d.m_rvWatchCounts->Count(), 8);
                    EXPECT_EQ(Items(d.m_statLevels), (std::vector<int>(7, 1)));
                }},
    RepairCase {"level_indices_discarded_others_kept",
                [](SaveData& d) {
                    d.m_levelIndex = 7;
                    d.m_lastPeacefulLevelIndex = 4;
                    d.m_dungeonLevelIndex = 3;
                    d.m_playerLevel = 55;
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(d.m_levelIndex, 0);
                    EXPECT_EQ(d.m_lastPeacefulLevelIndex, 0);
                    EXPECT_EQ(d.m_dungeonLevelIndex, 3);
                    EXPECT_EQ(d.m_playerLevel, 55);   // used as stored
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
