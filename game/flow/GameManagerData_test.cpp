/*
 * Tests the tuning asset's load-time checks and its lookups. One valid set of values serves as the
 * base: the parameterised suite changes a single spot per case and compares the load error, while
 * the lookup test loads the base unchanged and queries it. The chest room rule is also tested
 * directly on the struct, without loading content.
 */
#include "game/flow/GameManagerData.h"

#include "game/flow/FlowTestWorld.h"

#include <nlohmann/json.hpp>

namespace game::testing {
namespace {

using Json = nlohmann::json;

// The tables are sized to fit each other: three player levels need two experience entries, two
// rows of stats need two costs, and the loot and buff tables have four entries each. The two
// Sickle tools differ in lootSpawnCount, which lets the lookup test tell the first from the
// second.
Json ValidValues() {
    return Json::parse(R"({
        "m_playerLevelCount": 3, "m_playerNeededExpPerLevel": [10, 20],
        "m_playerStatsByLevel": [{"movementSpeed": 1.0, "maxHealth": 100}, {"movementSpeed": 1.2, "maxHealth": 140}],
        "m_playerUpgradeCostByLevel": [0, 50],
        "m_mainLevelDataArray": [{"mainBuildingUUID": "hall"}],
        "m_lootPrefabsByType": ["loot", "loot", "loot", "loot"],
        "m_lootIconsByType": ["ui/circle", "ui/circle", "ui/circle", "ui/circle"],
        "m_buffChances": [0.1, 0.1, 0.0, 1.0], "m_buffNames": ["a", "b", "c", "d"],
        "m_petPrefabs": ["pet_dog", "pet_cat"],
        "m_chestRooms": [{"playerLevel": 2, "chestRewards": [
            {"rewardType": "Loot", "lootType": "Gold", "lootCount": 5}, {"rewardType": "Skin", "skinName": "Axe"},
            {"rewardType": "Loot", "lootType": "Wood", "lootCount": 9}]}],
        "m_farmToolParams": [{"name": "Sickle", "toolType": "Sickle", "param": {"lootSpawnCount": 3}},
                             {"name": "Sickle too", "toolType": "Sickle", "param": {"lootSpawnCount": 9}}]})");
}

class TuningData : public FlowTestWorld {
protected:
    // Adds the templates that the tuning values refer to by name. pet_kitten shares its id with
    // pet_cat and is left out of the valid values; only the pet_id_twice case brings it in.
    void SetUp() override {
        FlowTestWorld::SetUp();
        AddContent("loot", R"({"object": {"name": "Loot"}})");
        AddContent("pet_dog", R"({"object": {"name": "Dog", "components": [{"type": "PetId", "m_id": "dog"}]}})");
        AddContent("pet_cat", R"({"object": {"name": "Cat", "components": [{"type": "PetId", "m_id": "cat"}]}})");
        AddContent("pet_kitten", R"({"object": {"name": "Kitten", "components": [{"type": "PetId", "m_id": "cat"}]}})");
    }
    // Wraps the values as the asset "tuning" and returns the load error, which is empty on
    // success. After a success the asset can be found under that name.
    std::string ErrorOf(const Json& values) {
        return ContentErrorOf("tuning", Json{{"data", "GameManagerData"}, {"values", values}}.dump());
    }

public:
    // Carries just the string m_id that PetIdOf looks for by field name.
    class PetId final : public engine::Component {
    public:
        static void Describe(engine::Fields<PetId>& f) { f("m_id", &PetId::m_id); }
        std::string m_id;
    };
    // The constructor runs before SetUp, so the component type is registered by the time templates
    // that name it are added.
    TuningData() { Content().Components().Register<PetId>("PetId"); }
};

// One change to the valid values and the two pieces of text the error must contain. A case that
// leaves out what only asks for the word "expected".
struct BrokenCase {
    const char* name;
    const char* pointer;   // JSON pointer into the values to change
    const char* value;     // the new value, as JSON
    const char* path;      // the path the error names
    const char* what = "expected";   // and what it says
};

class BrokenTuning : public TuningData, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTuning, IsRefusedWithTheFieldAndWhatWasExpected) {
    Json values = ValidValues();
    // Writing through a JSON pointer replaces an existing value, adds a missing key, or appends
    // when the index equals the array's length. So /m_lootIconsByType/4 turns four icons into
    // five, and /m_petPrefabs/2 adds a third pet.
    values[Json::json_pointer(GetParam().pointer)] = Json::parse(GetParam().value);
    const std::string error = ErrorOf(values);
    // Both checks look for a substring, so a path that names a whole table would also match an
    // error on one of its entries.
    EXPECT_NE(error.find(std::string("tuning.json: /values/") + GetParam().path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().what), std::string::npos) << error;
}

