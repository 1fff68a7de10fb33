/*
 * Drives the building window with real components in a small level written as JSON, and checks
 * what the player would see and what the ad pacing was asked for. Start has to run first in a
 * test: it loads the building and the camera, instantiates the window and hands it the building.
 * Carry then sets the stone in hand, and the tests read the window's texts, the building's level
 * and the recorded requests. Clicks and closing are made by calling the window's methods directly.
 */
#include "ui/game/UINpcBuilding.h"

#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"   // completes the type CameraMovement.h returns inline
#include "game/economy/BuildingTrigger.h"
#include "game/economy/EconomyTestWorld.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/game/UIGameComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

// A building of `costs.size()` levels paid in stone (the first price is never charged), its camera view, and the
// level camera; the building window from a small template with every part the window shows.
class NpcBuildingWindowTest : public EconomyTestWorld {
protected:
    NpcBuildingWindowTest() {
        // Start's template names its components by string, so the framework's and the game's UI
        // types are registered before any content is added.
        RegisterUIFrameworkContent(Content());
        RegisterUIGameContent(Content());
    }
    void Start(const std::vector<int>& costs, int level) {
        StartGame();
        std::string states;
        // Joins the prices into the m_states list: {0, 6, 9} becomes {"cost": 0}, {"cost": 6},
        // {"cost": 9}, so a price's position is its level index.
        for (size_t i = 0; i < costs.size(); ++i) states += (i ? ", " : "") + std::string(R"({"cost": )") + std::to_string(costs[i]) + "}";
        LoadLevel(R"({"name": "Hall", "components": [{"type": "UUID", "m_UUID": "hall"},
                {"type": "BuildingTrigger", "m_costLootType": "Stone", "m_buildingName": "QUARRY HALL",
                 "m_cameraTargetPoint": {"ref": "Hall/View"}, "m_cameraSmoothTime": 0.7,
                 "m_upgradeLevel": )" + std::to_string(level) + R"(, "m_states": [)" + states + R"(]}],
              "children": [{"name": "View", "position": [0, 1, 3]}]},
             {"name": "Camera", "position": [0, 10, -8], "components": [{"type": "CameraMovement"}]})");
        AddContent("window", R"({"object": {"name": "BuildingWindow", "components": [{"type": "RectTransform"},
            {"type": "UINpcBuilding", "m_imageCostLootType": {"ref": "Price/Icon", "component": "Image"},
             "m_textCost": {"ref": "Price/Cost", "component": "Text"},
             "m_textCurrentUpgradeLevel": {"ref": "Level", "component": "Text"},
             "m_buildingName": {"ref": "Name", "component": "Text"},
             "m_buttonUpgrade": {"ref": "Price/Upgrade", "component": "Button"},
             "m_buttonClose": {"ref": "Close", "component": "Button"}, "m_upgradeObj": {"ref": "Price"}}],
          "children": [
            {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Price", "components": [{"type": "RectTransform"}], "children": [
                {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Cost", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Upgrade", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}})");
        Frames(2);
        // The window is instantiated straight from its template, with no UI manager opening it, so
        // Create is called by hand. The frame after it gives the window an Update with its
        // building set before a test reads it.
        m_window = engine::Instantiate(*Content().FindTemplate("window")).GetComponent<UINpcBuilding>();
        Window().Create(Building());
        Frames(1);
    }
    UINpcBuilding& Window() { return *m_window.Get(); }
    BuildingTrigger& Building() { return *m_level->GetTransform().Find("Hall")->GetGameObject().GetComponent<BuildingTrigger>(); }
    CameraMovement& Camera() { return *m_level->GetTransform().Find("Camera")->GetGameObject().GetComponent<CameraMovement>(); }
    // Sets the total rather than adding to it, by passing AddLoot the difference: after Carry(8),
    // Carry(9) adds 1. The frame that follows lets the window's Update see the new count.
    void Carry(int stone) {
        Holder().AddLoot(LootType::Stone, stone - Holder().GetLootCount(LootType::Stone), false, std::nullopt,
                         std::nullopt, true, true);
        Frames(1);
    }
    std::string Level() { return Window().m_textCurrentUpgradeLevel->GetText(); }
    std::string Cost() { return Window().m_textCost->GetText(); }
    bool PriceShown() { return Window().m_upgradeObj->ActiveSelf(); }
    bool Interactable() { return Window().m_buttonUpgrade->m_interactable; }

    engine::Ref<UINpcBuilding> m_window;
};

