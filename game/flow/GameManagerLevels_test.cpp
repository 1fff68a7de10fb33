#include "game/flow/GameManager.h"

#include "game/flow/FlowTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {
namespace {

struct LevelListCase {
    const char* name;
    int levels;           // main levels the game object names, against the tuning's three worlds
    const char* error;    // part of the load error; "" when the content loads
};

class GameLevelList : public FlowTestWorld, public ::testing::WithParamInterface<LevelListCase> {};

// The game object loads only if it names exactly one main level per world of its tuning: with one level too few
// the last world would load the first world's level, with one too many a level could never be unlocked.
TEST_P(GameLevelList, NamesOneMainLevelPerWorld) {
    AddGameContent(3, 1);
    std::string levels;
    for (int i = 0; i < GetParam().levels; ++i) {
        levels += (i ? ", " : "") + std::string("\"levels/main_") + std::to_string(i % 3) + "\"";
    }
    const std::string error = ContentErrorOf("game_under_test", R"({"object": {"name": "Game", "components": [
        {"type": "GameManager", "m_data": "tuning", "m_mainWorldLevels": [)" + levels + "]}]}}");
    if (*GetParam().error == '\0') {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(error.rfind("game_under_test.json: /object/components/0/m_mainWorldLevels: ", 0), 0u) << error;
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameManager, GameLevelList,
    ::testing::Values(
        LevelListCase{"one_per_world", 3, ""},
        LevelListCase{"one_too_few", 2, "expected one level per world of tuning's m_mainLevelDataArray (3), found 2"},
        LevelListCase{"one_too_many", 4, "expected one level per world of tuning's m_mainLevelDataArray (3), found 4"},
        LevelListCase{"no_levels_named", 0, ""}),   // a game object that only carries the tuning, as tests use
    [](const auto& info) { return std::string(info.param.name); });

struct LevelUuidCase {
    const char* name;
    const char* children;   // of the level's root
    const char* error;      // part of the load error; "" when the content loads
};

class LevelUuids : public FlowTestWorld, public ::testing::WithParamInterface<LevelUuidCase> {};

// Constructions, buildings and loot miners keep their saved state under their UUID: two in one level with the same
// one would share an entry and overwrite each other's progress, so the game refuses to load such a level.
TEST_P(LevelUuids, AreTheirOwnWithinALevel) {
    AddGameContent(1, 1);
    AddContent("levels/uuids", std::string(R"({"object": {"name": "Level_Uuids", "children": [)") +
                                   GetParam().children + "]}}");
    const std::string error = ContentErrorOf("game_under_test", R"({"object": {"name": "Game", "components": [
        {"type": "GameManager", "m_data": "tuning", "m_mainWorldLevels": ["levels/main_0"],
         "m_dungeonLevels": ["levels/main_0", "levels/uuids"]}]}})");
    if (*GetParam().error == '\0') {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(error.rfind("game_under_test.json: /object/components/0/m_dungeonLevels/1: ", 0), 0u) << error;
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

const LevelUuidCase kLevelUuidCases[] = {
    {"all_different", R"({"name": "A", "components": [{"type": "UUID", "m_UUID": "a"}]},
        {"name": "B", "components": [{"type": "UUID", "m_UUID": "b"}]})", ""},
    {"same_in_two_places", R"({"name": "Hall", "components": [{"type": "UUID", "m_UUID": "hall"}]},
        {"name": "Yard", "children": [{"name": "Shed", "components": [{"type": "UUID", "m_UUID": "hall"}]}]})",
     "levels/uuids: UUID \"hall\" is held by both \"Hall\" and \"Yard/Shed\""},
};

INSTANTIATE_TEST_SUITE_P(GameManager, LevelUuids, ::testing::ValuesIn(kLevelUuidCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
