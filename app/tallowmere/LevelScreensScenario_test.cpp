// The screens that move the player between levels, on the shipped content, headless: the world map opened from
// the HUD, the two screens after a won arena with the gold doubled by a rewarded ad, and the announcement of a new
// world. The local ad network answers the rewarded ad (--ad-watch).
#include "ads/GameRewardedAdButton.h"
#include "app/tallowmere/SessionScenario.h"
#include "core/TimeScaleManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BuildingTrigger.h"
#include "game/flow/CheckForNewWorldUnlock.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UILevelElement.h"
#include "ui/game/UILevelSelection.h"
#include "ui/game/UINewWorldUnlocked.h"
#include "ui/game/UIWinScreen.h"
#include "ui/game/UIWinScreen2.h"
#include "ui/game/UIWSGetLootRV.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

class LevelScreensScenario : public SessionScenario {
protected:
    void SetUp() override {
        SessionScenario::SetUp();
        m_options.seed = 3;
        m_options.adsInitDelay = 0;
    }
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    void LaunchReady() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
    }
    void Switch(LevelType type, int index) {
        GameManager::Instance()->SwitchLevel(type, index, "", false);
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10));
        ASSERT_EQ(GameManager::CurrentLevelType(), type);
        ASSERT_EQ(GameManager::CurrentLevelIndex(), index);
    }
    static SaveData& Record() { return GameManager::Instance()->SaveManager().Data(); }
    // The unique window of a template, open and done with its opening.
    template <class T> static T* OpenWindow(const std::string& name) {
        auto* window = dynamic_cast<T*>(GameUIManager::Instance()->GetUIElement(name));
        return window && window->GetGameObject().ActiveSelf() && !window->IsClosing() ? window : nullptr;
    }
    static UILevelSelection* Selection() { return OpenWindow<UILevelSelection>("ui/windows/level_selection"); }
    static UIWinScreen* WinScreen() { return OpenWindow<UIWinScreen>("ui/windows/win_screen"); }
    static UIWinScreen2* WinScreen2() { return OpenWindow<UIWinScreen2>("ui/windows/win_screen_2"); }
    static UINewWorldUnlocked* AnnouncedWorld() {
        GameUIManager& windows = *GameUIManager::Instance();
        for (UIElement* element : windows.GetAllUIElements(windows.PopupWindowLayer())) {
            if (auto* found = dynamic_cast<UINewWorldUnlocked*>(element); found && !found->IsClosing()) return found;
        }
        return nullptr;
    }
    static int CarriedGold() {
        return GameManager::CurrentLevel()->PlayerLootHolder()->GetLootCount(LootType::Gold);
    }
    // The first world's main building raised far enough to open the second world.
    void OpenSecondWorld() {
        const auto* watcher = GameManager::Instance()->GetGameObject().GetComponentInChildren<CheckForNewWorldUnlock>();
        ASSERT_NE(watcher, nullptr);
        ASSERT_TRUE(RunUntil([&] { return watcher->IsInitialized(); }, 1)) << "unlocks before it starts are not news";
        engine::Transform* hall = GameManager::CurrentLevel()->GetTransform().Find("MainHall");
        ASSERT_NE(hall, nullptr);
        auto* building = hall->GetGameObject().GetComponent<BuildingTrigger>();
        ASSERT_NE(building, nullptr);
        const int tuned = GameManager::Data()->m_mainLevelDataArray[1].unlockConditionMinMainBuildingLevel;
        while (building->UpgradeLevel() < tuned && building->CanUpgrade()) building->Upgrade();
    }
    void OpenMapFromHud() {
        engine::Button* button = HUD::Instance()->m_buttonLevelSelection.Get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsInteractable());
        button->Press();
        ASSERT_TRUE(RunUntil([] { return Selection() && !Selection()->IsPlayingAnimation(); }, 3));
    }
    // An arena won as its last wave falls; the win screen follows after the tuning's delay.
    void WinArena() {
        Switch(LevelType::Dungeon, 0);
        GameManager::CurrentLevel()->CompleteLevel();
        Engine().RunFrames(1);
        EXPECT_EQ(WinScreen(), nullptr) << "the win screen waits for its delay";
        ASSERT_TRUE(RunUntil([] { return WinScreen() != nullptr; }, GameManager::Data()->m_winScreenDelay + 1));
    }
};

