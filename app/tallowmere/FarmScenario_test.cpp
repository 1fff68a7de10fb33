// Scenarios of the farm on the shipped content, headless, played through the pointer: world 0's tree drops one
// hanging item per swipe across it and none for a swipe the other way or a drag held too long; world 1's field
// moves each worked tile one stage on, asks for the next tool once enough tiles are ready, and harvests ripe
// tiles into loot before it starts over.
#include "app/tallowmere/SessionScenario.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterStatus.h"
#include "game/farm/FarmMiniGameTrigger.h"
#include "game/farm/FarmTile.h"
#include "game/farm/FarmTrigger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UIFarmTool.h"
#include "ui/game/UIFarmToolSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The hero is put in place by setting his position directly; tools are chosen and the tree is
// shaken through a scripted pointer.
class FarmScenario : public SessionScenario {
protected:
    // Turns seconds into a frame limit at 60 frames a second, so 15 becomes 900 frames.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    void StartIn(int world) {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        // The game launches into world 0, so only other worlds need a level switch.
        if (world == 0) return;
        GameManager::Instance()->SwitchLevel(LevelType::Peaceful, world, "", false);
        ASSERT_TRUE(RunUntil([world] {
            return !GameManager::Instance()->IsSwitchingLevel() && GameManager::CurrentLevelIndex() == world;
        }, 10));
        Engine().RunFrames(120);   // the loading screen fades out and lets taps through
    }
    // The path starts at the current level's root. It must exist there and its object must carry a
    // T, as the result is dereferenced at once.
    template <class T> static T& Find(const char* path) {
        return *GameManager::CurrentLevel()->GetGameObject().GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }
    static CharacterStatus& Player() { return *GameManager::CurrentLevel()->Player()->GetComponent<CharacterStatus>(); }
    // Takes only x and z from the target; the height is always 0.5, whatever the target's own.
    static void StandAt(const engine::Vector3& at) {
        GameManager::CurrentLevel()->Player()->GetTransform().SetPosition({at.x, 0.5f, at.z});
    }
    // Null while no tools are on offer, which is why the tests poll it before they tap.
    static UIFarmToolSelection* Bar() { return GameUIManager::Instance()->ToolSelection(); }
    // Gives the tools in the bar's order, and an empty list when there is no bar.
    static std::vector<FarmToolType> BarTools() {
        std::vector<FarmToolType> tools;
        if (const UIFarmToolSelection* bar = Bar()) {
            for (const engine::Ref<UIFarmTool>& tool : bar->Tools()) tools.push_back(tool->ToolType());
        }
        return tools;
    }

    // Replaces the input's source when it is not the script made here. The input owns the script,
    // and m_script is only a borrowed pointer to it.
    engine::ScriptedInputSource& Script() {
        if (!m_script || Input().Source() != m_script) {
            auto script = std::make_unique<engine::ScriptedInputSource>();
            m_script = script.get();
            Input().SetSource(std::move(script));
        }
        return *m_script;
    }
    // A finger on the middle of the bar's first tool as it is drawn.
    void TapFirstTool() {
        ASSERT_NE(Bar(), nullptr);
        ASSERT_FALSE(Bar()->Tools().empty());
        const engine::UIRect rect = Bar()->Tools().front()->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        Script().Tap(Input().Frame() + 1, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        Engine().RunFrames(4);
    }
    // The drag starts on the coming frame and lasts the given number of frames; four more let its
    // end be handled. A default swipe therefore runs ten frames.
    void Swipe(engine::Vector2 from, engine::Vector2 to, int frames = 6) {
        Script().Drag(Input().Frame() + 1, from, to, frames);
        Engine().RunFrames(frames + 4);
    }

private:
    engine::Input& Input() { return *Engine().GetSystem<engine::Input>(); }
    engine::ScriptedInputSource* m_script = nullptr;
};

TEST_F(FarmScenario, EverySwipeAcrossTheTreeDropsExactlyOneHangingItem) {
    StartIn(0);
    FarmMiniGameTrigger& tree = Find<FarmMiniGameTrigger>("ShakeTree/Zone");
    // The later counts all start from a full tree, so the test waits for the fifth item before the
    // player steps into the zone.
    ASSERT_TRUE(RunUntil([&] { return tree.HangingCount() == 5; }, 15)) << "an item grows at each of the five points";
    StandAt(tree.GetTransform().Position());
    ASSERT_TRUE(RunUntil([] { return Bar() != nullptr; }, 2));
    // The order matters: TapFirstTool takes the front entry, so it must be ShakeTree and not
    // ShakeTreeRV.
    EXPECT_EQ(BarTools(), (std::vector<FarmToolType>{FarmToolType::ShakeTree, FarmToolType::ShakeTreeRV}));
    TapFirstTool();
    ASSERT_EQ(tree.State(), FarmMiniGameState::PlayerInteraction);
    EXPECT_EQ(Player().GetFarmToolType(), FarmToolType::ShakeTree);
    EXPECT_TRUE(Player().IsInFarmMinigame());
    EXPECT_FALSE(Player().CharMovement()->IsMovementEnabled()) << "the player is held in place";
    CameraMovement& camera = *GameManager::CurrentLevel()->GetGameObject().GetComponentInChildren<CameraMovement>();
    EXPECT_EQ(camera.GetTarget(), &GameManager::CurrentLevel()->GetGameObject().GetTransform().Find("ShakeTree/CameraView")->GetGameObject());
    EXPECT_EQ(tree.StartLootCount(), 5);

    Swipe({270, 300}, {270, 700});
    EXPECT_EQ(tree.HangingCount(), 5) << "a vertical swipe does not shake a tree that wants horizontal ones";
    // 80 frames are about 1.33 seconds. The path is the same as that of the six-frame swipe below,
    // which does count, so only the duration makes the difference.
    Swipe({100, 500}, {440, 500}, 80);
    EXPECT_EQ(tree.HangingCount(), 5) << "a drag of more than a second is no swipe";
    Swipe({100, 500}, {440, 500});
    EXPECT_EQ(tree.HangingCount(), 4);
    // One of the five items present at the start is gone: 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(tree.Progress(), 0.2f);
    Swipe({440, 500}, {100, 500});
    EXPECT_EQ(tree.HangingCount(), 3) << "right to left counts as well";
    // Two swipes have left three items, so the loop expects 2, 1 and 0. It swipes at height 600
    // instead of 500, so the exact line across the screen does not matter.
    for (int left = 3; left > 0; --left) {
        Swipe({100, 600}, {440, 600});
        ASSERT_EQ(tree.HangingCount(), left - 1);
    }
    // The last item is gone, and two frames give the trigger time to end the game and release the
    // player, his tool and the camera.
    Engine().RunFrames(2);
    EXPECT_EQ(tree.State(), FarmMiniGameState::Idle) << "nothing hangs any more";
    EXPECT_TRUE(Player().CharMovement()->IsMovementEnabled());
    EXPECT_EQ(Player().GetFarmToolType(), FarmToolType::None);
    EXPECT_FALSE(Player().IsInFarmMinigame());
    EXPECT_TRUE(camera.TargetIsPlayer());
}

