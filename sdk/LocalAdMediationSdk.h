#pragma once
// The ad mediation SDK of local runs: it initialises a configurable time after Initialize (real time), or never,
// and keeps the user id, consent and banner state it is given, logging each change.

#include "sdk/IAdMediationSdk.h"

#include <functional>
#include <map>
#include <optional>

namespace sdk {

struct LocalAdMediationOptions {
    float initDelaySeconds = 1;     // real time from Initialize to the callback
    bool neverInitialize = false;   // the SDK never reports (shows the game's wait without a time-out)
    std::string countryCode = "US";
};

class LocalAdMediationSdk final : public IAdMediationSdk {
public:
    using Clock = std::function<double()>;   // real seconds

    LocalAdMediationSdk(LocalAdMediationOptions options, Clock clock);

    void SetSdkKey(const std::string& key) override { m_sdkKey = key; }
    void Initialize(InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return m_config != nullptr; }
    std::shared_ptr<const AdMediationConfig> GetConfiguration() const override { return m_config; }

    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;
    const std::string& UserId() const { return m_userId; }
    std::optional<bool> HasUserConsent() const { return m_hasUserConsent; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    bool IsBannerShown(const std::string& adUnitId) const;
    int BannersCreated() const { return static_cast<int>(m_banners.size()); }

    // Delivers the initialisation once its time has come. Called once per frame.
    void Tick();

private:
    LocalAdMediationOptions m_options;
    Clock m_clock;
    std::string m_sdkKey;
    InitializedCallback m_onInitialized;
    std::optional<double> m_initializeAt;
    std::shared_ptr<const AdMediationConfig> m_config;
    std::string m_userId;
    std::optional<bool> m_hasUserConsent;
    std::map<std::string, bool> m_banners;   // unit id → shown
};

}  // namespace sdk
