// Rewards a player is handed on the shipped content, headless: the chest room of a tuned player level (one chest
// free, the others for a watched ad, the game paused until it closes), the reward-received pop-up, the HUD's
// boost button, and the gold for the time the game was closed. The local ad network answers every ad by watching
// it to the end unless a case says otherwise.
#include "ads/GameRewardedAdButton.h"
#include "app/tallowmere/SessionScenario.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/TimeScaleManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "save/SaveDataFunctions.h"
#include "save/manager/BinaryDate.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UIChest.h"
#include "ui/game/UIChestRoom.h"
#include "ui/game/UIIdleGold.h"
#include "ui/game/UIIdleGoldConfirmation.h"
#include "ui/game/UIPlayerExpBar.h"
#include "ui/game/UIRewardDisplay.h"
#include "ui/game/UIRewardReceived.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class RewardsScenario : public SessionScenario {
protected:
    void SetUp() override {
        SessionScenario::SetUp();
        m_options.adsInitDelay = 0;
        m_options.adWatch = "finish";
        m_options.adLength = 1;
    }
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    // Started, initialised, and with the rewarded ad loaded.
    void LaunchReady() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        ASSERT_TRUE(RunUntil([] { return GameManager::Ads() && GameManager::Ads()->IsAdReady(1); }, 10));
    }
    static GameUIManager& Windows() { return *GameUIManager::Instance(); }
    static SaveDataManager& Save() { return GameManager::Instance()->SaveManager(); }
    static const ILootHolder& Holder() { return *GameManager::CurrentLevel()->PlayerLootHolder(); }
    static CharacterStatus& PlayerStatus() {
        return *GameManager::CurrentLevel()->Player()->GetComponent<CharacterStatus>();
    }
    // Once the player could press it: the button's look follows the ad state a frame later.
    void PressWhenReady(GameRewardedAdButton& button) {
        ASSERT_TRUE(RunUntil([&] { return button.CanBePressed() && button.GetButton()->IsInteractable(); }, 5));
        button.GetButton()->Press();
    }
    std::filesystem::path SaveFile() const { return m_root / "data" / "Tallowmere.dat"; }
    std::optional<SaveData> QuitAndLoad() {
        m_session->Quit();
        return SaveDataFunctions::Load(SaveFile());
    }
    // The first window of a kind on the popup layer that is not on its way out.
    template <class W> static W* OpenWindow() {
        for (UIElement* element : Windows().GetAllUIElements(Windows().PopupWindowLayer())) {
            auto* window = dynamic_cast<W*>(element);
            if (window && !window->IsRemoved() && window->GetGameObject().ActiveSelf()) return window;
        }
        return nullptr;
    }
};

const ChestRoomData* TunedRoom(int playerLevel) {
    for (const ChestRoomData& room : GameManager::Data()->m_chestRooms) {
        if (room.playerLevel == playerLevel) return &room;
    }
    return nullptr;
}

bool Shown(const engine::Component* component) { return component && component->GetGameObject().ActiveSelf(); }

