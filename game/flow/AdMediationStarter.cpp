/*
 * Stands between the game's ad requests and the ad SDK. CreateOnStart has to get through before
 * Update does anything, and AllowLoadingAds must have been called as well. Banner calls merely
 * record a wish in m_isShowingBanner; Update compares it with m_bannerActive, the state last
 * passed to the SDK, and makes the call that closes the gap. A banner asked for early is therefore
 * kept until both conditions hold.
 */
#include "game/flow/AdMediationStarter.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/log/Log.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameConstants.h"
#include "sdk/SdkServices.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

std::string WithoutWhiteSpace(std::string text) {
    // Removes inner spaces too, so " ab c " becomes "abc". The unsigned char parameter matters,
    // since isspace is undefined for negative character values.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

}  // namespace

sdk::IAdMediationSdk* AdMediationStarter::Sdk() const {
    sdk::SdkServices* services = sdk::SdkServices::Find();
    return services ? &services->AdMediation() : nullptr;
}

void AdMediationStarter::CreateOnStart(const std::array<std::string, 2>& adUnitIds,
                                       const std::array<bool, 2>& adIsRewarded) {
    for (size_t i = 0; i < adUnitIds.size(); ++i) m_adUnitIds[i] = WithoutWhiteSpace(adUnitIds[i]);
    m_adIsRewarded = adIsRewarded;
    // Without a key, or without an SDK further down, the state stays Uninitialized and Update
    // keeps ignoring banner requests.
    if (GameConstants::adSdkKey.empty()) {
        engine::Log::Error("ADMEDIATION SDK KEY NOT SET!");
        return;
    }
    sdk::IAdMediationSdk* sdk = Sdk();
    if (!sdk) {
        engine::Log::Error("AdMediation: no ad SDK in this run; the game waits for it");
        return;
    }
    // The callback may come after this component is gone (the SDK outlives scenes).
    engine::Ref<AdMediationStarter> self(this);
    // The key is handed over before Initialize starts the SDK.
    sdk->SetSdkKey(GameConstants::adSdkKey);
    sdk->Initialize([self](std::shared_ptr<const sdk::AdMediationConfig> config) {
        if (!self) return;
        EventManager::ProcessEventNow(AdMediationInitEvent(std::move(config)));
    });
    // Means that initialisation was started, not that the SDK has answered; the answer is the
    // event raised in the callback.
    m_state = State::Initialized;
}

void AdMediationStarter::ShowBanner(const std::string& adUnitId, BannerAdPosition position) {
    // While a banner is wanted, further calls change nothing, not even the unit or position;
    // HideBanner must come first.
    if (m_isShowingBanner || adUnitId.empty()) return;
    m_isShowingBanner = true;
    m_bannerAdUnitId = WithoutWhiteSpace(adUnitId);
    m_bannerPosition = position;
}

// There is a single banner, so the id plays no part.
void AdMediationStarter::HideBanner(const std::string& /*adUnitId*/) { m_isShowingBanner = false; }

void AdMediationStarter::SetUserId(const std::string& userId) {
    // Without an SDK the value is dropped, not kept for later, and the same goes for the consent
    // below.
    if (sdk::IAdMediationSdk* sdk = Sdk()) sdk->SetUserId(userId);
}

void AdMediationStarter::SetHasUserConsent(bool consent) {
    if (sdk::IAdMediationSdk* sdk = Sdk()) sdk->SetHasUserConsent(consent);
}

// The SDK's banner is created, shown and hidden only here, once loading is allowed.
void AdMediationStarter::Update() {
    if (m_state == State::Uninitialized || !m_loadingAdsAllowed) return;
    sdk::IAdMediationSdk* sdk = Sdk();
    if (!sdk) return;
    if (m_isShowingBanner && !m_bannerActive) {
        // The banner is created once and then reused, so showing it again after a hide needs no
        // second CreateBanner.
        if (!m_hasCreatedBanner) {
            sdk->CreateBanner(m_bannerAdUnitId, m_bannerPosition == BannerAdPosition::Bottom
                                                    ? sdk::BannerPosition::BottomCenter
                                                    : sdk::BannerPosition::TopCenter);
            m_hasCreatedBanner = true;
        }
        sdk->ShowBanner(m_bannerAdUnitId);
        m_bannerActive = true;
    } else if (!m_isShowingBanner && m_bannerActive) {
        sdk->HideBanner(m_bannerAdUnitId);
        m_bannerActive = false;
    }
}

}  // namespace game
