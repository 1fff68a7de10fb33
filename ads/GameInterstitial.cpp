/*
 * Takes interstitial requests through the play-time, pacing and ad-state checks to the watcher, or
 * drops them. A delayed request is a stored name and a running timer: Update has to be called each
 * frame to move it, and the checks run when the delay ends, not when the request is made.
 */
#include "ads/GameInterstitial.h"

#include "ads/GameAdTimeManager.h"
#include "core/Events.h"
#include "engine/log/Log.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"

namespace game {

void GameInterstitial::Create() {
    m_adWatcher.Create(GameManager::Ads(), GameConstants::adIdInterstitial, [this](const AdMediationClosedAdEvent&) {
        engine::Log::Info("GameInterstitial: {} closed", m_placementName);
        m_placementName.clear();
    });
}

void GameInterstitial::Update() {
    if (m_timer.State() == TimerState::Disabled) return;
    m_timer.UpdateUnscaled();
    if (!m_timer.Elapsed()) return;
    // Stopped first, so that Update returns early from the next frame on and ShowNowOrNeverDelayed
    // accepts a new request.
    m_timer.Stop();
    ShowNowOrNever(m_pendingPlacementName);
    m_pendingPlacementName.clear();
}

void GameInterstitial::ShowNowOrNever(const std::string& placementName) {
    const SaveData* record = GameManager::SaveRecord();
    // The play time must exceed the delay: exactly 120 s with a delay of 120 is refused.
    if (!record || record->m_totalPlayTime <= m_pacing.inter_first_delay || !m_pacing.IsAllowedToShowInterstitialAd()) {
        return;
    }
    const IAdMediationManager* ads = GameManager::Ads();
    if (ads && ads->State() == AdMediationState::AdLoaded && !m_adWatcher.WaitingOnAd()) {
        m_placementName = placementName;
        // A refused request brings no closed event, so the name has to be cleared here.
        if (!m_adWatcher.StartShowAd(placementName)) m_placementName.clear();
        return;
    }
    engine::Log::Info("GameInterstitial: {} dropped: no interstitial ready", placementName);
}

void GameInterstitial::ShowNowOrNeverDelayed(const std::string& placementName, float delay) {
    if (m_timer.State() != TimerState::Disabled) return;
    m_timer.Start(delay);
    m_pendingPlacementName = placementName;
}

}  // namespace game