// The first tuned room: the experience of its level is gained, the level-up opens the paused room with every
// chest closed; a close before any chest is open does nothing; the free first chest pays its gold and offers the
// others for ads; a watched ad opens the skin chest; closing unpauses, and both rewards are in the save.
TEST_F(RewardsScenario, TheTunedLevelOpensThePausedChestRoomAndItsChestsRewardsAreSaved) {
    LaunchReady();
    const ChestRoomData* tuned = TunedRoom(3);
    ASSERT_NE(tuned, nullptr) << "a chest room opens at player level 3";
    ASSERT_EQ(tuned->chestRewards[0].rewardType, RewardType::Loot);
    ASSERT_EQ(tuned->chestRewards[0].lootType, LootType::Gold) << "gold, which no carrying capacity holds back";
    ASSERT_EQ(tuned->chestRewards[2].rewardType, RewardType::Skin);
    const int skin = Save().m_skinTable->GetSkinIndexByName(tuned->chestRewards[2].skinName);
    ASSERT_GE(skin, 0) << "the reward names a skin of the skin table";
    const int before = Holder().GetLootCount(LootType::Gold);
    const int gold = tuned->chestRewards[0].lootCount;

    const auto& needs = GameManager::Data()->m_playerNeededExpPerLevel;
    Save().AddPlayerExp(needs[0] + needs[1]);
    ASSERT_EQ(GameManager::SaveRecord()->m_playerLevel, 2);
    EXPECT_EQ(Windows().ChestRoom(), nullptr) << "the room waits for the experience bar to show the level";
    ASSERT_TRUE(RunUntil([] { return GameUIManager::Instance()->ChestRoom() != nullptr; }, 10));
    UIChestRoom& room = *Windows().ChestRoom();
    EXPECT_EQ(room.Data().playerLevel, 3);
    EXPECT_TRUE(TimeScaleManager::IsPaused());
    EXPECT_EQ(room.m_levelText->GetText(), "LEVEL 3");
    ASSERT_EQ(room.m_chests.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const UIChest& chest = *room.m_chests[i];
        EXPECT_EQ(chest.GetState(), UIChest::State::DefaultButton) << i;
        EXPECT_TRUE(Shown(chest.m_button.Get()));
        EXPECT_FALSE(Shown(chest.m_rvButton.Get()));
    }
    EXPECT_EQ(room.m_chests[0]->m_rewardDisplay->m_textAmount->GetText(), RewardAmountText(gold));
    EXPECT_EQ(room.m_chests[2]->m_rewardDisplay->m_textName->GetText(), tuned->chestRewards[2].skinName);
    EXPECT_EQ(room.m_chests[2]->m_rewardDisplay->m_imageIcon->m_sprite.Get(), Save().m_skinTable->Get(skin).m_icon.Get())
        << "the skin's own icon";
    EXPECT_FALSE(Shown(room.m_chests[2]->m_rewardDisplay->m_textAmount.Get())) << "a skin has no amount";

    room.m_buttonClose->Press();
    Engine().RunFrames(30);
    EXPECT_EQ(Windows().ChestRoom(), &room) << "no chest is open yet";

    room.m_chests[0]->m_button->Press();
    Engine().RunFrames(2);
    EXPECT_EQ(room.OpenedChestCount(), 1);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), before + gold);
    EXPECT_EQ(room.m_chests[0]->GetState(), UIChest::State::Opened);
    EXPECT_FALSE(Shown(room.m_chests[0]->m_button.Get()));
    EXPECT_FALSE(Shown(room.m_chests[0]->m_rvButton.Get()));
    EXPECT_TRUE(room.m_chests[0]->m_enableOnOpen->ActiveSelf());
    for (size_t other : {1u, 2u}) {
        EXPECT_EQ(room.m_chests[other]->GetState(), UIChest::State::RV) << other;
        EXPECT_FALSE(Shown(room.m_chests[other]->m_button.Get()));
        EXPECT_TRUE(Shown(room.m_chests[other]->m_rvButton.Get()));
    }

    PressWhenReady(*room.m_chests[2]->m_rvButton);
    ASSERT_TRUE(RunUntil([&] { return room.m_chests[2]->GetState() == UIChest::State::Opened; }, 5));
    EXPECT_EQ(room.m_chests[1]->GetState(), UIChest::State::RV) << "the other chest is still offered";
    EXPECT_EQ(room.OpenedChestCount(), 2);

    room.m_buttonClose->Press();
    ASSERT_TRUE(RunUntil([] { return GameUIManager::Instance()->ChestRoom() == nullptr; }, 2));
    EXPECT_FALSE(TimeScaleManager::IsPaused());

    const std::optional<SaveData> saved = QuitAndLoad();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved->m_lootTypeCounts)[static_cast<int>(LootType::Gold)], before + gold);
    const std::vector<int>& unlocked = saved->m_unlockSkinIndices->Items();
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), skin), unlocked.end()) << "the skin chest unlocked its skin";
    EXPECT_EQ((*saved->m_equippedSkins)[Save().m_skinTable->CategoryOf(skin)], skin) << "and equipped it";
}

