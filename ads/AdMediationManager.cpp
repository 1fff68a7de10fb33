/*
 * Runs the full-screen ads through one state machine that Update advances frame by frame:
 * Initialized, AdLoading, AdLoaded, AdShowPending, AdShowing, then AdLoading again. ShowAd and
 * ShowBanner only record a wish, which Update carries out later. Callbacks from the SDK find their
 * AdObject by unit id and change that object's state, and Update reads it to move the manager on.
 * CreateOnStart has to succeed first; until then the state is Uninitialized and Update does
 * nothing.
 */
#include "ads/AdMediationManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/Ref.h"
#include "engine/time/Time.h"
#include "sdk/IAttributionSdk.h"
#include "sdk/SdkServices.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

// Removes white space inside the text as well as around it, so " 0000 0000 0000 0aaa " becomes
// "0000000000000aaa". The lambda takes unsigned char because std::isspace is undefined for
// negative values.
std::string WithoutWhiteSpace(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

// Without a Time object the answer is 0, which does no harm as the value is only used to stamp log
// lines.
double RealTimeNow() {
    engine::Time* time = engine::Time::CurrentOrNull();
    return time ? time->RealtimeSinceStartup() : 0.0;
}

}  // namespace

void AdMediationManager::Describe(engine::Fields<AdMediationManager>& f) { f("m_sdkKey", &AdMediationManager::m_sdkKey); }

// Backslashes, DEL and non-ASCII bytes are refused too. An empty key passes, since the loop has
// nothing to check; CreateOnStart is where it stops the start.
void AdMediationManager::Link(engine::DecodeContext& context) {
    for (unsigned char c : m_sdkKey) {
        if (c <= ' ' || c == '"' || c == '\\' || c >= 0x7F) {
            engine::DecodeContext::Scope scope(context, "m_sdkKey");
            context.Fail("expected the ad SDK key: printable characters without spaces or quotes");
        }
    }
}

// With an SDK given here, CreateOnStart skips its lookup for both services, so a null attribution
// service stays null and revenue is not forwarded.
void AdMediationManager::UseSdk(sdk::IAdMediationSdk* ads, sdk::IAttributionSdk* attribution) {
    m_sdk = ads;
    m_attribution = attribution;
}

void AdMediationManager::SetState(AdMediationState state) {
    m_state = state;
    engine::Log::Info("[{0:.3f}] AdMediationState: {1}", RealTimeNow(), engine::EnumToName(state));
}

// ---------------------------------------------------------------------------------------------- start

void AdMediationManager::CreateOnStart(const std::array<std::string, 2>& adUnitIds,
                                       const std::array<bool, 2>& adIsRewarded) {
    // Only a start that succeeded blocks later calls. Stopping for a missing key or SDK leaves the
    // state Uninitialized, so the call can be made again.
    if (m_state != AdMediationState::Uninitialized) return;
    std::array<std::string, 2> units;
    for (size_t i = 0; i < adUnitIds.size(); ++i) {
        units[i] = WithoutWhiteSpace(adUnitIds[i]);
        // An empty id is accepted without an error. A malformed one is blanked rather than
        // removed, because an ad's id is its position in the list.
        if (!units[i].empty() && !GameConstants::IsAdUnitId(units[i])) {
            engine::Log::Error("AdMediationManager: ad unit id {} '{}' is not 16 lower-case hexadecimal digits; "
                               "that ad never loads", i, units[i]);
            units[i].clear();
        }
    }
    if (m_sdkKey.empty()) {
        engine::Log::Error("ADMEDIATION SDK KEY NOT SET!");
        return;
    }
    if (!m_sdk) {
        sdk::SdkServices* services = sdk::SdkServices::Find();
        if (services) {
            m_sdk = &services->AdMediation();
            m_attribution = &services->Attribution();
        }
    }
    if (!m_sdk) {
        engine::Log::Error("AdMediation: no ad SDK in this run; the game waits for it");
        return;
    }
    // The callback may come after this component is gone (the SDK outlives scenes).
    engine::Ref<AdMediationManager> self(this);
    m_sdk->SetSdkKey(m_sdkKey);
    m_sdk->Initialize([self](std::shared_ptr<const sdk::AdMediationConfig> config) {
        if (!self) return;
        EventManager::ProcessEventNow(AdMediationInitEvent(std::move(config)));
    });
    // Does not wait for the callback above: once loading is allowed, the next Update starts the
    // loads whether or not the configuration has arrived.
    SetState(AdMediationState::Initialized);
    m_ads.clear();
    for (size_t i = 0; i < units.size(); ++i) m_ads.emplace_back(static_cast<int>(i), units[i], adIsRewarded[i]);
    m_sdk->SetListener(this);
    m_revenueQueue.reserve(8);
    m_revenueSending.reserve(8);
}