// Every world is listed with its own name in world order; a locked world and the world being played do nothing;
// once the second world opens, choosing it closes the map and takes the player there.
TEST_F(LevelScreensScenario, WorldMapListsEveryWorldRefusesLockedOnesAndSwitchesToAnUnlockedOne) {
    LaunchReady();
    OpenMapFromHud();
    const auto& worlds = GameManager::Instance()->m_mainWorldLevels;
    const auto& elements = Selection()->Elements();
    ASSERT_EQ(elements.size(), worlds.size());
    ASSERT_GE(elements.size(), 3u);
    for (size_t i = 0; i < elements.size(); ++i) {
        const UILevelElement& element = *elements[i];
        const LevelManager* level = UITemplateCheck::FindOnNode<LevelManager>(*worlds[i], 0);
        SCOPED_TRACE("world " + std::to_string(i));
        EXPECT_EQ(element.LevelIndex(), static_cast<int>(i));
        EXPECT_EQ(element.m_textName->GetText(), level->m_nameInUI);
        EXPECT_EQ(element.m_imageIcon->m_sprite.Name(), level->m_iconInUI.Name());
        const bool unlocked = i == 0;
        EXPECT_EQ(element.Unlocked(), unlocked);
        EXPECT_EQ(element.m_lockObj->ActiveSelf(), !unlocked);
        EXPECT_EQ(element.m_button->IsInteractable(), unlocked);
        EXPECT_EQ(element.m_currentHighlight->ActiveSelf(), i == 0) << "the world being played is highlighted";
    }

    for (int refused : {1, 0}) {
        SCOPED_TRACE("clicked world " + std::to_string(refused));
        elements[refused]->OnClicked();
        Engine().RunFrames(2);
        EXPECT_FALSE(GameManager::Instance()->IsSwitchingLevel());
        EXPECT_NE(Selection(), nullptr) << "the map stays open";
    }

    OpenSecondWorld();
    Selection()->Close();
    ASSERT_TRUE(RunUntil([] { return Selection() == nullptr; }, 3));
    // The building opens the world at once, and its announcement comes first.
    ASSERT_TRUE(RunUntil([] { return AnnouncedWorld() != nullptr; }, 3));
    AnnouncedWorld()->m_buttonClose->Press();
    ASSERT_TRUE(RunUntil([] { return !AnnouncedWorld(); }, 3));
    OpenMapFromHud();
    ASSERT_TRUE(elements[1]->Unlocked()) << "each opening shows the worlds unlocked now";
    EXPECT_FALSE(elements[1]->m_lockObj->ActiveSelf());
    elements[1]->m_button->Press();
    EXPECT_EQ(Selection(), nullptr);
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10));
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Peaceful);
}

// In an arena the map cannot be opened from the HUD, but a map opened before lets the player choose any unlocked
// world, also the one whose index is the arena's.
TEST_F(LevelScreensScenario, FromAnArenaEveryUnlockedWorldCanBeChosen) {
    LaunchReady();
    OpenMapFromHud();
    Selection()->Close();
    Switch(LevelType::Dungeon, 0);
    EXPECT_FALSE(HUD::Instance()->m_buttonLevelSelection->IsInteractable());
    auto* selection = dynamic_cast<UILevelSelection*>(GameUIManager::Instance()->GetUIElement("ui/windows/level_selection"));
    ASSERT_NE(selection, nullptr);
    GameUIManager::Instance()->ActivateUniqueUIElement(*HUD::Instance()->m_levelSelectionPrefab, UILifeTime::Permanent,
                                                       false, GameUIManager::Instance()->PopupWindowLayer());
    selection->Elements()[0]->OnClicked();
    ASSERT_TRUE(GameManager::Instance()->IsSwitchingLevel());
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10));
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Peaceful);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);
}

