#include "ui/game/UIDeath.h"

#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

namespace game {
namespace {

constexpr int kRewardedAdId = 1;

}  // namespace

void UIDeath::Describe(engine::Fields<UIDeath>& f) {
    DescribeWindow(f);
    f("m_rvButtonRevive", &UIDeath::m_rvButtonRevive)("m_buttonClose", &UIDeath::m_buttonClose)
     ("m_rvPlacement", &UIDeath::m_rvPlacement);
}

void UIDeath::Awake() {
    UIWindow::Awake();
    if (engine::Button* revive = m_rvButtonRevive.Get()) m_reviveClicked = revive->OnClick.Subscribe([this] { Revive(); });
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { GoHome(); });
}

void UIDeath::OnEnable() {
    UIWindow::OnEnable();
    m_watcher.Create(m_rvPlacement, GameManager::Ads(), kRewardedAdId,
                     [this](const AdMediationClosedAdEvent& event) { OnAdClosed(event.resultWatched); });
}

// The revive button can be pressed only while an ad is there to watch and none is on its way.
void UIDeath::Update() {
    engine::Button* revive = m_rvButtonRevive.Get();
    if (!revive) return;
    const bool ready = m_watcher.IsAdLoaded() && !m_watcher.WaitingOnAd();
    if (revive->IsInteractable() != ready) revive->SetInteractable(ready);
}

void UIDeath::StartClose(FinalAction finalAction) {
    m_watcher.Destroy();
    UIWindow::StartClose(finalAction);
}

void UIDeath::Revive() {
    if (IsClosing() || m_watcher.WaitingOnAd()) return;
    m_watcher.StartShowAd(m_rvPlacement);
}

void UIDeath::OnAdClosed(bool watched) {
    if (!watched) return;
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    if (CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr) status->Revive();
    Remove();
}

void UIDeath::GoHome() {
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
