/*
 * Runs RepairSaveData on records with missing, short, long or out-of-range contents and compares
 * what comes out. Each case carries its own edit, inputs and check, and one parameterized body
 * takes them through the same path: a default record is edited, repaired, then checked. The first
 * group deals with the shape of the lists and the level indices, the second with values outside
 * their range. Two plain tests follow: one repairs a record twice to show that the second pass
 * changes nothing in the compared lists, the other pins how a list's change counter wraps.
 */
#include "save/SaveDataRepair.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace game {
namespace {

// A missing list and an empty one both come back as an empty vector, so a check that must tell
// them apart has to test has_value() itself.
template <class T> std::vector<T> Items(const std::optional<List<T>>& list) {
    return list ? list->Items() : std::vector<T> {};
}

// A skin table of 6 skins whose first character skin is 1 and first weapon skin is 3; 10 rows of stats; 60
// player levels.
const SaveRepairInputs kRepairInputs {10, 6, {1, 3}, 10, 60};

struct RepairCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its group.
    const char* name;
    std::function<void(SaveData&)> stored;   // what the file held, starting from a new record
    SaveRepairInputs inputs;
    // Returns void because the ASSERT macros leave the enclosing function with a plain return; a
    // failed one ends this check only.
    std::function<void(const SaveData&)> check;
};

class Repair : public ::testing::TestWithParam<RepairCase> {};

// Both groups below run through this body. The edit is applied to a default record, so whatever a
// case does not set reaches the repair as a new record holds it.
TEST_P(Repair, GivesTheExpectedRecord) {
    SaveData data;
    GetParam().stored(data);
    RepairSaveData(data, GetParam().inputs);
    GetParam().check(data);
}