TEST_F(NpcBuildingWindowTest, ShowsTheNextPriceAndOffersTheUpgradeOnlyWhenThePlayerCarriesIt) {
    Start({0, 6, 9}, 1);
    EXPECT_EQ(Window().m_buildingName->GetText(), "QUARRY HALL");
    EXPECT_EQ(Level(), "LEVEL 2") << "level index 1";
    EXPECT_EQ(Cost(), "9") << "the price of level index 2";
    EXPECT_TRUE(PriceShown());
    EXPECT_EQ(Camera().GetTarget(), &m_level->GetTransform().Find("Hall/View")->GetGameObject());
    EXPECT_FLOAT_EQ(Camera().SmoothTime(), 0.7f);

    Carry(8);
    EXPECT_FALSE(Interactable()) << "one short";
    // The handler is called past the disabled button, so it has to check the price itself: with 8
    // of 9 stone neither the level nor the requests change.
    Window().OnClickedUpgrade();
    EXPECT_EQ(Building().UpgradeLevel(), 1);
    EXPECT_TRUE(Pacing().requests.empty());

    Carry(9);
    EXPECT_TRUE(Interactable()) << "exactly the price";
    Window().OnClickedUpgrade();
    EXPECT_EQ(Building().UpgradeLevel(), 2);
    // 9 carried less the price of 9 leaves nothing, so the price was taken exactly once.
    EXPECT_EQ(Holder().GetLootCount(LootType::Stone), 0);
    ASSERT_EQ(Pacing().requests.size(), 1u);
    EXPECT_EQ(Pacing().requests[0].placement, "inter_building_upgraded");
    EXPECT_EQ(Pacing().reviewPrompts, 1);

    // The last level: no price, "MAX", nothing to press even with loot to spare.
    Carry(20);
    EXPECT_EQ(Level(), "LEVEL 3");
    EXPECT_EQ(Cost(), "MAX");
    EXPECT_FALSE(PriceShown());
    EXPECT_FALSE(Interactable());
    // Index 2 is the last of the three levels, so this call must change nothing; the one request
    // counted below is still that of the earlier upgrade.
    Window().OnClickedUpgrade();
    EXPECT_EQ(Building().UpgradeLevel(), 2);
    EXPECT_EQ(Pacing().requests.size(), 1u);
}

// With a single state, index 0 is both the first and the last level: there is no next price,
// though the level text still counts from 1.
TEST_F(NpcBuildingWindowTest, ABuildingOfOneLevelIsAtItsMaximumFromTheStart) {
    Start({0}, 0);
    EXPECT_EQ(Level(), "LEVEL 1");
    EXPECT_EQ(Cost(), "MAX");
    EXPECT_FALSE(PriceShown());
    EXPECT_FALSE(Interactable());
}

TEST_F(NpcBuildingWindowTest, ClosingPointsTheCameraBackAtThePlayerAndAsksForTheClosingInterstitial) {
    Start({0, 6}, 0);
    // Shows that Start left the camera on the building; otherwise the check after closing would
    // pass without the camera having moved.
    ASSERT_FALSE(Camera().TargetIsPlayer());
    Window().StartClose(FinalAction::DisableSelf);
    EXPECT_TRUE(Camera().TargetIsPlayer());
    ASSERT_EQ(Pacing().requests.size(), 1u);
    EXPECT_EQ(Pacing().requests[0].placement, "inter_window_closed_npc_building");
    Window().StartClose(FinalAction::DisableSelf);
    EXPECT_EQ(Pacing().requests.size(), 1u) << "a window already closing asks once";
}

}  // namespace
}  // namespace game::testing
