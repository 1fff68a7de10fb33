#pragma once
// The ad mediation SDK as the game's ad layer calls it: key, initialisation with its callback, the user id and
// consent it passes on to the networks, and the banner. Full-screen ads come with the ad manager.

#include "sdk/AdMediationConfig.h"

#include <functional>
#include <memory>
#include <string>

namespace sdk {

enum class BannerPosition { TopCenter, BottomCenter };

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

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace sdk
