// The developer tools in the shipped game: absent from a default run; with --debug, F3 shows the overlay of frame
// times and counts and F2 the cheat menu, whose buttons (tapped where they are drawn) add loot, jump between
// levels and grant buffs, and keep working after a jump.
#include "app/tallowmere/SessionScenario.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterStatus.h"
#include "ui/debug/CheatMenu.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/FrameTimeGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game {
namespace {

// A test that wants the tools sets m_options.debug before it calls Start, which launches the game.
class DebugToolsScenario : public SessionScenario {
protected:
    // Waits for the manager and a level, at most 3000 frames. DebugToolsStart makes the tools in a
    // LateFrame after the manager is initialized, and the ten extra frames leave room for that.
    void Start() {
        Launch();
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized() && GameManager::CurrentLevel(); }, 3000));
        Engine().RunFrames(10);
    }
    // Searches below the game manager because DebugToolsStart instantiates the tools there, not in
    // the level.
    template <class T> T* Tool() {
        GameManager* manager = GameManager::Instance();
        return manager ? manager->GetComponentInChildren<T>(true) : nullptr;
    }
    // Installs a scripted source on first use, and again whenever the input has another source by
    // now. The input owns the script and m_keys only borrows it, so the pointer is compared with
    // the current source before it is used.
    engine::ScriptedInputSource& Keys() {
        if (!m_keys || Input().Source() != m_keys) {
            auto script = std::make_unique<engine::ScriptedInputSource>();
            m_keys = script.get();
            Input().SetSource(std::move(script));
        }
        return *m_keys;
    }
    // The key is scheduled for the coming frame, and three frames are run so that the press is
    // over and handled when the caller checks its effect.
    void Press(engine::Key key) {
        Keys().KeyPress(Input().Frame() + 1, key);
        Engine().RunFrames(3);
    }
    // A finger on the middle of the button as it is drawn.
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button.Get());
        const engine::UIRect rect = button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        Keys().Tap(Input().Frame() + 1, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        Engine().RunFrames(4);
    }
    // Type and index must match with no switch under way, so a level still being changed is not
    // taken for the goal.
    bool WaitForLevel(LevelType type, int index) {
        return Engine().RunUntil([&] {
            return !GameManager::Instance()->IsSwitchingLevel() && GameManager::CurrentLevel() &&
                   GameManager::CurrentLevelType() == type && GameManager::CurrentLevelIndex() == index;
        }, 3000);
    }

private:
    engine::Input& Input() { return *Engine().GetSystem<engine::Input>(); }
    engine::ScriptedInputSource* m_keys = nullptr;
};

// The keys are pressed before the lookup, so a tool that a key press created would be caught as
// well.
TEST_F(DebugToolsScenario, ADefaultRunHasNoneAndTheFunctionKeysDoNothing) {
    Start();
    Press(engine::Key::F2);
    Press(engine::Key::F3);
    EXPECT_EQ(Tool<DebugOverlay>(), nullptr);
    EXPECT_EQ(Tool<CheatMenu>(), nullptr);
}

TEST_F(DebugToolsScenario, F3ShowsTheOverlayWithTheRunsFiguresAndHidesItAgain) {
    m_options.debug = true;
    Start();
    DebugOverlay* overlay = Tool<DebugOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->Visible()) << "the tools start hidden";
    // With Start's ten frames this makes more than the 120 samples the graph returns. Only three
    // frames run between scheduling F3 and reading the graph, so nearly all of its samples must
    // date from the time the overlay was hidden.
    Engine().RunFrames(150);

    Press(engine::Key::F3);
    ASSERT_TRUE(overlay->Visible());
    const std::vector<float> frames = overlay->m_graph->Samples();
    ASSERT_EQ(frames.size(), 120u) << "the frames before the overlay was shown were timed too";
    EXPECT_GT(*std::min_element(frames.begin(), frames.end()), 0.f);
    Engine().RunFrames(30);
    const std::string& report = overlay->Report();
    EXPECT_NE(report.find("fps"), std::string::npos) << report;
    EXPECT_NE(report.find("p99"), std::string::npos) << report;
    EXPECT_NE(report.find("draw calls "), std::string::npos) << report;
    EXPECT_NE(report.find("world 0"), std::string::npos) << report;
    const size_t objects = report.find("objects ");
    ASSERT_NE(objects, std::string::npos) << report;
    // "objects " is eight characters long, so the text from there begins with the number, and stoi
    // stops at the first character that is not part of it.
    EXPECT_GT(std::stoi(report.substr(objects + 8)), 100) << "the level's objects are counted";

    Press(engine::Key::F3);
    EXPECT_FALSE(overlay->Visible());
}

TEST_F(DebugToolsScenario, CheatButtonsAddLootJumpBetweenLevelsAndGrantTheBuffs) {
    m_options.debug = true;
    Start();
    CheatMenu* cheats = Tool<CheatMenu>();
    ASSERT_NE(cheats, nullptr);
    Press(engine::Key::F2);
    ASSERT_TRUE(cheats->Visible());
    SaveDataManager& saves = GameManager::Instance()->SaveManager();

    // The balance is read first and the amount taken from the menu itself, so the test holds for
    // any starting gold and any configured amount.
    const int64_t coins = saves.GetCoins();
    Tap(cheats->m_lootButtons[Index(LootType::Gold)]);
    EXPECT_EQ(saves.GetCoins(), coins + cheats->m_lootAmounts[Index(LootType::Gold)]);

    // Gold is checked in the save data, gold bars in the player's loot holder.
    const int goldBars = GameManager::CurrentLevel()->PlayerLootHolder()->GetLootCount(LootType::GoldBar);
    Tap(cheats->m_lootButtons[Index(LootType::GoldBar)]);
    EXPECT_EQ(GameManager::CurrentLevel()->PlayerLootHolder()->GetLootCount(LootType::GoldBar),
              goldBars + cheats->m_lootAmounts[Index(LootType::GoldBar)]);

    Tap(cheats->m_buffButton);
    const CharacterStatus* status = GameManager::CurrentLevel()->Player()->GetComponent<CharacterStatus>();
    // One tap must grant every buff in the menu's list, not just the first.
    for (const Buff& buff : cheats->m_buffs) EXPECT_TRUE(status->GetBuff(buff.type)) << "buff " << static_cast<int>(buff.type);

    // Buttons and level indices both count from 0, so at(2) is the third world, index 2.
    Tap(cheats->m_worldButtons.at(2));
    ASSERT_TRUE(WaitForLevel(LevelType::Peaceful, 2)) << "the third world's button leads there";
    Tap(cheats->m_arenaButtons.at(0));
    ASSERT_TRUE(WaitForLevel(LevelType::Dungeon, 0)) << "the first arena's button leads there";

    // The same pointer is expected, not merely some menu: it hangs under the manager and so is not
    // replaced with the level, and the taps below still go through it.
    ASSERT_EQ(Tool<CheatMenu>(), cheats) << "the menu outlives the level switches";
    // Read afresh, since the balance may have changed during the two level switches.
    const int64_t before = saves.GetCoins();
    Tap(cheats->m_lootButtons[Index(LootType::Gold)]);
    EXPECT_EQ(saves.GetCoins(), before + cheats->m_lootAmounts[Index(LootType::Gold)]);
}

}  // namespace
}  // namespace game
