// The main building of the first world on the shipped content, headless: its window, its levels paid with wood,
// the second world opened at its tuned level, and both kept by a restart.
#include "app/tallowmere/SessionScenario.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"   // completes the type CameraMovement.h returns inline
#include "game/economy/BuildingTrigger.h"
#include "game/economy/LootHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SwitchLevelTrigger.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UINpcBuilding.h"
#include "ui/game/UINewWorldUnlocked.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each helper looks its objects up anew through the current level and the UI manager, so the
// helpers stay usable after a level switch or a restart. References a test keeps itself, such as
// one from Hall(), belong to the level that was current when they were taken.
class BuildingScenario : public SessionScenario {
protected:
    // Waits in frames at 60 per second, so a limit of 2 seconds is 120 frames. The limit counts
    // frames run, not time on the clock.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    // Used for the first launch and for the one after the quit. It has to return void, because a
    // failing ASSERT_TRUE leaves the function with a plain return.
    void StartWorld0() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        Engine().RunFrames(30);
    }
    // The path is relative to the current level's root, with '/' between parent and child. It
    // gives null when nothing is found there, and most callers dereference the result at once, so
    // their names must match the content.
    static engine::GameObject* LevelObject(const std::string& path) {
        engine::Transform* found = GameManager::CurrentLevel()->GetTransform().Find(path);
        return found ? &found->GetGameObject() : nullptr;
    }
    static BuildingTrigger& Hall() { return *LevelObject("MainHall")->GetComponent<BuildingTrigger>(); }
    static LootHolder& Holder() { return *GameManager::CurrentLevel()->Player()->GetComponentInChildren<LootHolder>(); }
    // Adds to what is already carried instead of setting it, which is why callers that want an
    // exact amount subtract the present count first.
    static void GiveWood(int count) { Holder().AddLoot(LootType::Wood, count, false, std::nullopt, std::nullopt, true, false); }
    static UINpcBuilding* Window() { return GameUIManager::Instance()->NpcBuildingWindow(); }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "<none>"; }
    // The player stands in the building's zone (in front of its door), or far from it.
    void StepIntoZone() {
        BuildingTrigger& hall = Hall();
        // The offset is in the building's own space, so the spot stays in front of the door if the
        // building is moved or turned in the level.
        GameManager::CurrentLevel()->Player()->GetTransform().SetPosition(hall.GetTransform().TransformPoint({0.f, 0.1f, -3.6f}));
        Engine().RunFrames(20);
    }
    void StepAway() {
        GameManager::CurrentLevel()->Player()->GetTransform().SetPosition({0.f, 0.1f, -10.f});
        Engine().RunFrames(20);
    }
    // Read from the game data, so the test follows a retuned level instead of relying on a fixed
    // number. Index 1 is the second world.
    static int TunedLevel() { return GameManager::Data()->m_mainLevelDataArray[1].unlockConditionMinMainBuildingLevel; }
};