// Nothing but play: the unattended player gains the levels, the experience bar's own level-up opens the tuned
// room, the player's taps open the free chest (and maybe one for an ad) and close the room, and what the opened
// chests gave is in the save.
TEST_F(RewardsScenario, AutoplayReachesTheTunedLevelAndTheRoomItOpensPaysIntoTheSave) {
    m_options.autoplay = true;
    LaunchReady();
    ASSERT_LT(GameManager::SaveRecord()->m_playerLevel, 2);
    ASSERT_TRUE(RunUntil([] { return GameUIManager::Instance()->ChestRoom() != nullptr; }, 5 * 60))
        << "autoplay reached the first tuned level within five minutes of play";
    UIChestRoom& room = *Windows().ChestRoom();
    EXPECT_EQ(room.Data().playerLevel, 3);
    EXPECT_EQ(UIPlayerExpBar::Instance()->CurrentLevelIndex(), 2) << "opened by the bar's level-up, not the record";
    const engine::Ref<UIChestRoom> alive = &room;
    const std::vector<int> lootBefore = GameManager::SaveRecord()->m_lootTypeCounts->Items();

    std::vector<Reward> opened;
    std::vector<bool> seen(room.m_chests.size(), false);
    const bool answered = RunUntil([&] {
        if (!alive || !alive->GetGameObject().ActiveSelf()) return true;
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] || alive->m_chests[i]->GetState() != UIChest::State::Opened) continue;
            seen[i] = true;
            opened.push_back(alive->m_chests[i]->GetReward());
        }
        return false;
    }, 60);
    ASSERT_TRUE(answered) << "autoplay closed the room";
    ASSERT_FALSE(opened.empty()) << "the free chest was opened before the room could close";
    EXPECT_FALSE(TimeScaleManager::IsPaused());

    const std::optional<SaveData> saved = QuitAndLoad();
    ASSERT_TRUE(saved);
    for (const Reward& reward : opened) {
        if (reward.rewardType == RewardType::Skin) {
            const int skin = Save().m_skinTable->GetSkinIndexByName(reward.skinName);
            const std::vector<int>& unlocked = saved->m_unlockSkinIndices->Items();
            EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), skin), unlocked.end()) << reward.skinName;
        } else {
            const int type = static_cast<int>(reward.lootType);
            EXPECT_EQ((*saved->m_lootTypeCounts)[type], lootBefore[type] + reward.lootCount) << type;
        }
    }
}

// The pop-up shows what was received, pauses the game, and closes itself after its time on the unscaled clock.
TEST_F(RewardsScenario, TheRewardReceivedPopupShowsTheRewardWhileThePauseItHoldsRuns) {
    LaunchReady();
    struct Case {
        Reward reward;
        const char* amount;   // nullptr: hidden
        const char* name;
        const char* icon;
    };
    for (const Case& c : {Case{{RewardType::Loot, LootType::Gold, 1250, ""}, "+1.2K", nullptr, "sprites/loot_gold"},
                          Case{{RewardType::Skin, LootType::Invalid, 0, "Knight"}, nullptr, "Knight", "ui/skins/knight"}}) {
        SCOPED_TRACE(c.reward.skinName);
        Windows().OpenRewardReceivedWindow(c.reward);
        UIRewardReceived* popup = OpenWindow<UIRewardReceived>();
        ASSERT_NE(popup, nullptr);
        const engine::Ref<UIRewardReceived> alive = popup;
        EXPECT_TRUE(TimeScaleManager::IsPaused());
        const UIRewardDisplay& display = *popup->m_rewardDisplay;
        EXPECT_EQ(Shown(display.m_textAmount.Get()), c.amount != nullptr);
        if (c.amount) { EXPECT_EQ(display.m_textAmount->GetText(), c.amount); }
        EXPECT_EQ(Shown(display.m_textName.Get()), c.name != nullptr);
        if (c.name) { EXPECT_EQ(display.m_textName->GetText(), c.name); }
        EXPECT_EQ(display.m_imageIcon->m_sprite.Name(), c.icon);

        const float closeTime = popup->m_closeTime;
        Engine().RunFrames(static_cast<int>(closeTime * 60) - 5);
        EXPECT_TRUE(alive) << "still up just before its time";
        EXPECT_TRUE(RunUntil([&] { return !alive; }, 0.5f));
        EXPECT_FALSE(TimeScaleManager::IsPaused());
    }
}

