/*
 * Runs one chest through its states: Enable closes it with a reward and the free button,
 * SwitchToRVButton trades that for the ad button, and Open gives the reward from either closed
 * state. The buttons are only shown and hidden here; their clicks are handled by the owner, which
 * calls Open.
 */
#include "ui/game/UIChest.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "ui/game/UIRewardDisplay.h"

namespace game {

void UIChest::Describe(engine::Fields<UIChest>& f) {
    f("m_button", &UIChest::m_button)("m_rvButton", &UIChest::m_rvButton)("m_rewardDisplay", &UIChest::m_rewardDisplay)(
        "m_enableOnOpen", &UIChest::m_enableOnOpen)("m_disableOnOpen", &UIChest::m_disableOnOpen);
}

void UIChest::ShowButtons(bool free, bool rewarded) {
    if (engine::Button* button = m_button.Get()) button->GetGameObject().SetActive(free);
    if (GameRewardedAdButton* button = m_rvButton.Get()) button->GetGameObject().SetActive(rewarded);
}

// Also resets a chest that was opened before, so the same object can serve another room.
void UIChest::Enable(const Reward& reward) {
    m_state = State::DefaultButton;
    if (engine::GameObject* shown = m_enableOnOpen.Get()) shown->SetActive(false);
    if (engine::GameObject* hidden = m_disableOnOpen.Get()) hidden->SetActive(true);
    ShowButtons(true, false);
    m_reward = reward;
    if (UIRewardDisplay* display = m_rewardDisplay.Get()) display->SetData(reward);
}

bool UIChest::Open() {
    if (m_state == State::Opened) return false;
    // Set before the reward is given, so a repeated call stops at the check above and the reward
    // is given once.
    m_state = State::Opened;
    if (engine::GameObject* shown = m_enableOnOpen.Get()) shown->SetActive(true);
    if (engine::GameObject* hidden = m_disableOnOpen.Get()) hidden->SetActive(false);
    ShowButtons(false, false);
    if (GameManager* manager = GameManager::Instance()) manager->SaveManager().GiveReward(m_reward, "chestroom");
    return true;
}

void UIChest::SwitchToRVButton() {
    // An opened chest must not get a button back, so only the free state can switch.
    if (m_state != State::DefaultButton) return;
    m_state = State::RV;
    ShowButtons(false, true);
}

std::string UIChest::TemplateProblem(const engine::Template&, int) const {
    // The two objects swapped on opening are left out because they are optional.
    return UITemplateCheck::FirstUnset({{"m_button", UITemplateCheck::IsSet(m_button)},
                                        {"m_rvButton", UITemplateCheck::IsSet(m_rvButton)},
                                        {"m_rewardDisplay", UITemplateCheck::IsSet(m_rewardDisplay)}});
}

}  // namespace game