// The SDK holds a plain pointer to this object and outlives it, so the listener has to be taken
// back or a later callback would reach a destroyed manager.
void AdMediationManager::OnDestroy() {
    if (m_sdk) m_sdk->SetListener(nullptr);
}

// Passed straight on and not remembered: a call made before an SDK is set has no effect. The same
// goes for SetHasUserConsent.
void AdMediationManager::SetUserId(const std::string& userId) {
    if (m_sdk) m_sdk->SetUserId(userId);
}

void AdMediationManager::SetHasUserConsent(bool consent) {
    if (m_sdk) m_sdk->SetHasUserConsent(consent);
}

void AdMediationManager::ShowDebugger() {
    if (m_sdk && m_state != AdMediationState::Uninitialized) m_sdk->ShowMediationDebugger();
}

// ---------------------------------------------------------------------------------------------- requests

bool AdMediationManager::ShowAd(int adId, const std::string& placementName) {
    // Requests are accepted in Initialized, AdLoading and AdLoaded, one at a time: m_requestedAdId
    // stays at 0 or above while one waits. True means that the request was recorded, not that the
    // ad is ready or shown.
    if (m_state == AdMediationState::Uninitialized || m_state == AdMediationState::AdShowPending ||
        m_state == AdMediationState::AdShowing || m_requestedAdId >= 0 || placementName.empty() || !AdById(adId)) {
        return false;
    }
    m_requestedAdId = adId;
    m_requestedPlacement = placementName;
    engine::Log::Info("[{0:.3f}] START ShowAd", RealTimeNow());
    return true;
}

bool AdMediationManager::IsAdReady(int adId) const {
    const AdObject* ad = Ad(adId);
    // Looks at the one ad rather than the manager's overall state, so the rewarded ad can be ready
    // while the interstitial still loads.
    return m_state != AdMediationState::Uninitialized && ad && m_sdk && ad->IsReady(*m_sdk);
}

AdMediationState AdMediationManager::GetStateForAd(int adId) const {
    const AdObject* ad = Ad(adId);
    if (m_state == AdMediationState::Uninitialized || !ad) return AdMediationState::Uninitialized;
    return ad->State();
}

const AdObject* AdMediationManager::Ad(int adId) const {
    // The idle value -1 gives null, which UpdateRequest relies on to do nothing when no request
    // waits. Pointers stay valid after the start because m_ads is filled once and not resized.
    return adId >= 0 && adId < static_cast<int>(m_ads.size()) ? &m_ads[adId] : nullptr;
}

AdObject* AdMediationManager::AdById(int adId) { return const_cast<AdObject*>(Ad(adId)); }

void AdMediationManager::ShowBanner(const std::string& adUnitId, BannerAdPosition position) {
    // While a banner is wished for, further calls are ignored, their unit id and position
    // included, until HideBanner withdraws the wish.
    if (m_isShowingBanner || adUnitId.empty()) return;
    m_isShowingBanner = true;
    m_bannerAdUnitId = WithoutWhiteSpace(adUnitId);
    m_bannerPosition = position;
}

// ---------------------------------------------------------------------------------------------- each frame

