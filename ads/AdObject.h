#pragma once
// One full-screen ad unit of the ad manager (AdMediationManager::AdObject): its state, its SDK callbacks turned
// into bus events, and the timers that retry a failed load and a failed display on unscaled time.
//
// A reward is granted at most once per show, whatever order the SDK's callbacks come in: the watched result is
// collected from the start of a show to its close, a duplicate close or display is ignored, and a rewarded ad
// hidden before its reward waits a moment for a reward that the network reports late.

#include "core/Timer.h"
#include "game/flow/IAdMediationManager.h"

#include <string>

namespace sdk {
class IAdMediationSdk;
}

namespace game {

class AdObject {
public:
    static constexpr float kRetryDelay = 0.1f;        // seconds of unscaled time before a failed load or show retries
    static constexpr float kLateRewardWait = 0.5f;    // seconds a hidden rewarded ad waits for a late reward

    AdObject(int adId, std::string unitId, bool isRewarded);

    int AdId() const { return m_adId; }
    const std::string& UnitID() const { return m_unitId; }
    bool IsRewarded() const { return m_isRewarded; }
    AdMediationState State() const { return m_state; }
    const std::string& PlacementName() const { return m_placementName; }
    bool IsReady(const sdk::IAdMediationSdk& sdk) const;

    // Initialized with a unit id: asks the SDK to load and becomes AdLoading.
    void StartLoading(sdk::IAdMediationSdk& sdk);
    // False (and loading again) when the SDK has no ad ready; else AdShowPending and the SDK shows it.
    bool StartShow(sdk::IAdMediationSdk& sdk, const std::string& placementName);
    void UpdateTimers(sdk::IAdMediationSdk& sdk);

    // SDK callbacks for this unit.
    void OnLoaded();
    void OnLoadFailed(int errorCode);
    void OnDisplayed();
    void OnDisplayFailed(int errorCode);
    void OnClicked();
    void OnReceivedReward();
    void OnHidden();

    const Timer& RetryLoadTimer() const { return m_retryLoadTimer; }
    const Timer& RetryShowTimer() const { return m_retryShowTimer; }

private:
    void SetState(AdMediationState state);
    void Close();
    const char* Kind() const { return m_isRewarded ? "rewarded" : "interstitial"; }

    int m_adId;
    std::string m_unitId;
    bool m_isRewarded;
    AdMediationState m_state = AdMediationState::Initialized;
    Timer m_retryLoadTimer;
    Timer m_retryShowTimer;
    Timer m_lateRewardTimer;
    std::string m_placementName;
    bool m_resultClicked = false;
    bool m_resultWatched = false;
};

}  // namespace game
