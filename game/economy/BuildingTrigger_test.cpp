/*
 * Loads a three-level hall from JSON and checks its visible parts, its text and the upgrade
 * events, first through upgrades and then from a saved record. A last group feeds broken content
 * and looks for the object's name and the reason in the error. Upgrades collects events as
 * strings, and Shown and LevelText read the loaded scene. Listeners and saved records must be in
 * place before LoadLevel, because the hall picks up its level as it wakes.
 */
#include "game/economy/BuildingTrigger.h"
#include "game/economy/EconomyTestWorld.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/IEventListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

// Records each upgrade as name:old>new, for example "hall:0>1". It listens exactly as long as it
// lives, so the event manager keeps no pointer to it after the test.
class Upgrades final : public IEventListener {
public:
    Upgrades() { EventManager::AddListener(this, Event_BuildingUpgrade::ID); }
    ~Upgrades() override { EventManager::RemoveListener(this, Event_BuildingUpgrade::ID); }
    void OnEvent(const BaseEvent& event) override {
        if (const auto* up = event.As<Event_BuildingUpgrade>()) {
            seen.push_back(up->objectName + ":" + std::to_string(up->oldUpgradeLevel) + ">" + std::to_string(up->newUpgradeLevel));
        }
    }
    std::vector<std::string> seen;
};

// A hall of three levels over four parts. Level 1 puts up a roof over the scaffold; level 2 adds a tower that
// replaces the roof, and shows the roof's sign again though level 1 showed it first: later levels win.
std::string HallJson(int initialLevel = 0) {
    // Roof and Tower are active in the content and Sign is not, so a hall at level 0 passes just
    // if ApplyStates itself hides the parts of later levels.
    return R"({"name": "Hall", "components": [
        {"type": "UUID", "m_UUID": "hall0"},
        {"type": "BuildingTrigger", "m_costLootType": "Stone", "m_uniqueNameForAnalytics": "hall",
         "m_levelText": {"ref": "Hall/Text", "component": "TextRenderer"}, "m_upgradeLevel": )" +
           std::to_string(initialLevel) + R"(,
         "m_states": [
            {"objectsToEnable": [{"ref": "Hall/Scaffold"}]},
            {"cost": 5, "objectsToEnable": [{"ref": "Hall/Roof"}, {"ref": "Hall/Sign"}],
             "objectsToDisable": [{"ref": "Hall/Scaffold"}]},
            {"cost": 9, "objectsToEnable": [{"ref": "Hall/Tower"}, {"ref": "Hall/Sign"}],
             "objectsToDisable": [{"ref": "Hall/Roof"}]}]}],
      "children": [{"name": "Scaffold"}, {"name": "Roof"}, {"name": "Sign", "active": false}, {"name": "Tower"},
                   {"name": "Text", "components": [{"type": "TextRenderer"}]}]})";
}

class BuildingTest : public EconomyTestWorld {
protected:
    void SetUp() override { StartGame(); }
    // Dereferences each lookup unchecked, so a level containing a Hall must be loaded first.
    BuildingTrigger& Hall() { return *m_level->GetTransform().Find("Hall")->GetGameObject().GetComponent<BuildingTrigger>(); }
    // Joins the initials of the active parts in the fixed order of the list. Scaffold and Sign
    // share the letter S; next to the roof their place tells them apart, "SR" being the scaffold
    // and "RS" the sign.
    std::string Shown() {
        std::string shown;
        for (const char* part : {"Scaffold", "Roof", "Sign", "Tower"}) {
            if (m_level->GetTransform().Find(std::string("Hall/") + part)->GetGameObject().ActiveSelf()) shown += part[0];
        }
        return shown;
    }
    std::string LevelText() {
        return m_level->GetTransform().Find("Hall/Text")->GetGameObject().GetComponent<engine::TextRenderer>()->m_text;
    }
};