TEST_F(BuildingScenario, UpgradingTheFirstMainBuildingOpensTheSecondWorldAndARestartKeepsBoth) {
    StartWorld0();
    BuildingTrigger& hall = Hall();
    ASSERT_EQ(hall.UpgradeLevel(), 0);
    // With a tuned level of 0 the upgrade loop below would not run and the test would prove
    // nothing about unlocking.
    ASSERT_GE(TunedLevel(), 1);
    EXPECT_FALSE(GameManager::Instance()->SaveManager().IsMainLevelUnlocked(1));
    ASSERT_TRUE(LevelObject("HallGate_Closed")->ActiveSelf()) << "the way to the second world starts barred";

    StepIntoZone();
    UINpcBuilding* window = Window();
    ASSERT_NE(window, nullptr) << "walking into the zone opens the building window";
    EXPECT_EQ(window->Building(), &hall);
    const CameraMovement* camera = GameManager::CurrentLevel()->GetGameObject().GetComponentInChildren<CameraMovement>();
    EXPECT_EQ(camera->GetTarget(), hall.m_cameraTargetPoint.Get()) << "the camera looks at the building";
    // The window counts from 1 while UpgradeLevel() counts from 0, so level 0 reads "LEVEL 1". The
    // check after the loop adds 1 for the same reason.
    EXPECT_EQ(TextOf(window->m_textCurrentUpgradeLevel), "LEVEL 1");
    // Each state holds the price of reaching it, so the step from level 0 to level 1 costs what
    // state 1 says.
    EXPECT_EQ(TextOf(window->m_textCost), std::to_string(hall.m_states[1].cost));
    EXPECT_FALSE(window->m_buttonUpgrade->IsInteractable()) << "nothing carried";

    // One wood short of the price: the button stays off and a click changes nothing.
    GiveWood(hall.m_states[1].cost - 1);
    Engine().RunFrames(2);
    EXPECT_FALSE(window->m_buttonUpgrade->IsInteractable());
    // Calling the handler directly goes past the disabled button, so this checks that the handler
    // itself refuses a price that cannot be paid.
    window->OnClickedUpgrade();
    EXPECT_EQ(hall.UpgradeLevel(), 0);

    while (hall.UpgradeLevel() < TunedLevel()) {
        const int cost = hall.NextBuildingState()->cost;
        // Tops the wood up to exactly the price: the first pass adds the one piece missing from
        // above, later passes the whole price, since the last upgrade left 0. Only with an exact
        // amount can the check for 0 below show that the full price was taken.
        GiveWood(cost - Holder().GetLootCount(LootType::Wood));
        Engine().RunFrames(2);
        ASSERT_TRUE(window->m_buttonUpgrade->IsInteractable()) << "carrying the price " << cost;
        const int level = hall.UpgradeLevel();
        window->OnClickedUpgrade();
        // This has to be an ASSERT: if an upgrade failed without ending the test, the loop would
        // never reach the tuned level.
        ASSERT_EQ(hall.UpgradeLevel(), level + 1);
        EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 0) << "the price was paid";
    }
    EXPECT_TRUE(GameManager::Instance()->SaveManager().IsMainLevelUnlocked(1)) << "at once, before any save";
    EXPECT_FALSE(LevelObject("HallGate_Closed")->ActiveSelf()) << "the way to the second world is open";
    EXPECT_EQ(TextOf(window->m_textCurrentUpgradeLevel), "LEVEL " + std::to_string(TunedLevel() + 1));
    // The announcement may come some frames after the upgrade, so the popup layer is searched by
    // window type for up to 2 seconds.
    ASSERT_TRUE(RunUntil([] {
        for (UIElement* element : GameUIManager::Instance()->GetAllUIElements(LayerNumber(UILayer::PopupWindow))) {
            if (dynamic_cast<UINewWorldUnlocked*>(element)) return true;
        }
        return false;
    }, 2)) << "the new-world window announces it";

    // Upward to the last level: the price group goes and the price reads MAX.
    while (hall.CanUpgrade()) {
        GiveWood(hall.NextBuildingState()->cost - Holder().GetLootCount(LootType::Wood));
        Engine().RunFrames(2);
        window->OnClickedUpgrade();
    }
    Engine().RunFrames(2);
    EXPECT_EQ(TextOf(window->m_textCost), "MAX");
    EXPECT_FALSE(window->m_upgradeObj->ActiveSelf());
    EXPECT_FALSE(window->m_buttonUpgrade->IsInteractable());
    // Kept as a plain number because the building it comes from belongs to the session that ends
    // below.
    const int lastLevel = hall.UpgradeLevel();

    StepAway();
    EXPECT_EQ(Window(), nullptr) << "leaving the zone closes the window";
    EXPECT_TRUE(camera->TargetIsPlayer()) << "and the camera follows the player again";

    // The exit beyond the open way leads to the second world.
    engine::GameObject* exit = LevelObject("Exit_To_StoneHills");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetComponent<SwitchLevelTrigger>()->m_levelIndex, 1);
    GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentLevelIndex() == 1 && !GameManager::Instance()->IsSwitchingLevel(); }, 10));
    EXPECT_TRUE(GameManager::Instance()->SaveManager().IsMainLevelUnlocked(1)) << "from the record, out of world 0";

    // The quit happens in the second world, and the test never calls Save() itself. The checks
    // below therefore need the quit to have stored the progress and the new launch to begin in the
    // first world, where Hall() can find the building.
    m_session->Quit();
    StartWorld0();
    EXPECT_EQ(Hall().UpgradeLevel(), lastLevel) << "the level survives a restart";
    EXPECT_FALSE(LevelObject("HallGate_Closed")->ActiveSelf());
    EXPECT_TRUE(LevelObject("MainHall/Crown")->ActiveSelf()) << "with the parts of its levels";
    EXPECT_FALSE(LevelObject("MainHall/Flag3")->ActiveSelf()) << "and without those a later level took down";
    EXPECT_TRUE(GameManager::Instance()->SaveManager().IsMainLevelUnlocked(1));
}

}  // namespace
}  // namespace game