struct WinCase {
    const char* name;
    bool watchAd;
};

class WinScreenScenario : public LevelScreensScenario, public ::testing::WithParamInterface<WinCase> {};

// A won arena counts in the save record, shows its gold and multiplier, and pays the gold once: multiplied (the
// shipped tuning doubles it) after a watched ad, as it stands after "No thanks" (tapped twice). The second screen follows and goes home; the count
// is in the save file when the game starts again.
TEST_P(WinScreenScenario, WonArenaPaysItsGoldOnceAndCountsInTheSave) {
    const WinCase& c = GetParam();
    m_options.adWatch = "finish";
    LaunchReady();
    WinArena();
    UIWinScreen& screen = *WinScreen();
    const int goldOnWin = GameManager::CurrentLevel()->m_goldOnWin;
    const int multiplier = GameManager::Data()->m_goldOnWinRVMultiplier;
    EXPECT_EQ(Record().m_dungeonLevelCount, 1);
    EXPECT_EQ(screen.Gold(), goldOnWin);
    EXPECT_EQ(screen.m_textGold->GetText(), std::to_string(goldOnWin));
    EXPECT_EQ(screen.m_textGoldMultiplier->GetText(), "x" + std::to_string(multiplier));
    EXPECT_EQ(screen.m_textLevelName->GetText(), "ARENA 1");

    const int paid = c.watchAd ? goldOnWin * multiplier : goldOnWin;
    const int before = CarriedGold();
    if (c.watchAd) {
        GameRewardedAdButton& ad = *screen.m_rvButtonGoldMultiplier;
        ASSERT_TRUE(RunUntil([&] { return ad.CanBePressed(); }, 15)) << "the rewarded ad loads";
        ad.GetButton()->Press();
        ASSERT_TRUE(RunUntil([] { return WinScreen() == nullptr; }, 60)) << "the ad is watched to its end";
    } else {
        screen.m_buttonContinue->Press();
        screen.m_buttonContinue->Press();
        EXPECT_EQ(WinScreen(), nullptr);
    }
    ASSERT_TRUE(RunUntil([] { return WinScreen2() != nullptr; }, 3));
    Engine().RunFrames(2);
    EXPECT_EQ(CarriedGold() - before, paid);
    EXPECT_EQ(WinScreen2()->m_textLevelName->GetText(), "ARENA 1");

    WinScreen2()->m_buttonHome->Press();
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10));
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Peaceful);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);

    LaunchReady();
    EXPECT_EQ(Record().m_dungeonLevelCount, 1) << "the won arena was saved";
    EXPECT_EQ(CarriedGold(), before + paid) << "and its gold with it";
}

