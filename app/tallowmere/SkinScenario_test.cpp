// Skins on the shipped content, headless: buying a coin skin in the skin window changes the hero in the world,
// the random unlock draws only from its pool at a climbing price, the first skin offer by play time opens once, and
// the skin badges follow what the coins can draw.
#include "app/tallowmere/SessionScenario.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"
#include "ui/framework/UIScrollView.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UISkinElement.h"
#include "ui/game/UISkinPopup.h"
#include "ui/game/UISkinUnlock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

// Fixture that drives the real skin window and reads the skin system, the save data and the hero
// through their live singletons. The static accessors dereference those without a check, so a test
// calls Launch first.
class SkinScenario : public SessionScenario {
protected:
    void Launch() {
        SessionScenario::Launch();
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
        Engine().RunFrames(2);
    }
    static SkinSystem& Skins() { return *SkinSystem::Instance(); }
    static SaveDataManager& Save() { return GameManager::Instance()->SaveManager(); }
    static int SkinNamed(const char* name) { return Skins().Table().GetSkinIndexByName(name); }
    static engine::GameObject& Hero() { return *GameManager::CurrentLevel()->Player(); }
    static const engine::MeshRenderer& Body() {
        return *Hero().GetTransform().Find("Model/Body")->GetGameObject().GetComponent<engine::MeshRenderer>();
    }
    // Returns a reference, so it uses EXPECT_NE: gtest's fatal ASSERT macros compile only in
    // functions returning void.
    UISkinUnlock& OpenWindow() {
        UISkinUnlock* window = GameUIManager::Instance()->OpenSkinSelectionWindow();
        EXPECT_NE(window, nullptr);
        Engine().RunFrames(30);
        return *window;
    }
    // Centres the skin in its category's list, as the player's scrolling would.
    void Centre(UISkinUnlock& window, int skin) {
        // The tab is switched before the scroll, because each category has its own scroll view,
        // addressed by position in that category's list and not by skin index. If the list were
        // {4, 9, 12}, skin 9 would be position 1.
        const SkinCategory category = Skins().GetSkinData(skin).m_category;
        window.ChangeCategory(static_cast<int>(category));
        const std::vector<int> all = Skins().GetTotalSkinIndices(category);
        const int ordinal = static_cast<int>(std::find(all.begin(), all.end(), skin) - all.begin());
        window.m_categories[static_cast<size_t>(category)].customScrollView->SetTargetPositionByIndex(ordinal, 0, false);
        Engine().RunFrames(3);
        // OnBuyWithCoins takes no skin, so a test that buys after this call depends on the
        // selection having followed the scroll.
        ASSERT_EQ(Skins().m_selectedSkinIndex, skin);
    }
};

TEST_F(SkinScenario, BuyingACoinSkinPaysUnlocksEquipsAndDressesTheHero) {
    Launch();
    const int miner = SkinNamed("Miner");
    const int64_t price = Skins().GetSkinData(miner).m_costCoins;
    const engine::Mesh* before = Body().GetMesh();
    // Adds only the difference, which makes the balance exactly price + 7 whatever the save held.
    // With a price of 500 and 20 coins it adds 487, giving 507. The 7 left over tell a correct
    // payment from a balance that was merely emptied.
    Save().AddCoins(price + 7 - Save().GetCoins());
    UISkinUnlock& window = OpenWindow();
    Centre(window, miner);
    window.OnBuyWithCoins();
    Engine().RunFrames(2);
    EXPECT_EQ(Save().GetCoins(), 7);
    EXPECT_TRUE(Skins().HasUnlockedSkin(miner));
    EXPECT_EQ(Skins().GetEquippedSkin(SkinCategory::Character), miner);
    EXPECT_EQ(Body().GetMesh(), Skins().GetSkinData(miner).m_mesh.Get());
    EXPECT_NE(Body().GetMesh(), before);
    EXPECT_TRUE(Hero().GetTransform().Find("Model/Hats/Miner")->GetGameObject().ActiveSelf());

    // The axe follows the weapon skin the same way: the old object goes, the new one is in the hand.
    const int hammer = SkinNamed("Hammer");
    // The 7 coins from the first purchase remain, so adding the full price is enough for the
    // hammer.
    Save().AddCoins(Skins().GetSkinData(hammer).m_costCoins);
    Centre(window, hammer);
    window.OnBuyWithCoins();
    Engine().RunFrames(2);
    const engine::Transform& hand = *Hero().GetTransform().Find("Model/ArmR/Weapon");
    // Exactly one child proves both halves of the swap: a leftover axe would make it two, a
    // missing hammer none.
    ASSERT_EQ(hand.Children().size(), 1u);
    EXPECT_EQ(hand.Children()[0]->GetGameObject().Name(), "Hammer");
}

