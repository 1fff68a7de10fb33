/*
 * Loads small levels, some valid and some with bad economy data, and checks the error text that
 * comes back. Each case supplies the component JSON for one object; the test wraps it in a level,
 * loads it and looks for the expected fragment in the error. The cases cover Resource, LootHolder
 * and ConstructionTrigger.
 */
#include "game/economy/EconomyContent.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/testing/TestWorld.h"
#include "save/manager/SaveManagerContent.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct ContentCase {
    const char* name;
    const char* components;   // the components of an object named "Thing"
    // The fragment may include the JSON path to the bad entry, so a case can pin down which array
    // element was refused.
    const char* expected;     // "" when the object is fine, else part of the error
};

class EconomyContentCheck : public engine::TestWorld, public ::testing::WithParamInterface<ContentCase> {
protected:
    // The types must be registered before a test body loads its JSON, or the "type" names in it
    // would be unknown.
    EconomyContentCheck() {
        engine::RegisterPhysicsComponents(Content().Components());
        RegisterSaveManagerContent(Content());
        RegisterEconomyContent(Content());
    }
};

TEST_P(EconomyContentCheck, RefusesDesignerDataThatCannotWorkNamingTheObject) {
    // The case's text is spliced between the brackets of the "components" array, so it must be a
    // bare component object, or several separated by commas, without brackets of its own.
    const std::string json = std::string(R"({"object": {"name": "Level", "children": [{"name": "Thing", "components": [)") +
                             GetParam().components + R"(], "children": [{"name": "Start"}, {"name": "State0"}]}]}})";
    const std::string error = ContentErrorOf("levels/broken", json);
    // A valid case must give exactly no error. It has to return here, since an empty error would
    // fail the searches below.
    if (std::string(GetParam().expected).empty()) {
        EXPECT_EQ(error, "");
        return;
    }
    // The error must name the asset and the object as well as the problem, so a designer can find
    // the bad entry.
    EXPECT_NE(error.find("levels/broken"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Thing\""), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Array positions in the expected paths count from 0: in requirement_of_zero the second entry is
// wrong, hence /m_lootRequirements/1. The lambda at the end turns each case's name into the test's
// suffix, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Economy, EconomyContentCheck, ::testing::Values(
    ContentCase{"resource_of_each_real_kind", R"({"type": "Resource", "m_lootType": "GoldBar"})", ""},
    ContentCase{"resource_without_a_kind", R"({"type": "Resource", "m_lootType": "Invalid"})",
                "a resource needs a real loot kind (Wood, Stone, Gold or GoldBar), not Invalid"},
    ContentCase{"resource_of_the_count", R"({"type": "Resource", "m_lootType": "Count"})", "not Count"},
    ContentCase{"resource_spawning_a_negative_count", R"({"type": "Resource", "m_lootSpawnCount": -1})",
                "m_lootSpawnCount must not be negative"},
    ContentCase{"holder_with_a_negative_capacity", R"({"type": "LootHolder", "m_maxLootCount": -3})",
                "m_maxLootCount (the stack capacity) must not be negative"},
    ContentCase{"holder_with_no_stack_height", R"({"type": "LootHolder", "m_maxStackHeight": 0})",
                "m_maxStackHeight must be above 0"},
    ContentCase{"construction_without_requirements", R"({"type": "ConstructionTrigger"})",
                "a construction needs loot requirements"},
    ContentCase{"requirement_of_no_kind",
                R"({"type": "ConstructionTrigger", "m_lootRequirements": [{"type": "Invalid", "count": 5}]})",
                "/m_lootRequirements/0: object \"Thing\": a loot requirement needs a real loot kind"},
    ContentCase{"requirement_of_zero",
                R"({"type": "ConstructionTrigger", "m_lootRequirements": [{"type": "Wood", "count": 5},
                    {"type": "Stone", "count": 0}]})",
                "/m_lootRequirements/1: object \"Thing\": a loot requirement needs a count above 0"},
    ContentCase{"requirement_paid_beyond_its_count",
                R"({"type": "ConstructionTrigger", "m_lootRequirements": [{"type": "Wood", "count": 5, "progressCount": 6}]})",
                "progressCount must lie in [0, count]"},
    ContentCase{"levelled_with_one_level",
                R"({"type": "ConstructionTrigger", "m_levels": [{"lootRequirements": [{"type": "Wood", "count": 5}]}]})",
                "needs at least two levels"},
    ContentCase{"levelled_with_a_level_to_pay_for_nothing",
                R"({"type": "ConstructionTrigger", "m_levels": [{"lootRequirements": []}, {}]})",
                "/m_levels/0/lootRequirements: object \"Thing\": every level but the last needs loot requirements"},
    ContentCase{"levelled_whose_last_level_is_empty",
                R"({"type": "ConstructionTrigger", "m_levels": [{"lootRequirements": [{"type": "Wood", "count": 5}]}, {}]})",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
