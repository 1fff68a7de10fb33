/*
 * Answers chest rooms, the review prompt and idle gold by asking, on each look, which window is
 * open and what its state calls for next. The Choose methods only read the game and return a
 * Choice; Collect owns the waiting, the random draws and the memory of a tried ad, and Tap sends
 * the press. A Choice with a window but no button means wait, and one without a window means that
 * nothing is open, which is when the boost button gets its turn. The draws are made in a fixed
 * order, so adding or moving one changes what a seed plays.
 */
#include "app/tallowmere/AutoplayRewardTaps.h"

#include "ads/AdTimeManager.h"
#include "ads/GameRewardedAdButton.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UIChest.h"
#include "ui/game/UIChestRoom.h"
#include "ui/game/UIIdleGold.h"
#include "ui/game/UIIdleGoldConfirmation.h"
#include "ui/game/UIReviewPrompt.h"

namespace game {

namespace {

engine::Vector2 RewardTapCentre(const engine::Component& component) {
    const auto* rect = component.GetComponent<engine::RectTransform>();
    if (!rect) return {0.f, 0.f};
    const engine::UIRect area = rect->ScreenRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

// The open window of a template, looked up by name without making a list.
template <class W> const W* OpenRewardWindow(const GameUIManager& manager, const engine::Template* source) {
    // The idle gold confirmation has no known template until its offer has been seen once, so null
    // is an ordinary case here.
    if (!source) return nullptr;
    const auto* window = dynamic_cast<const W*>(manager.GetUIElement(source->Name()));
    return window && !window->IsRemoved() && !window->IsClosing() && window->GetGameObject().ActiveSelf() ? window : nullptr;
}

bool Pressable(const GameRewardedAdButton* button) {
    // The ad being ready is not enough: the button must also be shown and interactable, or the tap
    // would do nothing.
    return button && button->GetGameObject().ActiveInHierarchy() && button->CanBePressed() &&
           button->GetButton() && button->GetButton()->IsInteractable();
}

}  // namespace

AutoplayRewardTaps::Choice AutoplayRewardTaps::ChooseInChestRoom() const {
    // Called only after ChooseTap has found a manager and a chest room, so neither is tested here.
    const UIChestRoom* room = GameUIManager::Instance()->ChestRoom();
    Choice choice {room};
    if (room->IsPlayingAnimation() || room->m_chests.empty()) return choice;
    if (room->OpenedChestCount() == 0) {
        // The remainder fits the draw to the chests there are: a draw of 2 among two chests takes
        // the first.
        const UIChest* chest = room->m_chests[m_freeChest % room->m_chests.size()].Get();
        choice.button = chest ? chest->m_button.Get() : nullptr;
        return choice;
    }
    for (const engine::Ref<UIChest>& ref : room->m_chests) {
        const UIChest* chest = ref.Get();
        if (!chest) continue;
        // An ad is on its way for this chest; closing the room now would cut in on it, so wait.
        if (chest->m_rvButton && chest->m_rvButton->IsWaitingOnAd()) return choice;
        // m_adTried is set by Collect when the tap goes out, so a room gets at most one ad tap,
        // and the next look falls through to the close button.
        if (m_tryAd && !m_adTried && chest->GetState() == UIChest::State::RV && Pressable(chest->m_rvButton.Get())) {
            choice.button = chest->m_rvButton.Get();
            choice.triesAd = true;
            return choice;
        }
    }
    choice.button = room->m_buttonClose.Get();
    return choice;
}

AutoplayRewardTaps::Choice AutoplayRewardTaps::ChooseInIdleGold() const {
    const GameUIManager& manager = *GameUIManager::Instance();
    const UIIdleGold* offer = OpenRewardWindow<UIIdleGold>(manager, manager.m_idleGoldPrefab.Get());
    // The confirmation opens as the offer closes: its template is remembered from the offer.
    if (offer) m_confirmationTemplate = offer->m_confirmationPrefab.Get();
    // Checked before the offer, so the confirmation is answered first should both be found.
    if (const auto* confirmation = OpenRewardWindow<UIIdleGoldConfirmation>(manager, m_confirmationTemplate)) {
        return {confirmation, confirmation->IsPlayingAnimation() ? nullptr : confirmation->m_buttonClaim.Get()};
    }
    if (!offer) return {};
    Choice choice {offer};
    const GameRewardedAdButton* ad = offer->m_rvButtonGoldMultiplier.Get();
    if (offer->IsPlayingAnimation() || (ad && ad->IsWaitingOnAd())) return choice;
    if (m_tryAd && !m_adTried && Pressable(ad)) {
        choice.button = ad;
        choice.triesAd = true;
    } else {
        choice.button = offer->m_buttonClaim.Get();
    }
    return choice;
}

// The prompt thanks the player before it closes by itself: nothing to tap then.
AutoplayRewardTaps::Choice AutoplayRewardTaps::ChooseInReviewPrompt() const {
    const GameManager* game = GameManager::Instance();
    const auto* pacing = game ? dynamic_cast<const AdTimeManager*>(game->m_adTimeManager.Get()) : nullptr;
    const UIReviewPrompt* prompt = pacing ? OpenRewardWindow<UIReviewPrompt>(*GameUIManager::Instance(),
                                                                             pacing->m_reviewPromptPrefab.Get())
                                          : nullptr;
    if (!prompt) return {};
    Choice choice {prompt};
    choice.isReviewPrompt = true;
    const engine::GameObject* main = prompt->m_mainParentObject.Get();
    // The window is still returned, without a button, so that Collect goes on treating the prompt
    // as open.
    if (prompt->IsPlayingAnimation() || !main || !main->ActiveSelf()) return choice;
    if (m_stars == 0) {
        choice.button = prompt->m_closeButton.Get();
    } else if (prompt->CurrentRating() != m_stars && m_stars <= static_cast<int>(prompt->m_starButtons.size())) {
        choice.button = prompt->m_starButtons[m_stars - 1].Get();
    } else {
        choice.button = prompt->m_confirmRateButton.Get();
    }
    return choice;
}

AutoplayRewardTaps::Choice AutoplayRewardTaps::ChooseTap() const {
    const GameUIManager* manager = GameUIManager::Instance();
    if (!manager) return {};
    if (manager->ChestRoom()) return ChooseInChestRoom();
    // A prompt that is only waiting still has its window set, and so holds back the idle gold.
    if (Choice review = ChooseInReviewPrompt(); review.window) return review;
    return ChooseInIdleGold();
}

void AutoplayRewardTaps::Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out) {
    m_tapPosition = RewardTapCentre(button);
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
}

void AutoplayRewardTaps::ThinkOfBoost(int frame, std::vector<engine::InputEvent>& out) {
    const GameUIManager* manager = GameUIManager::Instance();
    const HUD* hud = HUD::Instance();
    // The interval, 10800 frames, is a multiple of kLookEvery, so its frames are among those
    // Collect looks on. If a window is open then, the chance passes until the next multiple.
    if (frame == 0 || frame % kBoostEvery != 0 || !manager || !hud || manager->PopupWindowCount() > 0) return;
    // The draw comes before the button test, so it is used up even when the button turns out not
    // to be pressable.
    if (m_random.Value() >= kBoost || !Pressable(hud->m_rvButtonBoost.Get())) return;
    engine::Log::Info("Autoplay: pressing the boost button");
    Tap(frame, *hud->m_rvButtonBoost, out);
}

void AutoplayRewardTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_releaseAt >= 0 || (m_seenSince < 0 && frame % kLookEvery != 0)) return;
    const Choice choice = ChooseTap();
    if (!choice.window) {
        m_window = nullptr;
        m_seenSince = -1;
        ThinkOfBoost(frame, out);
        return;
    }
    if (choice.window != m_window) {
        m_window = choice.window;
        m_tryAd = m_random.Value() < kTryAd;
        m_adTried = false;
        m_freeChest = m_random.Range(0, 3);
        // Drawn for prompts only, so the other windows take one number fewer from the generator.
        if (choice.isReviewPrompt) m_stars = m_random.Range(0, 6);
        m_seenSince = frame;
        // The button in this choice was picked with the previous window's draws, so it is dropped;
        // later looks use the new ones.
        return;
    }
    if (m_seenSince < 0) m_seenSince = frame;
    if (frame < m_seenSince + kSettleFrames || !choice.button) return;
    engine::Log::Info("Autoplay: tapping {} of a reward window", choice.button->GetGameObject().Name());
    if (choice.triesAd) m_adTried = true;
    Tap(frame, *choice.button, out);
    // After a tap at frame 140 and its release at 141, the next look is at 150 and the next tap at
    // 190 at the earliest.
    m_seenSince = -1;   // the window settles again before the next tap
}

}  // namespace game