// A watched boost ad gives every buff of the list, and the button stays off while the first one runs.
TEST_F(RewardsScenario, TheBoostButtonGivesItsBuffsAndIsOffWhileTheFirstRuns) {
    LaunchReady();
    HUD& hud = *HUD::Instance();
    ASSERT_NE(hud.m_rvButtonBoost.Get(), nullptr) << "the HUD has a boost button";
    ASSERT_GE(hud.m_boostBuffs.size(), 2u);
    EXPECT_FALSE(PlayerStatus().HasAnyBuff());
    PressWhenReady(*hud.m_rvButtonBoost);
    ASSERT_TRUE(RunUntil([] { return PlayerStatus().HasAnyBuff(); }, 5));
    for (const Buff& buff : hud.m_boostBuffs) {
        const std::optional<BuffData> given = PlayerStatus().GetBuff(buff.type);
        ASSERT_TRUE(given) << static_cast<int>(buff.type);
        EXPECT_FLOAT_EQ(given->value, buff.data.value);
    }
    Engine().RunFrames(30);
    EXPECT_FALSE(hud.m_rvButtonBoost->CanBePressed()) << "the first buff runs";
    EXPECT_FALSE(hud.m_rvButtonBoost->GetButton()->m_interactable);

    PlayerStatus().ClearBuff(hud.m_boostBuffs.front().type);
    EXPECT_TRUE(RunUntil([&] { return hud.m_rvButtonBoost->GetButton()->IsInteractable(); }, 5))
        << "the button is back once the first buff has gone, whatever the others do";
}

enum class IdleAnswer { Claim, Close, WatchThenClaim, SkipAdThenClaim, None };

struct IdleGoldCase {
    const char* name;
    std::chrono::hours savedAgo;   // negative: the record was saved "in the future" (a clock set back since)
    IdleAnswer answer;
    int paid;
};

class IdleGoldScenario : public RewardsScenario, public ::testing::WithParamInterface<IdleGoldCase> {
protected:
    // A record of an earlier run whose last save is the case's hours ago, then the run that starts on it.
    void LaunchAfterAbsence() {
        ASSERT_NO_FATAL_FAILURE(LaunchReady());
        std::optional<SaveData> record = QuitAndLoad();
        ASSERT_TRUE(record);
        const int64_t ago = std::chrono::duration_cast<TimeSpan>(GetParam().savedAgo).count();
        record->m_timeLastSave = BinaryDate::FromUtcTicks(BinaryDate::UtcNowTicks() - ago);
        ASSERT_TRUE(SaveDataFunctions::Save(*record, SaveFile().parent_path(), SaveFile()));
        // An ad closed early is closed as soon as its close button shows, well before its end.
        const bool skip = GetParam().answer == IdleAnswer::SkipAdThenClaim;
        m_options.adWatch = skip ? "close" : "finish";
        m_options.adLength = skip ? 10 : 1;
        ASSERT_NO_FATAL_FAILURE(LaunchReady());
    }
};