// The last argument names each run after its case, as in
// Save/Repair.GivesTheExpectedRecord/new_install, so one case can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Save, Repair, ::testing::Values(
    RepairCase {"new_install", [](SaveData&) {}, kRepairInputs,
                [](const SaveData& d) {
                    // The start gold (10 in kRepairInputs) goes to index 2 of a newly created
                    // list; the other three kinds start at 0.
                    EXPECT_EQ(Items(d.m_lootTypeCounts), (std::vector<int> {0, 0, 10, 0}));
                    // No skin was stored, so both categories are filled with their first skin, 1
                    // and 3, and each is unlocked as it is equipped.
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {1, 3}));
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {1, 3}));
                    // Four slots that exist but hold no buff, which is different from an empty
                    // list.
                    EXPECT_EQ(Items(d.m_buffs), (std::vector<std::optional<BuffData>>(4)));
                    EXPECT_EQ(Items(d.m_statLevels), (std::vector<int>(5, 0)));
                    // One count for each of the 6 skins in the table.
                    EXPECT_EQ(Items(d.m_rvWatchCounts), (std::vector<int>(6, 0)));
                    for (const auto* list : {&d.m_lootTypeStack, &d.m_lootTypesVisible}) {
                        // Must come before the count: a missing list would otherwise be
                        // dereferenced on the next line.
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
                    // Only the first position is filled. The missing second one is the weapon
                    // category, whose first skin is 3.
                    d.m_equippedSkins = List<int> {4};
                    d.m_unlockSkinIndices = List<int> {4, 3};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {4, 3}));
                    // Filling a category appends its skin without looking for it in the list, so
                    // {4, 3} becomes {4, 3, 3}. Code that reads the unlocked list has to cope with
                    // duplicates.
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {4, 3, 3}));   // added again
                }},
    RepairCase {"category_without_skins_equips_none", [](SaveData&) {}, SaveRepairInputs {10, 2, {0, -1}, 10},
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {0, -1})); }},
    RepairCase {"skin_table_grew_by_two", [](SaveData& d) { d.m_rvWatchCounts = List<int> {1, 2, 3, 4}; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_rvWatchCounts), (std::vector<int> {1, 2, 3, 4, 0, 0})); }},
    RepairCase {"longer_lists_are_kept",
                [](SaveData& d) {
                    d.m_lootTypeCounts = List<int> {1, 2, 3, 4, 5, 6};
                    // The fifth entry lies past the 4 slots the repair guarantees, and its values
                    // are finite, so neither the padding nor the range rule touches it.
                    d.m_buffs = List<std::optional<BuffData>> {BuffData {1, 2}, std::nullopt, std::nullopt,
                                                               std::nullopt, BuffData {3, 4}};
                    // All three are inside the table of 6, and both categories have an entry, so
                    // nothing is replaced or filled.
                    d.m_equippedSkins = List<int> {2, 5, 0};
                    d.m_rvWatchCounts = List<int> {7, 7, 7, 7, 7, 7, 7, 7};
                    d.m_statLevels = List<int> {1, 1, 1, 1, 1, 1, 1};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(d.m_lootTypeCounts->Count(), 6);
                    EXPECT_EQ(d.m_buffs->Count(), 5);
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {2, 5, 0}));
                    // Skins 2, 5 and 0 are equipped yet not unlocked here: only filling a missing
                    // category adds to this list, which is otherwise created empty.
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {}));
                    EXPECT_EQ(d.m_rvWatchCounts->Count(), 8);
                    EXPECT_EQ(Items(d.m_statLevels), (std::vector<int>(7, 1)));
                }},
    RepairCase {"level_indices_discarded_others_kept",
                [](SaveData& d) {
                    // Set to non-zero values so that the reset to 0 shows; the dungeon index and
                    // player level below are in range and must survive it.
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

// Values a damaged or hand-edited file may hold that would break a system using them: each comes out in range.
INSTANTIATE_TEST_SUITE_P(SaveRanges, Repair, ::testing::Values(
    RepairCase {"negative_loot_counts_are_none",
                [](SaveData& d) { d.m_lootTypeCounts = List<int> {-1, INT_MIN, 7, INT_MAX}; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(Items(d.m_lootTypeCounts), (std::vector<int> {0, 0, 7, INT_MAX})); }},
    RepairCase {"unknown_loot_kinds_leave_the_stack_and_the_visible_list",
                [](SaveData& d) {
                    // The loot kinds are 0 to 3, so 4 is the first value past the end and -1 the
                    // last before the start.
                    d.m_lootTypeStack = List<int> {0, 4, -1, 3, INT_MAX, 1};
                    d.m_lootTypesVisible = List<int> {2, 9};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    // The kinds that stay keep their order: dropping 4, -1 and INT_MAX leaves 0,
                    // 3, 1.
                    EXPECT_EQ(Items(d.m_lootTypeStack), (std::vector<int> {0, 3, 1}));
                    EXPECT_EQ(Items(d.m_lootTypesVisible), (std::vector<int> {2}));
                }},
    RepairCase {"player_level_and_experience",
                [](SaveData& d) {
                    d.m_playerLevel = 99;
                    d.m_playerExp = -5;
                },
                kRepairInputs,
                [](const SaveData& d) {
                    // With 60 player levels the highest index is 59, so 99 is pulled down to it
                    // rather than reset.
                    EXPECT_EQ(d.m_playerLevel, 59);
                    EXPECT_EQ(d.m_playerExp, 0);
                }},
    RepairCase {"negative_player_level", [](SaveData& d) { d.m_playerLevel = INT_MIN; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(d.m_playerLevel, 0); }},
    RepairCase {"counters_leave_room_to_count_on",
                [](SaveData& d) {
                    // Capping at kMaxSavedCounter leaves more than a billion further increments
                    // before an int overflows. Loot counts have only the lower bound, so INT_MAX
                    // stays as it is in the first case of this group.
                    d.m_numCompletedLevels = INT_MAX;
                    d.m_dungeonLevelCount = INT_MAX;
                    d.m_dungeonLevelIndex = -3;
                    d.m_gameplayStartCount = -1;
                    // Three counts for six skins: this list goes through both the padding and the
                    // range rule.
                    d.m_rvWatchCounts = List<int> {INT_MAX, -2, 1};
                    // The upgrade level is -1 and the produce INT_MAX, so a single entry tests
                    // both ends.
                    d.m_lootMiners = List<std::optional<LootMinerSaveData>> {LootMinerSaveData {"m", -1, INT_MAX}};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(d.m_numCompletedLevels, kMaxSavedCounter);
                    EXPECT_EQ(d.m_dungeonLevelCount, kMaxSavedCounter);
                    EXPECT_EQ(d.m_dungeonLevelIndex, 0);
                    EXPECT_EQ(d.m_gameplayStartCount, 0);
                    EXPECT_EQ(Items(d.m_rvWatchCounts), (std::vector<int> {kMaxSavedCounter, 0, 1, 0, 0, 0}));
                    // The level rises to 0 and the produce falls to the cap, while the id is left
                    // alone.
                    EXPECT_EQ(*(*d.m_lootMiners)[0], (LootMinerSaveData {"m", 0, kMaxSavedCounter}));
                }},
    RepairCase {"negative_upgrade_levels_and_progress",
                [](SaveData& d) {
                    // Holds a negative count on either side of a good one, a negative level, and
                    // an empty entry that the repair must step over.
                    d.m_constructions = List<std::optional<ConstructionSaveData>> {
                        ConstructionSaveData {"c", List<int> {-7, 3, INT_MIN}, INT_MIN}, std::nullopt};
                    d.m_buildings = List<std::optional<BuildingSaveData>> {BuildingSaveData {"b", -2}};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    EXPECT_EQ(Items((*d.m_constructions)[0]->progressCounts), (std::vector<int> {0, 3, 0}));
                    EXPECT_EQ((*d.m_constructions)[0]->upgradeLevel, 0);
                    // An empty entry stays in its place, so the entries after it would keep their
                    // positions.
                    EXPECT_EQ((*d.m_constructions)[1], std::nullopt);
                    EXPECT_EQ((*d.m_buildings)[0]->upgradeLevel, 0);
                }},
    RepairCase {"skins_outside_the_table",
                [](SaveData& d) {
                    // In a table of 6 the valid indices are 0 to 5: 6 is just past the end, and 5
                    // must stay.
                    d.m_unlockSkinIndices = List<int> {1, 3, 6, -1, 5};
                    // Both positions are present, so the fill for missing categories does not
                    // apply; it is the range rule that replaces 40 and -1.
                    d.m_equippedSkins = List<int> {40, -1};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    // The replacements 1 and 3 are not appended a second time, unlike the skin of
                    // a missing category.
                    EXPECT_EQ(Items(d.m_unlockSkinIndices), (std::vector<int> {1, 3, 5}));
                    EXPECT_EQ(Items(d.m_equippedSkins), (std::vector<int> {1, 3}));
                }},
    RepairCase {"floats_that_are_not_numbers",
                [](SaveData& d) {
                    d.m_totalPlayTime = NAN;
                    // The first has a bad value, the second a bad time; either one is enough to
                    // remove a buff.
                    d.m_buffs = List<std::optional<BuffData>> {BuffData {NAN, 3}, BuffData {0.5f, INFINITY},
                                                               BuffData {0.5f, 3}, std::nullopt};
                },
                kRepairInputs,
                [](const SaveData& d) {
                    // A NaN left in place would fail here too, since it compares unequal to
                    // everything, itself included.
                    EXPECT_EQ(d.m_totalPlayTime, 0.f);
                    // A removed buff leaves its slot empty instead of shortening the list, so the
                    // good buff remains in the third slot.
                    EXPECT_EQ(Items(d.m_buffs), (std::vector<std::optional<BuffData>> {
                                                    std::nullopt, std::nullopt, BuffData {0.5f, 3}, std::nullopt}));
                }},
    RepairCase {"negative_and_infinite_play_time",
                [](SaveData& d) { d.m_totalPlayTime = -INFINITY; }, kRepairInputs,
                [](const SaveData& d) { EXPECT_EQ(d.m_totalPlayTime, 0.f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The range rules leave a record that is already in range exactly as it was, list counters included, so saving it
// again writes the same lists.
TEST(SaveRanges, ARecordInRangeIsUntouched) {
    SaveData data;
    // Creates and pads the lists first, so the second repair below finds nothing missing.
    RepairSaveData(data, kRepairInputs);
    data.m_lootTypeStack = List<int> {0, 1, 2};
    // The items are the ones the first repair gave; the change counter is at INT_MAX, so a
    // needless rewrite that ended with the same items would still show.
    data.m_unlockSkinIndices = List<int>::FromStored({1, 3}, 8, INT_MAX);
    data.m_constructions = List<std::optional<ConstructionSaveData>> {ConstructionSaveData {"c", List<int> {4}, 1}};
    // Must be taken after the edits and before the second repair, as it is what the result is
    // measured against.
    const SaveData before = data;
    RepairSaveData(data, kRepairInputs);
    EXPECT_EQ(data.m_lootTypeCounts, before.m_lootTypeCounts);
    EXPECT_EQ(data.m_lootTypeStack, before.m_lootTypeStack);
    EXPECT_EQ(data.m_lootTypesVisible, before.m_lootTypesVisible);
    EXPECT_EQ(data.m_unlockSkinIndices, before.m_unlockSkinIndices);
    EXPECT_EQ(data.m_equippedSkins, before.m_equippedSkins);
    EXPECT_EQ(data.m_rvWatchCounts, before.m_rvWatchCounts);
    EXPECT_EQ(data.m_buffs, before.m_buffs);
    EXPECT_EQ(data.m_constructions, before.m_constructions);
}

// The change counter is the file's: a stored INT_MAX wraps on the next change, as its writer's does.
TEST(SaveRanges, AListChangeCounterAtItsLargestWraps) {
    // Incrementing a plain int at INT_MAX is undefined in C++, so the wrap to INT_MIN has to be
    // made explicitly by the list.
    List<int> list = List<int>::FromStored({1}, 4, INT_MAX);
    list.Add(2);
    EXPECT_EQ(list.Version(), INT_MIN);
}

}  // namespace
}  // namespace game