void AdMediationManager::Update() {
    if (m_state == AdMediationState::Uninitialized || !m_sdk) return;
    SendQueuedRevenue();
    // Timers run before the switch, so the states it reads already include what they did in this
    // frame.
    for (AdObject& ad : m_ads) ad.UpdateTimers(*m_sdk);
    if (m_loadingAdsAllowed) UpdateBanner();
    switch (m_state) {
    case AdMediationState::Initialized:
        if (m_loadingAdsAllowed) StartLoadingAll();
        break;
    case AdMediationState::AdLoading:
        // Relies on the enum's order, where the states after AdLoading count as loaded. One ad
        // still loading holds the manager here, and with it a request for an ad that is ready. A
        // waiting request is served in the Update after this one.
        if (std::all_of(m_ads.begin(), m_ads.end(),
                        [](const AdObject& ad) { return ad.State() > AdMediationState::AdLoading; })) {
            SetState(AdMediationState::AdLoaded);
        }
        break;
    case AdMediationState::AdLoaded: UpdateRequest(); break;
    case AdMediationState::AdShowPending: {
        // UpdateRequest sets m_showingAdId before entering this state, so the index is valid. An
        // ad in any state not handled below keeps the manager waiting; after a failed display the
        // ad is AdLoading while it reloads for another try.
        const AdMediationState shown = m_ads[m_showingAdId].State();
        if (shown == AdMediationState::AdShowing) {
            SetState(AdMediationState::AdShowing);
            // The request ends only when the ad is confirmed on screen; from here the AdShowing
            // state is what makes ShowAd refuse.
            m_requestedAdId = -1;
        } else if (shown == AdMediationState::Initialized) {
            // The ad has fallen back to Initialized, so the request is dropped and loading starts
            // over; otherwise ShowAd would go on refusing.
            m_requestedAdId = -1;
            m_requestedPlacement.clear();
            m_showingAdId = -1;
            StartLoadingAll();
        }
        break;
    }
    case AdMediationState::AdShowing:
        // Any other state means the ad has left the screen, and every ad is told to load again.
        if (m_ads[m_showingAdId].State() != AdMediationState::AdShowing) {
            m_showingAdId = -1;
            StartLoadingAll();
        }
        break;
    case AdMediationState::Uninitialized: break;
    }
}

// Called only from Update, which has checked m_sdk. It also reaches ads that are still loaded;
// those keep their state and are not requested again.
void AdMediationManager::StartLoadingAll() {
    SetState(AdMediationState::AdLoading);
    for (AdObject& ad : m_ads) ad.StartLoading(*m_sdk);
}

void AdMediationManager::UpdateRequest() {
    AdObject* ad = AdById(m_requestedAdId);
    if (!ad) return;
    // On success the placement is cleared but the requested id is kept until the display is
    // confirmed. The manager does not call StartShow again while pending, so a repeated display
    // comes from the ad object.
    if (ad->StartShow(*m_sdk, m_requestedPlacement)) {
        engine::Log::Info("AdMediationManager: StartShow: requestedAdId: {} SUCCESS", m_requestedAdId);
        m_showingAdId = m_requestedAdId;
        m_requestedPlacement.clear();
        SetState(AdMediationState::AdShowPending);
    } else {
        engine::Log::Info("AdMediationManager: StartShow: requestedAdId: {} NOT READY YET, RETRYING TO LOAD ...",
                          m_requestedAdId);
        // Only the manager's state goes back. The id and placement are kept, so the request is
        // tried again once all ads are loaded, and the reload itself is left to the ad object.
        SetState(AdMediationState::AdLoading);
    }
}

// The SDK's banner is created, shown and hidden only here.
void AdMediationManager::UpdateBanner() {
    // Compares the wish, m_isShowingBanner, with what the SDK was last told, m_bannerActive, and
    // calls the SDK only when they differ. Hiding keeps m_hasCreatedBanner set, so showing the
    // banner again does not create it twice.
    if (m_isShowingBanner && !m_bannerActive) {
        if (!m_hasCreatedBanner) {
            m_sdk->CreateBanner(m_bannerAdUnitId, m_bannerPosition == BannerAdPosition::Bottom
                                                      ? sdk::BannerPosition::BottomCenter
                                                      : sdk::BannerPosition::TopCenter);
            m_sdk->SetBannerBackgroundColor(m_bannerAdUnitId, 0x000000FF);
            m_hasCreatedBanner = true;
        }
        m_sdk->ShowBanner(m_bannerAdUnitId);
        m_bannerActive = true;
    } else if (!m_isShowingBanner && m_bannerActive) {
        m_sdk->HideBanner(m_bannerAdUnitId);
        m_bannerActive = false;
    }
}

