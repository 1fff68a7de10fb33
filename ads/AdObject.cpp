/*
 * Runs one ad unit as a state machine: Initialized, AdLoading, AdLoaded, AdShowPending, AdShowing,
 * and back to Initialized through Close. Requests to the SDK leave from StartLoading, StartShow
 * and UpdateTimers, and its answers return through the On... methods, which test m_state so that a
 * callback out of its turn changes nothing. UpdateTimers has to be called regularly, since both
 * retries and the end of the late-reward wait happen there.
 */
#include "ads/AdObject.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/EnumNames.h"
#include "engine/log/Log.h"
#include "sdk/IAdMediationSdk.h"

namespace game {

AdObject::AdObject(int adId, std::string unitId, bool isRewarded)
    : m_adId(adId), m_unitId(std::move(unitId)), m_isRewarded(isRewarded) {}

void AdObject::SetState(AdMediationState state) {
    m_state = state;
    // The {2} prefix is printed first, so a rewarded unit with id 1 logs a line that begins
    // "Rewarded_AdObject[1]: ".
    engine::Log::Info("{2}AdObject[{0}]: {1}", m_adId, engine::EnumToName(state),
                      m_isRewarded ? "Rewarded_" : "Unrewarded_");
}

bool AdObject::IsReady(const sdk::IAdMediationSdk& sdk) const {
    return m_isRewarded ? sdk.IsRewardedAdReady(m_unitId) : sdk.IsInterstitialReady(m_unitId);
}

void AdObject::StartLoading(sdk::IAdMediationSdk& sdk) {
    // A unit that is loading, loaded or in a show is not requested again.
    if (m_unitId.empty() || m_state != AdMediationState::Initialized) return;
    // The state changes before the SDK call, so an OnLoaded delivered inside that call is not
    // overwritten with AdLoading.
    SetState(AdMediationState::AdLoading);
    if (m_isRewarded) {
        sdk.LoadRewardedAd(m_unitId);
    } else {
        sdk.LoadInterstitial(m_unitId);
    }
}

bool AdObject::StartShow(sdk::IAdMediationSdk& sdk, const std::string& placementName) {
    m_placementName = placementName;
    m_resultClicked = false;
    // A rewarded ad has to earn this flag through OnReceivedReward; an interstitial starts with it
    // set, yet Close reports it as not watched.
    m_resultWatched = !m_isRewarded;
    // A wait left over from an earlier show would otherwise close this one.
    m_lateRewardTimer.Stop();
    if (!IsReady(sdk)) {
        // StartLoading accepts only Initialized, so the state is reset first.
        SetState(AdMediationState::Initialized);
        StartLoading(sdk);
        return false;
    }
    // OnDisplayed and OnDisplayFailed accept only AdShowPending, so it must be set before the SDK
    // is asked to show.
    SetState(AdMediationState::AdShowPending);
    EventManager::ProcessEventNow(AdMediationStartShowAdEvent(m_adId, m_isRewarded, m_placementName));
    if (m_isRewarded) {
        sdk.ShowRewardedAd(m_unitId, m_placementName);
    } else {
        sdk.ShowInterstitial(m_unitId, m_placementName);
    }
    return true;
}

void AdObject::UpdateTimers(sdk::IAdMediationSdk& sdk) {
    m_retryLoadTimer.UpdateUnscaled();
    if (m_retryLoadTimer.Elapsed()) {
        engine::Log::Info("AdMediationManager: retry loading");
        // Stopped before the request, so a failure reported inside the SDK call can start the
        // timer again.
        m_retryLoadTimer.Stop();
        // Calls the SDK directly because a failed load or display leaves AdLoading, a state
        // StartLoading refuses.
        if (m_isRewarded) {
            sdk.LoadRewardedAd(m_unitId);
        } else {
            sdk.LoadInterstitial(m_unitId);
        }
    }
    // A failed display is shown again once its ad has loaded again.
    if (m_retryLoadTimer.State() != TimerState::Running && m_state == AdMediationState::AdLoaded) {
        m_retryShowTimer.UpdateUnscaled();
        if (m_retryShowTimer.Elapsed()) {
            engine::Log::Info("AdMediationManager: retry showing");
            m_retryShowTimer.Stop();
            // Passes the member that StartShow assigns to; assigning a std::string to itself
            // leaves it unchanged.
            StartShow(sdk, m_placementName);
        }
    }
    m_lateRewardTimer.UpdateUnscaled();
    // Reached only without a reward, since a reward during the wait closes the ad at once; the
    // closed event then says not watched.
    if (m_lateRewardTimer.Elapsed()) Close();
}

void AdObject::OnLoaded() {
    // A load report during a show must not replace the show state, or OnHidden would return early
    // and no closed event would follow.
    if (m_state == AdMediationState::AdShowPending || m_state == AdMediationState::AdShowing) return;
    SetState(AdMediationState::AdLoaded);
}

void AdObject::OnLoadFailed(int errorCode) {
    if (m_state == AdMediationState::AdShowPending || m_state == AdMediationState::AdShowing) return;
    SetState(AdMediationState::AdLoading);
    m_retryLoadTimer.Start(kRetryDelay);
    engine::Log::Warning("Failed to load {} ad. adUnitId: {}, errorCode: {}", Kind(), m_unitId, errorCode);
    // The second argument tells the failures apart: 0 for a load, 1 for a display.
    EventManager::ProcessEventNow(AdMediationInfoEvent(m_adId, 0));
}

void AdObject::OnDisplayed() {
    if (m_state != AdMediationState::AdShowPending) return;
    SetState(AdMediationState::AdShowing);
    if (m_isRewarded) {
        EventManager::ProcessEventNow(AdMediationRewardedAdShownEvent(m_adId));
    } else {
        EventManager::ProcessEventNow(AdMediationUnrewardedAdShownEvent(m_adId));
    }
}

void AdObject::OnDisplayFailed(int errorCode) {
    if (m_state != AdMediationState::AdShowPending) return;
    SetState(AdMediationState::AdLoading);
    // Both timers start at 0.1 s, but UpdateTimers advances the show timer only once the ad is
    // loaded again, so the reload comes first. No closed event is sent here.
    m_retryLoadTimer.Start(kRetryDelay);
    m_retryShowTimer.Start(kRetryDelay);
    engine::Log::Warning("Failed to display {} ad. adUnitId: {}, errorCode: {}", Kind(), m_unitId, errorCode);
    EventManager::ProcessEventNow(AdMediationInfoEvent(m_adId, 1));
}

void AdObject::OnClicked() {
    if (m_state == AdMediationState::AdShowPending || m_state == AdMediationState::AdShowing) m_resultClicked = true;
}

void AdObject::OnReceivedReward() {
    if (m_state != AdMediationState::AdShowPending && m_state != AdMediationState::AdShowing) return;
    m_resultWatched = true;
    // A running timer means the ad is already hidden, so nothing else is left to wait for;
    // otherwise OnHidden closes it later.
    if (m_lateRewardTimer.State() == TimerState::Running) Close();
}

// A hidden rewarded ad without its reward yet closes when the reward comes or the wait ends.
void AdObject::OnHidden() {
    if (m_state != AdMediationState::AdShowPending && m_state != AdMediationState::AdShowing) return;
    // A repeated hide neither restarts the wait nor cuts it short.
    if (m_lateRewardTimer.State() == TimerState::Running) return;
    if (m_isRewarded && !m_resultWatched) {
        m_lateRewardTimer.Start(kLateRewardWait);
        return;
    }
    Close();
}

void AdObject::Close() {
    m_lateRewardTimer.Stop();
    // Set before the event, so a listener that reacts to the close already finds the unit able to
    // load again.
    SetState(AdMediationState::Initialized);
    const bool watched = m_isRewarded && m_resultWatched;
    const bool clicked = m_isRewarded && m_resultClicked;
    EventManager::ProcessEventNow(AdMediationClosedAdEvent(m_adId, watched, clicked));
}

}  // namespace game
