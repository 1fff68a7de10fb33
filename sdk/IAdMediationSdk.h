#pragma once
// The ad mediation SDK as the game's ad layer calls it: key and initialisation, the user id and consent it passes
// on to the networks, full-screen ads (interstitial and rewarded) by unit id, the banner, and the callbacks that
// report what happened to each unit. Readiness queries answer at once; everything else is reported later through
// the listener, on the main thread, naming the ad unit.

#include "sdk/AdMediationConfig.h"

#include <functional>
#include <memory>
#include <string>

namespace sdk {

enum class BannerPosition { TopCenter, BottomCenter };

enum class AdFormat { Interstitial, Rewarded, Banner, MRec };

const char* AdFormatName(AdFormat format);   // "INTER", "REWARDED", "BANNER", "MREC"

// What the SDK knows about one paid impression.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;
    double revenue = 0;   // US dollars; negative when the network does not know it
};

// Error codes the SDK reports with failed loads and displays.
struct AdErrorCode {
    static constexpr int kNoFill = 204;
    static constexpr int kNetworkError = -1009;
    static constexpr int kNotReady = -24;
    static constexpr int kDisplayFailed = -23;
};

class IAdMediationListener {
public:
    virtual ~IAdMediationListener() = default;
    virtual void OnAdLoaded(AdFormat format, const std::string& adUnitId) = 0;
    virtual void OnAdLoadFailed(AdFormat format, const std::string& adUnitId, int errorCode) = 0;
    virtual void OnAdDisplayed(AdFormat format, const std::string& adUnitId) = 0;
    virtual void OnAdDisplayFailed(AdFormat format, const std::string& adUnitId, int errorCode) = 0;
    virtual void OnAdHidden(AdFormat format, const std::string& adUnitId) = 0;
    virtual void OnAdClicked(AdFormat format, const std::string& adUnitId) = 0;
    virtual void OnRewardedAdReceivedReward(const std::string& adUnitId) = 0;
    // May come from another thread in a real SDK: a listener only queues it.
    virtual void OnAdRevenuePaid(const AdInfo& info) = 0;
};

class IAdMediationSdk {
public:
    using InitializedCallback = std::function<void(std::shared_ptr<const AdMediationConfig>)>;

    virtual ~IAdMediationSdk() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the initialisation; the callback is called once, later, on the main thread.
    virtual void Initialize(InitializedCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // Null before the SDK has initialised.
    virtual std::shared_ptr<const AdMediationConfig> GetConfiguration() const = 0;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    // The listener of every ad callback; null stops them. The listener must outlive its registration.
    virtual void SetListener(IAdMediationListener* listener) = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;
};

}  // namespace sdk