void AdMediationManager::SendQueuedRevenue() {
    {
        // The lock covers only the swap, so a callback on another thread never waits for the
        // sending below. m_revenueSending was cleared after the last batch, so the swap leaves the
        // queue empty.
        std::lock_guard lock(m_revenueMutex);
        if (m_revenueQueue.empty()) return;
        m_revenueSending.swap(m_revenueQueue);
    }
    std::shared_ptr<const sdk::AdMediationConfig> config = m_sdk->GetConfiguration();
    const std::string country = config ? config->CountryCode() : "";
    for (const RevenueRecord& record : m_revenueSending) {
        const sdk::AdInfo& info = record.info;
        // Negative revenue is skipped and zero is still sent. Without an attribution service the
        // whole batch is dropped, as the list is cleared afterwards.
        if (info.revenue < 0 || !m_attribution) continue;
        sdk::AttributionAdRevenue revenue{info.networkName, sdk::AttributionMediationNetwork::LocalMediation, "USD",
                                          info.revenue, {}};
        // The unit id and the country each go out under two parameter names.
        revenue.parameters = {{"adUnitIdentifier", record.adUnitId}, {"location", country},
                              {"networkName", info.networkName},     {"country", country},
                              {"ad_unit", record.adUnitId},          {"ad_type", sdk::AdFormatName(info.format)},
                              {"placement", info.placement}};
        m_attribution->LogAdRevenue(revenue);
    }
    m_revenueSending.clear();
}

// ---------------------------------------------------------------------------------------------- SDK callbacks

AdObject* AdMediationManager::Find(const std::string& adUnitId) {
    for (AdObject& ad : m_ads) {
        // Ads whose id was blanked are passed over, so a callback with an empty unit id cannot
        // match one of them.
        if (!ad.UnitID().empty() && ad.UnitID() == adUnitId) {
            engine::Log::Info("Found ad type: {} by adUnitID: '{}'", ad.IsRewarded() ? "Rewarded" : "Interstitial",
                              adUnitId);
            return &ad;
        }
    }
    std::string known;
    for (const AdObject& ad : m_ads) known += " '" + ad.UnitID() + "', ";
    engine::Log::Info("AdObject not found for adUnitId: '{}' | m_ads = [{}]", adUnitId, known);
    return nullptr;
}

void AdMediationManager::OnAdLoaded(sdk::AdFormat format, const std::string& adUnitId) {
    // Banners have no AdObject, so their callbacks become bus events here, while those of the
    // full-screen ads go to the object that holds the state.
    if (format == sdk::AdFormat::Banner) {
        EventManager::ProcessEventNow(AdMediationBannerAdEvent(AdMediationBannerAdEvent::kLoaded));
    } else if (AdObject* ad = Find(adUnitId)) {
        ad->OnLoaded();
    }
}

void AdMediationManager::OnAdLoadFailed(sdk::AdFormat format, const std::string& adUnitId, int errorCode) {
    if (format == sdk::AdFormat::Banner) {
        EventManager::ProcessEventNow(AdMediationBannerAdEvent(AdMediationBannerAdEvent::kFailedToLoad));
    } else if (AdObject* ad = Find(adUnitId)) {
        ad->OnLoadFailed(errorCode);
    }
}

void AdMediationManager::OnAdDisplayed(sdk::AdFormat format, const std::string& adUnitId) {
    // Banner displays are ignored, and choosing null first also avoids a "not found" log line from
    // Find. The display failure and hidden callbacks do the same.
    if (AdObject* ad = format == sdk::AdFormat::Banner ? nullptr : Find(adUnitId)) ad->OnDisplayed();
}

void AdMediationManager::OnAdDisplayFailed(sdk::AdFormat format, const std::string& adUnitId, int errorCode) {
    if (AdObject* ad = format == sdk::AdFormat::Banner ? nullptr : Find(adUnitId)) ad->OnDisplayFailed(errorCode);
}

void AdMediationManager::OnAdHidden(sdk::AdFormat format, const std::string& adUnitId) {
    if (AdObject* ad = format == sdk::AdFormat::Banner ? nullptr : Find(adUnitId)) ad->OnHidden();
}

void AdMediationManager::OnAdClicked(sdk::AdFormat format, const std::string& adUnitId) {
    if (format == sdk::AdFormat::Banner) {
        EventManager::ProcessEventNow(AdMediationBannerAdEvent(AdMediationBannerAdEvent::kClicked));
    } else if (AdObject* ad = Find(adUnitId)) {
        ad->OnClicked();
    }
}

void AdMediationManager::OnRewardedAdReceivedReward(const std::string& adUnitId) {
    if (AdObject* ad = Find(adUnitId)) ad->OnReceivedReward();
}

void AdMediationManager::OnAdRevenuePaid(const sdk::AdInfo& info) {
    // May run on another thread, so it only copies the record into the queue; Update does the
    // sending.
    std::lock_guard lock(m_revenueMutex);
    m_revenueQueue.push_back(RevenueRecord{info.adUnitId, info});
}

}  // namespace game