INSTANTIATE_TEST_SUITE_P(Answers, WinScreenScenario,
                         ::testing::Values(WinCase{"NoThanks", false}, WinCase{"WatchedAd", true}),
                         [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

// The win screen's delay runs on unscaled time: a game paused after the win (by a pop-up) does not hold it back.
TEST_F(LevelScreensScenario, TheWinScreenFollowsItsDelayAlsoWhileTheGameIsPaused) {
    LaunchReady();
    Switch(LevelType::Dungeon, 0);
    GameManager::CurrentLevel()->CompleteLevel();
    TimeScaleManager::Pause();
    const float delay = GameManager::Data()->m_winScreenDelay;
    ASSERT_GT(delay, 0.2f);
    Engine().RunFrames(static_cast<int>(delay * 60) - 6);
    EXPECT_EQ(WinScreen(), nullptr) << "not before its delay";
    EXPECT_TRUE(RunUntil([] { return WinScreen() != nullptr; }, 0.5f)) << "on time, though the game is paused";
    TimeScaleManager::Unpause();
}

struct NextArenaCase {
    const char* name;
    int wonBefore;   // the save's arena count when the arena is entered
    int arena;       // the arena entered, the one the save names
};

class NextArenaScenario : public LevelScreensScenario, public ::testing::WithParamInterface<NextArenaCase> {};

// "Next" on the second screen leads into the arena the win chose: the following one while arenas are still unseen,
// and after the last one another arena than the one just won, never a tap that only closes the screen.
TEST_P(NextArenaScenario, NextLeadsIntoTheArenaTheWinChose) {
    const NextArenaCase& c = GetParam();
    LaunchReady();
    Record().m_dungeonLevelCount = c.wonBefore;
    Record().m_dungeonLevelIndex = c.arena;
    Switch(LevelType::Dungeon, c.arena);
    GameManager::CurrentLevel()->CompleteLevel();
    ASSERT_TRUE(RunUntil([] { return WinScreen() != nullptr; }, GameManager::Data()->m_winScreenDelay + 1));
    const int chosen = Record().m_dungeonLevelIndex;
    EXPECT_NE(chosen, c.arena);
    WinScreen()->m_buttonContinue->Press();
    ASSERT_TRUE(RunUntil([] { return WinScreen2() != nullptr; }, 3));
    EXPECT_EQ(WinScreen2()->m_textLevelName->GetText(), "ARENA " + std::to_string(c.wonBefore + 1));
    WinScreen2()->m_buttoNext->Press();
    ASSERT_TRUE(GameManager::Instance()->IsSwitchingLevel()) << "the tap starts a switch";
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10));
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Dungeon);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), chosen);
    EXPECT_EQ(WinScreen2(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arenas, NextArenaScenario,
                         ::testing::Values(NextArenaCase{"FirstLeadsToTheSecond", 0, 0},
                                           NextArenaCase{"LastLeadsToAnother", 2, 2},
                                           NextArenaCase{"LaterWinNeverRepeats", 6, 1}),
                         [](const ::testing::TestParamInfo<NextArenaCase>& info) { return std::string(info.param.name); });

// A world unlocked during play is announced with its name and icon; the announcement closes the other windows
// and its close button removes it.
TEST_F(LevelScreensScenario, NewlyUnlockedWorldIsAnnouncedOverTheOtherWindows) {
    LaunchReady();
    OpenMapFromHud();
    OpenSecondWorld();
    GameManager::Instance()->SaveManager().Save();   // a saved record is read again by the unlock watcher
    ASSERT_TRUE(RunUntil([] { return AnnouncedWorld() != nullptr; }, 3));
    UINewWorldUnlocked* window = AnnouncedWorld();
    const LevelManager* world = UITemplateCheck::FindOnNode<LevelManager>(*GameManager::Instance()->m_mainWorldLevels[1], 0);
    EXPECT_EQ(window->WorldIndex(), 1);
    EXPECT_EQ(window->m_textWorldName->GetText(), world->m_nameInUI);
    EXPECT_EQ(window->m_worldIcon->m_sprite.Name(), world->m_iconInUI.Name());
    EXPECT_TRUE(RunUntil([] { return Selection() == nullptr; }, 3)) << "the map was closed";
    window->m_buttonClose->Press();
    EXPECT_TRUE(RunUntil([] { return !AnnouncedWorld(); }, 3)) << "closing removes it";
}

// The unattended player answers both screens after a won arena: over several seeds it takes the gold as it stands
// and multiplied by a watched ad, and it leaves the won arena every time (home, or on when the next arena is
// another one).
TEST_F(LevelScreensScenario, AutoplayAnswersTheWinScreensAndLeavesTheArena) {
    m_options.autoplay = true;
    m_options.adWatch = "finish";
    std::set<int> paidFactors;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        m_options.seed = seed;
        LaunchReady();
        WinArena();
        const int gold = WinScreen()->Gold();
        const int before = CarriedGold();
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->IsSwitchingLevel(); }, 60)) << "it chose a way on";
        const int paid = CarriedGold() - before;
        EXPECT_EQ(paid % gold, 0);
        paidFactors.insert(paid / gold);
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10));
        EXPECT_EQ(WinScreen2(), nullptr);
    }
    EXPECT_EQ(paidFactors, (std::set<int>{1, GameManager::Data()->m_goldOnWinRVMultiplier}));
}

