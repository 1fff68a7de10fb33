#pragma once
// The outside services of one run, as an engine system: the ad mediation SDK, the consent manager, the
// application identity, the attribution and metrics SDKs and haptics. The game reaches them with
// SdkServices::Find() and works through their interfaces; this system owns the local implementations and
// advances them once per frame (their callbacks arrive on the main thread, as the real SDKs' do).
//
//   engine.AddSystem(std::make_unique<sdk::SdkServices>(engine.GetTime(), platform, options));

#include "engine/app/EngineSystem.h"
#include "sdk/IAdMediationSdk.h"
#include "sdk/IAppIdentity.h"
#include "sdk/IAttributionSdk.h"
#include "sdk/IConsentManager.h"
#include "sdk/IHaptics.h"
#include "sdk/IMetricsSdk.h"
#include "sdk/LocalAdMediationSdk.h"
#include "sdk/LocalAdView.h"
#include "sdk/LocalAnalyticsSdks.h"
#include "sdk/LocalAppIdentity.h"
#include "sdk/LocalConsentManager.h"
#include "sdk/PlatformHaptics.h"

#include <memory>
#include <optional>

namespace engine {
class Platform;
class Time;
}  // namespace engine

namespace sdk {

struct SdkOptions {
    LocalAdMediationOptions ads;
    // Templates of the ad card and the banner strip; empty: ads run unseen (a person's answer is a full watch).
    std::string adCardTemplate;
    std::string adBannerTemplate;
    // --consent accept|decline: a scripted dialog answers; unset, the flow waits for the interface's dialog.
    std::optional<bool> consentAnswer;
};

class SdkServices final : public engine::EngineSystem {
public:
    SdkServices(engine::Time& time, engine::Platform& platform, SdkOptions options = {});
    ~SdkServices() override;

    static SdkServices* Find();   // of the current engine, or null

    IAdMediationSdk& AdMediation() { return m_ads; }
    IConsentManager& Consent() { return m_consent; }
    // The run's consent dialog is answered by script (--consent), not by the interface.
    bool HasScriptedConsentDialog() const { return m_scriptedDialog != nullptr; }
    IAppIdentity& Identity() { return m_identity; }
    IAttributionSdk& Attribution() { return m_attribution; }
    IMetricsSdk& Metrics() { return m_metrics; }
    IHaptics& Haptics() { return m_haptics; }

    // The local implementations, for tests and tools that look inside.
    LocalAdMediationSdk& LocalAds() { return m_ads; }
    LocalAttributionSdk& LocalAttribution() { return m_attribution; }
    LocalMetricsSdk& LocalMetrics() { return m_metrics; }
    LocalAdView* AdView() { return m_adView.get(); }

    void LateFrame() override;

private:
    LocalAdMediationSdk m_ads;
    LocalConsentManager m_consent;
    LocalAppIdentity m_identity;
    LocalAttributionSdk m_attribution;
    LocalMetricsSdk m_metrics;
    PlatformHaptics m_haptics;
    std::unique_ptr<IConsentDialog> m_scriptedDialog;
    std::unique_ptr<LocalAdView> m_adView;
};

}  // namespace sdk