TEST_F(SkinScenario, RandomUnlockDrawsOnlyFromItsPoolAtAClimbingPriceAndEndsOnTheLastCandidate) {
    Launch();
    UISkinUnlock& window = OpenWindow();
    window.ChangeCategory(static_cast<int>(SkinCategory::Character));
    std::vector<int> pool = Skins().GetSkinsForRandomUnlock(SkinCategory::Character, 0);
    // Three or more candidates give the price at least two climbs to compare before the pool runs
    // dry.
    ASSERT_GE(pool.size(), 3u);
    int lastPrice = 0;
    while (!pool.empty()) {
        const int price = Skins().GetCurrentUnlockRandomCost(SkinCategory::Character, 0);
        EXPECT_GT(price, lastPrice);
        lastPrice = price;
        // Tops the balance up to exactly the price, so the zero expected after the draw shows that
        // this price was charged, no more and no less.
        Save().AddCoins(price - Save().GetCoins());
        const std::vector<int> unlockedBefore = Skins().GetUnlockedSkinIndices(SkinCategory::Character);
        window.OnUnlockRandom();
        ASSERT_TRUE(window.IsUnlockRunning());
        window.OnClose();   // refused while the draw runs
        ASSERT_TRUE(Engine().RunUntil([&] { return !window.IsUnlockRunning(); }, 10 * 60));
        EXPECT_TRUE(window.GetGameObject().ActiveSelf());
        const std::vector<int> unlockedAfter = Skins().GetUnlockedSkinIndices(SkinCategory::Character);
        // Each round must unlock exactly one skin. The assertion also ends the test if a draw
        // unlocks nothing, where the loop could otherwise go on with an unchanged pool.
        ASSERT_EQ(unlockedAfter.size(), unlockedBefore.size() + 1);
        std::vector<int> won;
        // set_difference needs both lists in ascending order, so this relies on
        // GetUnlockedSkinIndices returning them sorted. What remains is the skin this draw added.
        std::set_difference(unlockedAfter.begin(), unlockedAfter.end(), unlockedBefore.begin(), unlockedBefore.end(),
                            std::back_inserter(won));
        ASSERT_EQ(won.size(), 1u);
        EXPECT_NE(std::find(pool.begin(), pool.end(), won[0]), pool.end()) << "won skin " << won[0];
        // Looks at the won skin's own flags, so the check does not rest on GetSkinsForRandomUnlock
        // alone.
        EXPECT_FALSE(Skins().GetSkinData(won[0]).HasFlag(SkinFlags::WatchRV | kSkinFlagsSpecialPopups));
        EXPECT_EQ(Save().GetCoins(), 0);
        // With a single candidate left there is no chance in the draw, so the winner is known
        // beforehand.
        if (pool.size() == 1) {
            EXPECT_EQ(won[0], pool[0]);
        }
        pool = Skins().GetSkinsForRandomUnlock(SkinCategory::Character, 0);
    }
    // The pool is empty by now, yet these skins must still be locked: drawing everything does not
    // hand out the special ones.
    for (const char* special : {"Farmer", "Knight", "Samurai", "Ranger", "Wizard"}) {
        EXPECT_FALSE(Skins().HasUnlockedSkin(SkinNamed(special))) << special;
    }
}

