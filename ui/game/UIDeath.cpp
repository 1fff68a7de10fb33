/*
 * Binds two ways out of the death window that meet in Remove. A watched ad comes in through
 * OnAdClosed, which revives the player's CharacterStatus first; the close button comes in through
 * GoHome, which asks for the level switch first. Instances are looked up at the moment of use and
 * tested for null, so either way still reaches Remove when there is no level or player.
 */
#include "ui/game/UIDeath.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

namespace game {

void UIDeath::Describe(engine::Fields<UIDeath>& f) {
    DescribeWindow(f);
    f("m_rvButtonRevive", &UIDeath::m_rvButtonRevive)("m_buttonClose", &UIDeath::m_buttonClose);
}

void UIDeath::Awake() {
    UIWindow::Awake();
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { GoHome(); });
}

void UIDeath::OnEnable() {
    UIWindow::OnEnable();
    if (GameRewardedAdButton* button = m_rvButtonRevive.Get()) {
        button->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
    }
}

void UIDeath::StartClose(FinalAction finalAction) {
    // The button goes before the base class starts closing, since the callback given to it in
    // OnEnable holds this window.
    if (GameRewardedAdButton* button = m_rvButtonRevive.Get()) button->Destroy();
    UIWindow::StartClose(finalAction);
}

void UIDeath::OnAdClosed(bool watched) {
    if (!watched) return;
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    if (CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr) status->Revive();
    Remove();
}

void UIDeath::GoHome() {
    // A further click while the window is closing would ask for the level switch again.
    if (IsClosing()) return;
    if (GameManager* manager = GameManager::Instance()) manager->SwitchLevelToLastPeaceful(false);
    Remove();
}

void UIDeath::Remove() {
    if (UIManager* manager = UIManager::InstanceBase()) manager->RemoveUIElement(this);
}

std::string UIDeath::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_rvButtonRevive", UITemplateCheck::IsSet(m_rvButtonRevive)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)}});
}

}  // namespace game
