/*
 * Builds the local services from the run's options and ties them to the engine's clock,
 * preferences, network state and haptics. LateFrame then advances ads and consent, whose callbacks
 * come from those ticks.
 */
#include "sdk/SdkServices.h"

#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "sdk/ScriptedConsentDialog.h"

namespace sdk {

// The two lambdas and the services hold references, so time and platform must outlive this object.
SdkServices::SdkServices(engine::Time& time, engine::Platform& platform, SdkOptions options)
    : m_ads(options.ads, [&time] { return time.RealtimeSinceStartup(); }),
      m_consent(platform.Prefs(), [&platform] { return platform.Network().InternetReachable(); }),
      m_identity(platform.Prefs()),
      m_haptics(platform.GetHaptics()) {
    if (!options.adCardTemplate.empty()) {
        m_adView = std::make_unique<LocalAdView>(options.adCardTemplate, options.adBannerTemplate);
        m_ads.SetView(m_adView.get());
    }
    if (options.consentAnswer) {
        m_scriptedDialog = std::make_unique<ScriptedConsentDialog>(*options.consentAnswer);
        // The manager gets a bare pointer; m_scriptedDialog keeps the ownership.
        m_consent.SetDialog(m_scriptedDialog.get());
    }
}

SdkServices::~SdkServices() = default;

SdkServices* SdkServices::Find() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->GetSystem<SdkServices>() : nullptr;
}

void SdkServices::LateFrame() {
    m_ads.Tick();
    // The view is prepared only once the ad SDK, ticked just above, reports itself initialised.
    if (m_adView && m_ads.IsInitialized()) m_adView->Prepare();
    m_consent.Tick();
}

}  // namespace sdk