// The limits come from the valid values: chest room level 4 is wrong because there are three
// player levels, and a single cost is wrong because there are two rows of stats. The unknown
// template, wrong type and unknown field cases expect errors that Link itself does not raise. The
// lambda at the end turns each name into a test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flow, BrokenTuning, ::testing::Values(
    BrokenCase{"no_levels", "/m_playerLevelCount", "0", "m_playerLevelCount"},
    BrokenCase{"too_few_needs", "/m_playerNeededExpPerLevel", "[10]", "m_playerNeededExpPerLevel"},
    BrokenCase{"zero_need", "/m_playerNeededExpPerLevel/1", "0", "m_playerNeededExpPerLevel/1"},
    BrokenCase{"no_stats", "/m_playerStatsByLevel", "[]", "m_playerStatsByLevel"},
    BrokenCase{"costs_not_per_row", "/m_playerUpgradeCostByLevel", "[0]", "m_playerUpgradeCostByLevel"},
    BrokenCase{"negative_cost", "/m_playerUpgradeCostByLevel/1", "-50", "m_playerUpgradeCostByLevel/1", "gold cost"},
    BrokenCase{"no_worlds", "/m_mainLevelDataArray", "[]", "m_mainLevelDataArray"},
    BrokenCase{"three_loot_templates", "/m_lootPrefabsByType", R"(["loot", "loot", "loot"])", "m_lootPrefabsByType"},
    BrokenCase{"missing_loot_template", "/m_lootPrefabsByType/2", "null", "m_lootPrefabsByType/2"},
    BrokenCase{"unknown_loot_template", "/m_lootPrefabsByType/2", R"("nope")", "m_lootPrefabsByType/2", "unknown template"},
    BrokenCase{"five_loot_icons", "/m_lootIconsByType/4", R"("ui/circle")", "m_lootIconsByType"},
    BrokenCase{"chance_above_one", "/m_buffChances/3", "1.5", "m_buffChances/3"},
    BrokenCase{"three_buff_names", "/m_buffNames", R"(["a", "b", "c"])", "m_buffNames"},
    BrokenCase{"haptic_kind", "/m_vibrationHit", "10", "m_vibrationHit"},
    BrokenCase{"no_auto_save", "/m_autoSaveTimeInterval", "0", "m_autoSaveTimeInterval"},
    BrokenCase{"chest_room_level", "/m_chestRooms/0/playerLevel", "4", "m_chestRooms/0/playerLevel"},
    BrokenCase{"chest_room_of_two", "/m_chestRooms/0/chestRewards",
               R"([{"rewardType": "Loot", "lootType": "Gold", "lootCount": 5}, {"rewardType": "Skin", "skinName": "Axe"}])",
               "m_chestRooms/0/chestRewards", "three rewards"},
    BrokenCase{"chest_reward_unset", "/m_chestRooms/0/chestRewards/1/rewardType", R"("None")",
               "m_chestRooms/0/chestRewards", "three rewards"},
    BrokenCase{"pet_id_twice", "/m_petPrefabs/2", R"("pet_kitten")", "m_petPrefabs/2",
               "object \"Kitten\": pet id \"cat\" is used by \"Cat\" too"},
    BrokenCase{"pet_without_id", "/m_petPrefabs/1", R"("loot")", "m_petPrefabs/1", "pet id (m_id)"},
    BrokenCase{"wrong_type", "/m_minLoadingTime", R"("soon")", "m_minLoadingTime"},
    BrokenCase{"unknown_field", "/m_loadingTime", "1", "m_loadingTime", "unknown field"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(TuningData, LookupsFindTheFirstMatchOrNone) {
    // Also shows that the base values load without an error, which the broken cases rely on:
    // otherwise their errors could come from something other than the change.
    ASSERT_EQ(ErrorOf(ValidValues()), "");
    const auto data = Content().Find<GameManagerData>("tuning");
    ASSERT_TRUE(data);

    EXPECT_EQ(data->GetStatValue(StatType::MovementSpeed, 0), std::optional<float>(1.0f));
    EXPECT_EQ(data->GetStatValue(StatType::MaxHealth, 1), std::optional<float>(140.f));
    EXPECT_EQ(data->GetStatValue(StatType::MaxHealth, 2), std::nullopt) << "past the rows";
    EXPECT_EQ(data->GetStatValue(StatType::None, 0), std::nullopt);
    EXPECT_TRUE(data->IsLevelInRange(1));
    EXPECT_FALSE(data->IsLevelInRange(2));
    EXPECT_TRUE(data->IsLevelUpgradable(0));
    // Level 1 is the last of the two rows, so it is in range but cannot be raised.
    EXPECT_FALSE(data->IsLevelUpgradable(1));

    ASSERT_NE(data->GetFarmParamByToolType(FarmToolType::Sickle), nullptr);
    // 3 belongs to the first Sickle entry; 9 would mean the later one had won.
    EXPECT_EQ(data->GetFarmParamByToolType(FarmToolType::Sickle)->lootSpawnCount, 3);
    // Emptied so that the error lines found below can only come from the lookups that follow.
    m_log.Clear();
    EXPECT_EQ(data->GetFarmToolByType(FarmToolType::Seed), nullptr);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "failed to get farm tool by type: Seed"));
    EXPECT_EQ(data->GetFarmParamByToolType(FarmToolType::WaterCan), nullptr);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "failed to get farm param for tool type: WaterCan"));

    ASSERT_NE(data->GetPetPrefab("cat"), nullptr);
    EXPECT_EQ(data->GetPetPrefab("cat")->Nodes().front().name, "Cat");
    EXPECT_EQ(data->GetPetPrefab("cow"), nullptr);
}

struct ChestCase {
    const char* name;
    std::vector<RewardType> rewards;
    bool valid;
};

class ChestRooms : public ::testing::TestWithParam<ChestCase> {};

TEST_P(ChestRooms, AreValidWithExactlyThreeSetRewards) {
    ChestRoomData room;
    // Every reward gets the same loot kind, count and empty skin name, even those of type Skin,
    // because IsValid looks at the type alone.
    for (RewardType type : GetParam().rewards) room.chestRewards.push_back(Reward{type, LootType::Gold, 5, ""});
    EXPECT_EQ(room.IsValid(), GetParam().valid);
}

// Two and four rewards test the count from both sides, and one_unset has the right count but a
// None among the three.
INSTANTIATE_TEST_SUITE_P(Flow, ChestRooms, ::testing::Values(
    ChestCase{"three", {RewardType::Loot, RewardType::Skin, RewardType::Loot}, true},
    ChestCase{"two", {RewardType::Loot, RewardType::Loot}, false},
    ChestCase{"four", {RewardType::Loot, RewardType::Loot, RewardType::Loot, RewardType::Loot}, false},
    ChestCase{"one_unset", {RewardType::Loot, RewardType::None, RewardType::Loot}, false},
    ChestCase{"none", {}, false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game::testing
