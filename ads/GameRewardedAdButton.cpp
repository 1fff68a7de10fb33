#include "ads/GameRewardedAdButton.h"

#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/shared/NumberFormat.h"
#include "ui/framework/UIElement.h"

#include <cmath>

namespace game {

namespace {

IAdMediationManager* RewardedAds() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->m_adMediationManager.Get() : nullptr;
}

}  // namespace

void GameRewardedAdButton::Describe(engine::Fields<GameRewardedAdButton>& f) {
    f("placement", &GameRewardedAdButton::placement)("m_cooldown", &GameRewardedAdButton::m_cooldown)(
        "m_textCooldown", &GameRewardedAdButton::m_textCooldown)("m_formatCooldown", &GameRewardedAdButton::m_formatCooldown)(
        "m_disableOnCooldown", &GameRewardedAdButton::m_disableOnCooldown)(
        "m_enableOnCooldown", &GameRewardedAdButton::m_enableOnCooldown);
}

void GameRewardedAdButton::Awake() {
    m_button = GetComponent<engine::Button>();
    m_window = GetGameObject().GetComponentInParent<UIElement>();
    if (engine::Button* button = m_button.Get()) m_clicked = button->OnClick.Subscribe([this] { OnClick(); });
    Refresh();
}

void GameRewardedAdButton::Create(ClickedCallback onClicked, ClosedCallback onClosed) {
    m_onClicked = std::move(onClicked);
    m_onClosed = std::move(onClosed);
    m_adWatcher.Destroy();
    // A closed event ends the watcher's wait before the window hears of it, so a second closed event of the same
    // ad grants nothing.
    m_adWatcher.Create(placement, RewardedAds(), GameConstants::adIdRewarded,
                       [this](const AdMediationClosedAdEvent& closed) { OnAdClosed(closed.resultWatched); });
    m_interactable = true;
    m_isCreated = true;
    Refresh();
}

void GameRewardedAdButton::Create(RewardCallback onReceivedReward, ClickedCallback onClicked, ClosedCallback onClosed) {
    Create(std::move(onClicked), std::move(onClosed));
    m_onReceivedReward = std::move(onReceivedReward);
}

void GameRewardedAdButton::SetInteractable(bool interactable) {
    m_interactable = interactable;
    Refresh();
}

engine::Button* GameRewardedAdButton::GetButton() const { return m_button.Get(); }

void GameRewardedAdButton::Destroy() {
    m_adWatcher.Destroy();
    m_isCreated = false;
    Refresh();
}

void GameRewardedAdButton::OnDestroy() { Destroy(); }

// Beyond the pacing's rule the ad must be loaded: with ads that never start, or no ad to fill, the button keeps
// its not-ready look.
bool GameRewardedAdButton::CanBePressed() const {
    const IAdPacing* pacing = GameManager::AdPacing();
    return m_isCreated && m_interactable && !IsCoolingDown() && pacing && pacing->IsAllowedToShowRewardedAd() &&
           m_adWatcher.IsAdLoaded();
}

void GameRewardedAdButton::Update() {
    if (m_cooldown > 0) {
        m_cooldownTimer.UpdateRealTime();
        if (m_cooldownTimer.Elapsed()) m_cooldownTimer.Stop();
        ShowCooldown(IsCoolingDown());
    }
    Refresh();
}

void GameRewardedAdButton::ShowCooldown(bool running) {
    for (const engine::Ref<engine::GameObject>& ref : m_disableOnCooldown) {
        if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf() == running) object->SetActive(!running);
    }
    for (const engine::Ref<engine::GameObject>& ref : m_enableOnCooldown) {
        if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf() != running) object->SetActive(running);
    }
    engine::Text* text = m_textCooldown.Get();
    if (!text || !running) return;
    // The text is written again only when the whole second moves.
    const int seconds = static_cast<int>(std::ceil(m_cooldownTimer.TimeLeft()));
    if (seconds == m_shownCooldownSeconds) return;
    m_shownCooldownSeconds = seconds;
    std::string shown = m_formatCooldown;
    if (const size_t at = shown.find("{0}"); at != std::string::npos) {
        shown.replace(at, 3, FormatTimeSpanAuto(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(seconds))));
    }
    text->SetText(shown);
}

// The look a player sees: pressable, or greyed out while ads are not ready. A window that the window manager has
// made non-interactive (a modal one above it) keeps its button off as well.
void GameRewardedAdButton::Refresh() {
    engine::Button* button = m_button.Get();
    if (!button) return;
    const bool windowAllows = !m_window || m_window->IsInteractable();
    const bool pressable = CanBePressed() && windowAllows;
    if (button->m_interactable != pressable) button->SetInteractable(pressable);
}

void GameRewardedAdButton::OnClick() {
    if (!m_isCreated || m_adWatcher.WaitingOnAd()) return;
    // A refused request leaves the button as it was; the player may press again.
    m_adWatcher.StartShowAd(placement);
    if (m_onClicked) m_onClicked();
}

void GameRewardedAdButton::OnAdClosed(bool watched) {
    if (watched && m_onReceivedReward) m_onReceivedReward();
    if (m_onClosed) m_onClosed(watched);
    if (watched && m_cooldown > 0) {
        m_cooldownTimer.Start(m_cooldown, true);
        m_shownCooldownSeconds = -1;
    }
}

}  // namespace game