TEST_F(BuildingTest, EveryLevelUpToTheCurrentOneIsAppliedInOrderAndTheTextCountsFromOne) {
    Upgrades upgrades;
    LoadLevel(HallJson());
    Frames(1);
    BuildingTrigger& hall = Hall();
    EXPECT_EQ(hall.GetGameObject().GetTag(), engine::Tag::Of("Building"));
    EXPECT_EQ(&hall.LootTarget(), &hall.GetTransform()) << "no loot target: the building itself";
    EXPECT_EQ(Shown(), "S") << "parts of later levels hidden";
    EXPECT_EQ(LevelText(), " LVL 1");

    hall.Upgrade();
    // Level 0 shows the scaffold again and level 1 then hides it, which leaves the roof and the
    // sign.
    EXPECT_EQ(Shown(), "RS");
    EXPECT_EQ(LevelText(), " LVL 2");
    hall.Upgrade();
    EXPECT_EQ(Shown(), "ST") << "level 2 hid the roof and showed the sign again";
    EXPECT_EQ(LevelText(), " LVL 3");
    EXPECT_FALSE(hall.CanUpgrade());
    EXPECT_EQ(hall.NextBuildingState(), nullptr);
    // CanUpgrade is false at index 2 of three levels, so this call returns before the event; that
    // is why the list below holds two entries.
    hall.Upgrade();
    EXPECT_EQ(hall.UpgradeLevel(), 2) << "nothing past the last level";
    EXPECT_EQ(upgrades.seen, (std::vector<std::string>{"hall:0>1", "hall:1>2"}));
}

// One saved level, the level expected after clamping, and the initials Shown should then give.
struct SavedLevelCase {
    const char* name;
    int saved;
    int expected;
    const char* shown;
};

class BuildingRestore : public BuildingTest, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(BuildingRestore, TheSavedLevelIsClampedAndItsPartsShownWithoutAnEvent) {
    const SavedLevelCase& c = GetParam();
    BuildingSaveData saved;
    saved.id = "hall0";
    saved.upgradeLevel = c.saved;
    // The record has to exist before the hall wakes, since Awake is where it is looked up.
    Record().m_buildings->Add(saved);
    Upgrades upgrades;
    // The content starts at level 1, which no case expects, so a restore that did nothing would
    // fail them all.
    LoadLevel(HallJson(1));
    Frames(1);
    EXPECT_EQ(Hall().UpgradeLevel(), c.expected);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(LevelText(), " LVL " + std::to_string(c.expected + 1));
    // Restoring goes through ApplyStates and not Upgrade, so listeners hear nothing of it.
    EXPECT_TRUE(upgrades.seen.empty());
}

// Indices run from 0 to 2: -3 is raised to 0, 2 stays, and 7 is lowered to 2.
INSTANTIATE_TEST_SUITE_P(Building, BuildingRestore, ::testing::Values(
    SavedLevelCase{"below_the_list", -3, 0, "S"},
    SavedLevelCase{"in_the_list", 2, 2, "ST"},
    SavedLevelCase{"past_the_list", 7, 2, "ST"}),
    [](const auto& i) { return std::string(i.param.name); });

// The fields are spliced as raw JSON into the component, and expected is a fragment of the error
// message.
struct BadBuildingCase {
    const char* name;
    const char* fields;
    const char* expected;
};

class BadBuilding : public BuildingTest, public ::testing::WithParamInterface<BadBuildingCase> {};

TEST_P(BadBuilding, IsAContentErrorNamingTheObject) {
    const BadBuildingCase& c = GetParam();
    const std::string error = ContentErrorOf("bad", std::string(R"({"object": {"name": "Level", "children": [
        {"name": "Keep", "components": [{"type": "BuildingTrigger", )") + c.fields + "}]}]}}");
    EXPECT_NE(error.find("object \"Keep\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// An empty {} is a valid level with cost 0, so each case breaks one rule only. With two levels, 2
// is the first index refused.
INSTANTIATE_TEST_SUITE_P(Building, BadBuilding, ::testing::Values(
    BadBuildingCase{"no_states", R"("m_states": [])", "at least one level"},
    BadBuildingCase{"initial_level_past_the_list", R"("m_states": [{}, {"cost": 3}], "m_upgradeLevel": 2)",
                    "a level index in [0, 1], not 2"},
    BadBuildingCase{"negative_initial_level", R"("m_states": [{}], "m_upgradeLevel": -1)", "not -1"},
    BadBuildingCase{"negative_cost", R"("m_states": [{}, {"cost": -4}])", "cost must not be negative"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game::testing