// The unattended player closes a new world's announcement, opens the map from the HUD and travels to that world.
TEST_F(LevelScreensScenario, AutoplayTravelsToANewlyAnnouncedWorldByTheMap) {
    m_options.autoplay = true;
    LaunchReady();
    OpenSecondWorld();
    GameManager::Instance()->SaveManager().Save();
    ASSERT_TRUE(RunUntil([] { return AnnouncedWorld() != nullptr; }, 3));
    bool mapSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            mapSeen = mapSeen || Selection() != nullptr;
            return GameManager::CurrentLevelIndex() == 1 && !GameManager::Instance()->IsSwitchingLevel();
        },
        30));
    EXPECT_TRUE(mapSeen) << "it went by the map";
    EXPECT_EQ(AnnouncedWorld(), nullptr);
}

// The wood sign by the first world's start: its panel opens while the player stands at it and closes when the
// player walks off; a watched ad puts its wood on the player's stack even when the player carries all it can.
TEST_F(LevelScreensScenario, LootSignOpensAtThePlayerAndPaysBeyondTheCarryingCapacity) {
    m_options.adWatch = "finish";
    LaunchReady();
    LevelManager& level = *GameManager::CurrentLevel();
    UIWSGetLootRV* sign = level.GetGameObject().GetComponentInChildren<UIWSGetLootRV>();
    ASSERT_NE(sign, nullptr) << "the sign stands in the first world";
    EXPECT_EQ(sign->m_textLootCount->GetText(), "+" + std::to_string(sign->m_lootCount));
    EXPECT_EQ(sign->m_lootIcon->m_sprite.Name(),
              GameManager::Data()->m_lootIconsByType[static_cast<int>(sign->m_lootType)].Name());
    engine::Rigidbody& body = *level.Player()->GetComponent<engine::Rigidbody>();
    const engine::Vector3 start = body.GetTransform().Position();
    const engine::Transform& card = *sign->m_lootIcon->GetTransform().Parent();   // the panel
    Engine().RunFrames(30);
    EXPECT_FALSE(sign->IsOpen());
    EXPECT_LT(card.LocalScale().x, 0.01f) << "closed while the player is away";

    ILootHolder& holder = *level.PlayerLootHolder();
    holder.AddLoot(sign->m_lootType, 100000, false, std::nullopt, std::nullopt, true, false);
    const int full = holder.GetLootCount(sign->m_lootType);
    holder.AddLoot(sign->m_lootType, 1, false, std::nullopt, std::nullopt, true, false);
    ASSERT_EQ(holder.GetLootCount(sign->m_lootType), full) << "the player carries all it can";

    body.SetPosition(sign->GetTransform().Position());
    ASSERT_TRUE(RunUntil([&] { return sign->IsOpen(); }, 2));
    Engine().RunFrames(30);
    EXPECT_NEAR(card.LocalScale().x, 1.f, 0.01f) << "the panel has opened";
    GameRewardedAdButton& ad = *sign->m_rvButtonGetLoot;
    ASSERT_TRUE(RunUntil([&] { return ad.CanBePressed(); }, 15));
    ad.GetButton()->Press();
    ASSERT_TRUE(RunUntil([&] { return holder.GetLootCount(sign->m_lootType) != full; }, 60));
    EXPECT_EQ(holder.GetLootCount(sign->m_lootType), full + sign->m_lootCount);

    body.SetPosition(start);
    ASSERT_TRUE(RunUntil([&] { return !sign->IsOpen(); }, 2));
    Engine().RunFrames(30);
    EXPECT_LT(card.LocalScale().x, 0.01f);
}

}  // namespace
}  // namespace game