// Three hours away at the default rate is offered as 90 gold, paid once: as it is by claiming or closing, tripled
// through the confirmation by a watched ad, as it is after a skipped ad; a record from the future offers nothing.
TEST_P(IdleGoldScenario, TheOfferPaysTheAbsenceOnceAsItIsOrTripledByTheAd) {
    ASSERT_NO_FATAL_FAILURE(LaunchAfterAbsence());
    Engine().RunFrames(10);
    UIIdleGold* offer = OpenWindow<UIIdleGold>();
    const int before = Holder().GetLootCount(LootType::Gold);
    if (GetParam().answer == IdleAnswer::None) {
        EXPECT_EQ(offer, nullptr);
    } else {
        ASSERT_NE(offer, nullptr) << "the offer opens at start-up";
        EXPECT_EQ(offer->m_textGoldAmount->GetText(), "90");
        EXPECT_EQ(offer->m_multiplierText->GetText(), "x3");
        EXPECT_EQ(offer->m_textTimePassed->GetText().substr(0, 6), "03:00:") << offer->m_textTimePassed->GetText();
        switch (GetParam().answer) {
        case IdleAnswer::Claim: offer->m_buttonClaim->Press(); break;
        case IdleAnswer::Close: offer->m_buttonClose->Press(); break;
        case IdleAnswer::SkipAdThenClaim:
            PressWhenReady(*offer->m_rvButtonGoldMultiplier);
            ASSERT_TRUE(RunUntil([&] { return !offer->m_rvButtonGoldMultiplier->IsWaitingOnAd(); }, 8));
            Engine().RunFrames(10);
            ASSERT_EQ(OpenWindow<UIIdleGold>(), offer) << "a skipped ad leaves the offer open";
            EXPECT_EQ(Holder().GetLootCount(LootType::Gold), before);
            offer->m_buttonClaim->Press();
            break;
        case IdleAnswer::WatchThenClaim: {
            PressWhenReady(*offer->m_rvButtonGoldMultiplier);
            ASSERT_TRUE(RunUntil([] { return OpenWindow<UIIdleGoldConfirmation>() != nullptr; }, 5));
            UIIdleGoldConfirmation& confirmation = *OpenWindow<UIIdleGoldConfirmation>();
            EXPECT_EQ(OpenWindow<UIIdleGold>(), nullptr) << "the offer closed without paying";
            EXPECT_EQ(Holder().GetLootCount(LootType::Gold), before);
            EXPECT_EQ(confirmation.m_textGold->GetText(), "270");
            EXPECT_EQ(confirmation.m_oldGoldText->GetText(), "90");
            EXPECT_EQ(confirmation.m_messageText->GetText(), "YOU MULTIPLIED YOUR PROFITS BY 3!");
            confirmation.m_buttonClaim->Press();
            confirmation.m_buttonClaim->Press();
            break;
        }
        case IdleAnswer::None: break;
        }
        ASSERT_TRUE(RunUntil([] { return !OpenWindow<UIIdleGold>() && !OpenWindow<UIIdleGoldConfirmation>(); }, 3));
    }
    Engine().RunFrames(30);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), before + GetParam().paid);
    const std::optional<SaveData> saved = QuitAndLoad();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved->m_lootTypeCounts)[static_cast<int>(LootType::Gold)], before + GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(Rewards, IdleGoldScenario, ::testing::Values(
    IdleGoldCase{"claim", std::chrono::hours(3), IdleAnswer::Claim, 90},
    IdleGoldCase{"close", std::chrono::hours(3), IdleAnswer::Close, 90},
    IdleGoldCase{"watch_the_ad", std::chrono::hours(3), IdleAnswer::WatchThenClaim, 270},
    IdleGoldCase{"skip_the_ad", std::chrono::hours(3), IdleAnswer::SkipAdThenClaim, 90},
    IdleGoldCase{"saved_in_the_future", std::chrono::hours(-3), IdleAnswer::None, 0}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
