#pragma once
// The game's one wrapper around the ad mediation SDK. It owns one AdObject per full-screen ad unit (ad id 0 the
// interstitial, 1 the rewarded ad), loads them once loading is allowed and keeps them loaded, shows one ad at a
// time on request with a placement name, retries failed loads and displays, shows and hides the banner, turns
// every SDK callback into its bus event, and forwards ad revenue to the attribution SDK. When to show is decided
// by the pacing, not here.
//
// Its SDK is the run's (SdkServices) unless a test gives it one with UseSdk before CreateOnStart.

#include "ads/AdObject.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "game/flow/GameConstants.h"
#include "game/flow/IAdMediationManager.h"
#include "sdk/IAdMediationSdk.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk {
class IAttributionSdk;
}

namespace game {

class AdMediationManager final : public engine::Component,
                                 public IAdMediationManager,
                                 private sdk::IAdMediationListener {
public:
    using AdObject = game::AdObject;

    static void Describe(engine::Fields<AdMediationManager>& f);
    std::string m_sdkKey = GameConstants::adSdkKey;   // the account's key; empty keeps the ad system inert

    // A key with white space, quotes or control characters is a content error naming m_sdkKey.
    void Link(engine::DecodeContext& context);

    // Before CreateOnStart: the SDK and attribution service to use instead of the run's (not owned).
    void UseSdk(sdk::IAdMediationSdk* ads, sdk::IAttributionSdk* attribution);

    // IAdMediationManager
    void CreateOnStart(const std::array<std::string, 2>& adUnitIds, const std::array<bool, 2>& adIsRewarded) override;
    void AllowLoadingAds() override { m_loadingAdsAllowed = true; }
    void ShowBanner(const std::string& adUnitId, BannerAdPosition position) override;
    void HideBanner(const std::string& adUnitId) override { m_isShowingBanner = false; }
    bool IsShowingBanner() const override { return m_isShowingBanner; }
    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;
    bool ShowAd(int adId, const std::string& placementName) override;
    bool IsAdReady(int adId) const override;
    AdMediationState GetStateForAd(int adId) const override;
    AdMediationState State() const override { return m_state; }

    void ShowDebugger();
    bool IsLoadingAllowed() const { return m_loadingAdsAllowed; }
    bool IsBannerActive() const { return m_bannerActive; }
    const AdObject* Ad(int adId) const;
    int RequestedAdId() const { return m_requestedAdId; }

    void Update() override;
    void OnDestroy() override;

private:
    struct RevenueRecord {
        std::string adUnitId;
        sdk::AdInfo info;
    };

    void SetState(AdMediationState state);
    void StartLoadingAll();
    void UpdateBanner();
    void UpdateRequest();
    void SendQueuedRevenue();
    AdObject* Find(const std::string& adUnitId);
    AdObject* AdById(int adId);

    // sdk::IAdMediationListener
    void OnAdLoaded(sdk::AdFormat format, const std::string& adUnitId) override;
    void OnAdLoadFailed(sdk::AdFormat format, const std::string& adUnitId, int errorCode) override;
    void OnAdDisplayed(sdk::AdFormat format, const std::string& adUnitId) override;
    void OnAdDisplayFailed(sdk::AdFormat format, const std::string& adUnitId, int errorCode) override;
    void OnAdHidden(sdk::AdFormat format, const std::string& adUnitId) override;
    void OnAdClicked(sdk::AdFormat format, const std::string& adUnitId) override;
    void OnRewardedAdReceivedReward(const std::string& adUnitId) override;
    void OnAdRevenuePaid(const sdk::AdInfo& info) override;

    sdk::IAdMediationSdk* m_sdk = nullptr;
    sdk::IAttributionSdk* m_attribution = nullptr;
    AdMediationState m_state = AdMediationState::Uninitialized;
    std::vector<AdObject> m_ads;
    bool m_loadingAdsAllowed = false;
    int m_requestedAdId = -1;
    std::string m_requestedPlacement;
    int m_showingAdId = -1;
    bool m_isShowingBanner = false;
    bool m_bannerActive = false;
    bool m_hasCreatedBanner = false;
    std::string m_bannerAdUnitId;
    BannerAdPosition m_bannerPosition = BannerAdPosition::Bottom;
    std::mutex m_revenueMutex;   // revenue callbacks may come from another thread
    std::vector<RevenueRecord> m_revenueQueue;
    std::vector<RevenueRecord> m_revenueSending;
};

}  // namespace game
