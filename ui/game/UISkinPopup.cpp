/*
 * Offers a single skin for a watched ad and holds the game paused from OnEnable until closing
 * starts. Create looks the skin up by name and keeps its index, which OnAdClosed later unlocks and
 * equips. The close button, the back key and a paid reward all go through Close.
 */
#include "ui/game/UISkinPopup.h"

#include "ads/GameRewardedAdButton.h"
#include "core/TimeScaleManager.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/skins/SkinSystem.h"
#include "ui/framework/UIManager.h"

namespace game {

void UISkinPopup::Describe(engine::Fields<UISkinPopup>& f) {
    DescribeWindow(f);
    f("m_rvButton", &UISkinPopup::m_rvButton)("m_buttonClose", &UISkinPopup::m_buttonClose)(
        "m_imageSkinIcon", &UISkinPopup::m_imageSkinIcon)("m_textSkinName", &UISkinPopup::m_textSkinName);
}

void UISkinPopup::Awake() {
    UIWindow::Awake();
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { Close(); });
    if (GameRewardedAdButton* rv = m_rvButton.Get()) rv->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
}

void UISkinPopup::OnEnable() {
    UIWindow::OnEnable();
    // The flag pairs one Pause with one Unpause, even when the window is enabled again before it
    // closes.
    if (!m_pausedGame) {
        TimeScaleManager::Pause();
        m_pausedGame = true;
    }
}

bool UISkinPopup::Create(const std::string& skinName) {
    const SkinSystem* system = SkinSystem::Instance();
    m_skinIndex = system ? system->Table().GetSkinIndexByName(skinName) : -1;
    // A missing system also gives -1, so this return protects the use of system below.
    if (m_skinIndex < 0) return false;
    const SkinData& skin = system->GetSkinData(m_skinIndex);
    if (engine::Image* icon = m_imageSkinIcon.Get()) icon->SetSprite(skin.m_icon);
    if (engine::Text* name = m_textSkinName.Get()) name->SetText(skin.m_name);
    return true;
}

void UISkinPopup::StartClose(FinalAction finalAction) {
    // Time resumes when closing begins, and a repeated call finds the flag cleared.
    if (m_pausedGame) {
        TimeScaleManager::Unpause();
        m_pausedGame = false;
    }
    UIWindow::StartClose(finalAction);
}

bool UISkinPopup::OnBackKey() {
    Close();
    return true;
}

void UISkinPopup::Close() {
    if (IsClosing()) return;
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

void UISkinPopup::OnAdClosed(bool watched) {
    SkinSystem* system = SkinSystem::Instance();
    if (!watched || !system || m_skinIndex < 0) return;
    system->UnlockSkin(m_skinIndex, "skin_popup");
    // Equipping follows the unlock because the skin has to be owned first.
    system->EquipSkin(m_skinIndex);
    Close();
}

}  // namespace game