TEST_F(FarmScenario, TheFieldsTilesMoveOneStagePerWorkAndHarvestIntoLoot) {
    StartIn(1);
    FarmTrigger& field = Find<FarmTrigger>("CropField");
    ASSERT_EQ(field.StateCount(), 3);
    std::vector<FarmTile*> tiles;
    for (const engine::Ref<FarmTile>& tile : field.m_tiles) tiles.push_back(tile.Get());
    // Any tile would do to step into the field; of the nine, index 4 is the middle one in list
    // order.
    StandAt(tiles[4]->Position());
    ASSERT_TRUE(RunUntil([] { return Bar() != nullptr; }, 2));
    EXPECT_EQ(BarTools(), (std::vector<FarmToolType>{FarmToolType::Seed, FarmToolType::SeedRV}));
    TapFirstTool();
    ASSERT_EQ(Player().GetFarmToolType(), FarmToolType::Seed);

    // Works through the tiles still in the given stage by standing on each until it changes. Tiles
    // already past that stage, perhaps worked while the player stood on a neighbour, are skipped.
    // The remainder wraps the last stage to the first: 0 to 1, 1 to 2, 2 to 0.
    const auto workEveryTile = [&](int from) {
        for (FarmTile* tile : tiles) {
            if (tile->StateIdx() != from) continue;
            StandAt(tile->Position());
            ASSERT_TRUE(RunUntil([&] { return tile->StateIdx() != from; }, 2)) << "a tile under the player is worked";
            EXPECT_EQ(tile->StateIdx(), (from + 1) % 3) << "one stage per working step";
        }
    };
    workEveryTile(0);
    EXPECT_EQ(field.TileCountInState(1), 9);
    // The field's stage is separate from its tiles' stages: all nine tiles are at 1, but the field
    // stays at 0 until the next tool has been chosen.
    EXPECT_EQ(field.StateIdx(), 0) << "the seeds do not water";
    ASSERT_TRUE(RunUntil([] { return Bar() != nullptr; }, 1)) << "the field asks for the next stage's tool";
    EXPECT_EQ(BarTools(), (std::vector<FarmToolType>{FarmToolType::WaterCan, FarmToolType::WaterCanRV}));
    TapFirstTool();
    // Choosing the water can moves the field on. This must happen before the tiles are worked
    // again, since the seeds leave tiles in stage 1 alone.
    ASSERT_TRUE(RunUntil([&] { return field.StateIdx() == 1; }, 1));
    workEveryTile(1);
    ASSERT_TRUE(RunUntil([] { return Bar() != nullptr; }, 1));
    TapFirstTool();
    ASSERT_TRUE(RunUntil([&] { return field.StateIdx() == 2; }, 1));
    // The first tool offered for stage 2 is the sickle, which the harvest below needs.
    EXPECT_EQ(Player().GetFarmToolType(), FarmToolType::Sickle);

    ILootHolder& holder = *GameManager::CurrentLevel()->PlayerLootHolder();
    // Read before the harvest, because the tiles' gold is noticed only as a rise in this count.
    const int goldBefore = holder.GetLootCount(LootType::Gold);
    workEveryTile(2);
    EXPECT_EQ(field.TileCountInState(0), 9) << "every ripe tile was harvested and starts over";
    // The loot does not have to reach the holder at once, so the test allows four seconds, or 240
    // frames. It asks only for more gold than before, not for a set amount.
    ASSERT_TRUE(RunUntil([&] { return holder.GetLootCount(LootType::Gold) > goldBefore; }, 4)) << "the harvest lies there as loot";
    Engine().RunFrames(2);
    // The harvest takes the field from stage 2 back to 0 without a tool being tapped, unlike the
    // two steps before it.
    EXPECT_EQ(field.StateIdx(), 0);
    EXPECT_EQ(Player().GetFarmToolType(), FarmToolType::None) << "the field starts over with an empty hand";
}

}  // namespace
}  // namespace game
