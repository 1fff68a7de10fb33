#include "sdk/LocalAdMediationSdk.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace sdk {

LocalAdMediationSdk::LocalAdMediationSdk(LocalAdMediationOptions options, Clock clock)
    : m_options(std::move(options)), m_clock(std::move(clock)) {}

void LocalAdMediationSdk::Initialize(InitializedCallback onInitialized) {
    if (m_initializeAt || m_config) {
        engine::Log::Warning("AdMediation SDK: Initialize called twice; the first call stands");
        return;
    }
    if (m_sdkKey.empty()) {
        engine::Log::Error("AdMediation SDK: no SDK key; the SDK will not initialise");
        return;
    }
    m_onInitialized = std::move(onInitialized);
    if (m_options.neverInitialize) {
        engine::Log::Info("AdMediation SDK: initialising (set never to report)");
        return;
    }
    m_initializeAt = m_clock() + std::max(m_options.initDelaySeconds, 0.f);
    engine::Log::Info("AdMediation SDK: initialising, ready in {:.2f} s", std::max(m_options.initDelaySeconds, 0.f));
}

void LocalAdMediationSdk::Tick() {
    if (!m_initializeAt || m_clock() < *m_initializeAt) return;
    m_initializeAt.reset();
    m_config = std::make_shared<const AdMediationConfig>(m_options.countryCode);
    engine::Log::Info("AdMediation SDK: initialised (country {})", m_config->CountryCode());
    if (m_onInitialized) m_onInitialized(m_config);
}

void LocalAdMediationSdk::SetUserId(const std::string& userId) {
    m_userId = userId;
    engine::Log::Info("AdMediation SDK: user id {}", userId);
}

void LocalAdMediationSdk::SetHasUserConsent(bool consent) {
    m_hasUserConsent = consent;
    engine::Log::Info("AdMediation SDK: user consent {}", consent ? "given" : "refused");
}

void LocalAdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (m_banners.contains(adUnitId)) return;
    m_banners[adUnitId] = false;
    engine::Log::Info("AdMediation SDK: banner {} created at the {}", adUnitId,
                      position == BannerPosition::BottomCenter ? "bottom" : "top");
}

void LocalAdMediationSdk::ShowBanner(const std::string& adUnitId) {
    auto it = m_banners.find(adUnitId);
    if (it == m_banners.end()) {
        engine::Log::Warning("AdMediation SDK: banner {} shown before it was created", adUnitId);
        return;
    }
    it->second = true;
}

void LocalAdMediationSdk::HideBanner(const std::string& adUnitId) {
    if (auto it = m_banners.find(adUnitId); it != m_banners.end()) it->second = false;
}

bool LocalAdMediationSdk::IsBannerShown(const std::string& adUnitId) const {
    auto it = m_banners.find(adUnitId);
    return it != m_banners.end() && it->second;
}

}  // namespace sdk