TEST_F(SkinScenario, FirstSkinOfferOpensOnceAfterItsPlayTimeAndNeverAgainAfterARestart) {
    Launch();
    const SkinPopupTimeData first = GameManager::Data()->m_skinPopupTimes.at(0);   // a copy: the restart drops the tuning
    // Yields the popup only while it is enabled and not closing, so an offer on its way out
    // already counts as gone. It looks the popup up afresh on each call, which keeps it usable
    // after the second Launch.
    const auto openOffer = [] {
        const auto* popup = dynamic_cast<const UISkinPopup*>(GameUIManager::Instance()->GetUIElement("ui/windows/skin_popup"));
        return popup && popup->IsActiveAndEnabled() && !popup->IsClosing() ? popup : nullptr;
    };
    // Moves the play time to one second before the offer is due. For an offer at 120 s and a save
    // at 4 s it adds 115, giving 119. The next ten frames are too few to cover the last second.
    Save().AddPlayTime(first.playTime - Save().PlayTime() - 1.0);
    Engine().RunFrames(10);
    EXPECT_EQ(openOffer(), nullptr) << "a second too early";
    ASSERT_TRUE(Engine().RunUntil([&] { return openOffer() != nullptr; }, 3 * 60));
    EXPECT_EQ(openOffer()->SkinIndex(), SkinNamed(first.skinName.c_str()));
    EXPECT_TRUE(Save().HasSeenSkinPopup(first.skinName));
    GameUIManager::Instance()->CloseUIElement(const_cast<UISkinPopup*>(openOffer()));
    Engine().RunFrames(120);
    EXPECT_EQ(openOffer(), nullptr);
    // The save must be written before the second Launch, which stands for the restart, so that the
    // record of the seen offer can be read back.
    ASSERT_TRUE(Save().Save());

    Launch();
    Engine().RunFrames(120);
    EXPECT_EQ(openOffer(), nullptr);
    // Having been shown the offer and closing it must not grant the skin.
    EXPECT_FALSE(Skins().HasUnlockedSkin(SkinNamed(first.skinName.c_str())));
}

// The badges on the HUD's skin button and on the window's tabs show exactly while a random unlock is affordable:
// the button's for either category, a tab's for its own; a category with nothing left to draw shows none.
TEST_F(SkinScenario, SkinBadgesShowWhileARandomUnlockIsAffordable) {
    Launch();
    UISkinUnlock& window = OpenWindow();
    const auto shown = [](const engine::Button* button) {
        return button->GetGameObject().GetTransform().Find("Badge")->GetGameObject().ActiveSelf();
    };
    // Runs two frames before reading, so the badges can react to the changed coins. The order is
    // the HUD button, the hero tab, the weapon tab.
    const auto badges = [&] {
        Engine().RunFrames(2);
        return std::vector<bool> {shown(HUD::Instance()->m_buttonSkinSelection.Get()),
                                  shown(window.m_categories[0].button.Get()), shown(window.m_categories[1].button.Get())};
    };
    const int hero = Skins().GetCurrentUnlockRandomCost(SkinCategory::Character, 0);
    const int axe = Skins().GetCurrentUnlockRandomCost(SkinCategory::Weapon, 0);
    ASSERT_LT(hero, axe) << "the cases below need the hero's draw to be the cheaper";

    // The balance climbs through both thresholds. With draws costing 100 and 150 it is set to 99,
    // then 100, then 150.
    Save().AddCoins(hero - 1 - Save().GetCoins());
    EXPECT_EQ(badges(), (std::vector<bool> {false, false, false})) << "a coin short";
    Save().AddCoins(1);
    EXPECT_EQ(badges(), (std::vector<bool> {true, true, false})) << "the hero's draw affordable";
    Save().AddCoins(axe - hero);
    EXPECT_EQ(badges(), (std::vector<bool> {true, true, true})) << "both affordable";

    // Empties the hero pool without a draw. The large balance that follows leaves the empty pool
    // as the only reason for the hero tab to lose its badge.
    for (int skin : Skins().GetSkinsForRandomUnlock(SkinCategory::Character, 0)) Skins().UnlockSkin(skin, "test");
    Save().AddCoins(100000);
    EXPECT_EQ(badges(), (std::vector<bool> {true, false, true})) << "no hero skin left to draw";
    // One coin short of the weapon draw still covers the hero draw's earlier price, since that was
    // the cheaper. The HUD badge must stay off all the same, because an affordable price counts
    // only where something is left to draw.
    Save().AddCoins(axe - 1 - Save().GetCoins());
    EXPECT_EQ(badges(), (std::vector<bool> {false, false, false}));
}

}  // namespace
}  // namespace game
