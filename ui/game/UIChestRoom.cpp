/*
 * Runs the chest room from pause to unpause. Awake connects the buttons, Enable pauses the game
 * and fills the chests, and a free click or a watched ad opens one and raises the opened count.
 * That count decides whether the room may close. Enable comes after Awake, and StartClose gives
 * back the pause that Enable took.
 */
#include "ui/game/UIChestRoom.h"

#include "ads/GameRewardedAdButton.h"
#include "core/TimeScaleManager.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "ui/framework/UIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UIChest.h"

namespace game {

void UIChestRoom::Describe(engine::Fields<UIChestRoom>& f) {
    DescribeWindow(f);
    f("m_chests", &UIChestRoom::m_chests)("m_levelText", &UIChestRoom::m_levelText)(
        "m_levelTextFormat", &UIChestRoom::m_levelTextFormat)("m_buttonClose", &UIChestRoom::m_buttonClose);
}

void UIChestRoom::Awake() {
    UIWindow::Awake();
    for (size_t i = 0; i < m_chests.size(); ++i) {
        const UIChest* chest = m_chests[i].Get();
        engine::Button* button = chest ? chest->m_button.Get() : nullptr;
        // The chest's index is captured by value, since skipped chests can make this list shorter
        // than m_chests.
        if (button) m_freeClicked.push_back(button->OnClick.Subscribe([this, i] { OnClickedFree(i); }));
    }
    if (engine::Button* close = m_buttonClose.Get()) {
        m_closeClicked = close->OnClick.Subscribe([this] { OnClickedClose(); });
    }
}

void UIChestRoom::Enable(const ChestRoomData& data) {
    // The pause is counted, so a second Enable on an open room must not take another share:
    // closing returns just one.
    if (!m_paused) TimeScaleManager::Pause();
    m_paused = true;
    m_data = data;
    m_openedChestCount = 0;
    for (size_t i = 0; i < m_chests.size(); ++i) {
        UIChest* chest = m_chests[i].Get();
        if (!chest) continue;
        // A room is tuned with a reward for every chest; a chest without one stays out of sight.
        const bool rewarded = i < data.chestRewards.size();
        chest->GetGameObject().SetActive(rewarded);
        if (!rewarded) continue;
        chest->Enable(data.chestRewards[i]);
        if (GameRewardedAdButton* button = chest->m_rvButton.Get()) {
            // The callback runs after the ad has closed, so OnAdClosed checks again whether the
            // room is closing and the chest is still shut.
            button->Create([] {}, [this, i](bool watched) { OnAdClosed(i, watched); });
        }
    }
    const SaveData* record = GameManager::SaveRecord();
    if (engine::Text* text = m_levelText.Get(); text && record) {
        // The recorded level counts from 0: a record of 4 reads "LEVEL 5" with the default format.
        text->SetText(FormatLevelText(m_levelTextFormat, record->m_playerLevel + 1));
    }
    RefreshCloseButton();
}

void UIChestRoom::OnClickedFree(size_t chest) {
    UIChest* opened = m_chests[chest].Get();
    // Open has to succeed before anything is counted, so a click on an opened chest changes
    // nothing.
    if (IsClosing() || !opened || !opened->Open()) return;
    ++m_openedChestCount;
    for (size_t i = 0; i < m_chests.size(); ++i) {
        // Chests already opened ignore the switch. With three chests, opening the first for free
        // leaves the second and third offered for ads.
        if (UIChest* other = m_chests[i].Get(); other && i != chest) other->SwitchToRVButton();
    }
    RefreshCloseButton();
}

void UIChestRoom::OnAdClosed(size_t chest, bool watched) {
    UIChest* opened = m_chests[chest].Get();
    // The other chests need no switching here, because the free opening has already done it.
    if (!watched || IsClosing() || !opened || !opened->Open()) return;
    ++m_openedChestCount;
    RefreshCloseButton();
}

// The close button looks pressable only once it would close the room.
void UIChestRoom::RefreshCloseButton() {
    if (engine::Button* close = m_buttonClose.Get()) close->SetInteractable(m_openedChestCount > 0);
}

void UIChestRoom::OnClickedClose() {
    // Checked here as well as on the button, since this method is public and can be called without
    // a click.
    if (m_openedChestCount <= 0) return;
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

void UIChestRoom::StartClose(FinalAction finalAction) {
    // Read before the base class starts the close, so a repeated call neither tears down the ad
    // buttons again nor unpauses twice.
    const bool first = !IsClosing();
    if (first) {
        for (const engine::Ref<UIChest>& chest : m_chests) {
            if (GameRewardedAdButton* button = chest ? chest->m_rvButton.Get() : nullptr) button->Destroy();
        }
    }
    UIWindow::StartClose(finalAction);
    if (first && m_paused) {
        // A room closed without Enable holds no pause, and unpausing then would release someone
        // else's share.
        m_paused = false;
        TimeScaleManager::Unpause();
    }
}

std::string UIChestRoom::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    if (m_chests.empty()) return "m_chests lists no chest";
    for (size_t i = 0; i < m_chests.size(); ++i) {
        // Names the slot by its index, so an unset second chest reports "m_chests/1 is not set".
        if (!UITemplateCheck::IsSet(m_chests[i])) return "m_chests/" + std::to_string(i) + " is not set";
    }
    return UITemplateCheck::FirstUnset({{"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)}});
}

}  // namespace game
