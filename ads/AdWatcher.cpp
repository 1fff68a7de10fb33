/*
 * Turns bus events about one ad id into callbacks. Create stores the target and adds three
 * listeners, StartShowAd sets the waiting flag once the manager accepts, and OnEvent passes events
 * on while that flag is set. The closed event of the ad, or Destroy, ends the wait. The two
 * derived watchers differ in the shown event they hand to Create, and that id decides how OnEvent
 * reads the event.
 */
#include "ads/AdWatcher.h"

#include "core/EventManager.h"
#include "core/Events.h"

namespace game {

void AdWatcher::Create(IAdMediationManager* manager, int adId, ClosedCallback adClosedCallback,
                       uint32_t shownEventId) {
    // Must run before m_shownEventId is overwritten: Destroy removes the listeners under the old
    // id, so a repeated Create does not register twice.
    Destroy();
    m_manager = manager;
    m_adId = adId;
    m_adClosedCallback = std::move(adClosedCallback);
    m_shownEventId = shownEventId;
    m_waitingOnAd = false;
    for (uint32_t id : {m_shownEventId, AdMediationClosedAdEvent::ID, AdMediationInfoEvent::ID}) {
        EventManager::AddListener(this, id);
    }
    m_isCreated = true;
}

void AdWatcher::Destroy() {
    if (!m_isCreated) return;
    for (uint32_t id : {m_shownEventId, AdMediationClosedAdEvent::ID, AdMediationInfoEvent::ID}) {
        EventManager::RemoveListener(this, id);
    }
    m_isCreated = false;
    m_waitingOnAd = false;
}

bool AdWatcher::StartShowAd(const std::string& placementName) {
    IAdMediationManager* manager = m_manager.Get();
    // ShowAd comes last, so the manager is not asked while an earlier condition fails.
    if (!m_isCreated || m_waitingOnAd || !manager || !manager->ShowAd(m_adId, placementName)) return false;
    m_waitingOnAd = true;
    return true;
}

bool AdWatcher::IsAdLoaded() const {
    const IAdMediationManager* manager = m_manager.Get();
    return manager && manager->GetStateForAd(m_adId) == AdMediationState::AdLoaded;
}

void AdWatcher::OnEvent(const BaseEvent& event) {
    if (!m_waitingOnAd) return;
    if (event.id == m_shownEventId) {
        // The two shown events are separate types, so the id picks the type to read adId from.
        const int adId = event.id == AdMediationRewardedAdShownEvent::ID
                             ? event.As<AdMediationRewardedAdShownEvent>()->adId
                             : event.As<AdMediationUnrewardedAdShownEvent>()->adId;
        if (adId == m_adId) m_onAdShown();
    } else if (const auto* closed = event.As<AdMediationClosedAdEvent>()) {
        if (closed->adId != m_adId) return;
        // Cleared before the callback, so a callback that calls StartShowAd for the next ad is not
        // refused as still waiting.
        m_waitingOnAd = false;
        if (m_adClosedCallback) m_adClosedCallback(*closed);
    } else if (const auto* info = event.As<AdMediationInfoEvent>()) {
        // The manager retries a failed display: the watcher keeps waiting.
        if (info->adId == m_adId && info->error == 1) m_onFailedToShow();
    }
}

void RewardedAdWatcher::Create(const std::string& placementName, IAdMediationManager* manager, int adId,
                               ClosedCallback adClosedCallback) {
    m_placementName = placementName;
    AdWatcher::Create(manager, adId, std::move(adClosedCallback), AdMediationRewardedAdShownEvent::ID);
}

void UnrewardedAdWatcher::Create(IAdMediationManager* manager, int adId, ClosedCallback adClosedCallback) {
    AdWatcher::Create(manager, adId, std::move(adClosedCallback), AdMediationUnrewardedAdShownEvent::ID);
}

}  // namespace game
