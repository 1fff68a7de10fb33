/*
 * Simulates an ad mediation service in-process, with delays measured on the injected clock and
 * outcomes drawn from a seeded random generator. Calls such as Load and Initialize only note a due
 * time; Tick, which has to run regularly, compares it with the clock and reports through the
 * listener. A full-screen unit goes from Empty through Loading and Ready to Showing and back to
 * Empty, and m_showingUnit keeps a second ad from opening meanwhile. Banners have their own map
 * and, once loaded, stay loaded. The view and the listener are both optional, so each use checks
 * for null.
 */
#include "sdk/LocalAdMediationSdk.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace sdk {
namespace {

constexpr const char* kLocalNetworkName = "LocalNetwork";
constexpr double kBannerRetrySeconds = 30;   // a banner that found no ad asks again after this long

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn when a new format is not handled above.
    return "INTER";
}

// The seed is read from m_options because the parameter has already been moved from. Members are
// initialised in declaration order, so m_options must be declared before m_random.
LocalAdMediationSdk::LocalAdMediationSdk(LocalAdMediationOptions options, Clock clock)
    : m_options(std::move(options)), m_clock(std::move(clock)), m_random(m_options.seed) {}

void LocalAdMediationSdk::Initialize(InitializedCallback onInitialized) {
    if (m_initializeAt || m_config) {
        engine::Log::Warning("AdMediation SDK: Initialize called twice; the first call stands");
        return;
    }
    // Nothing has been stored yet, so Initialize can be called again once a key is set.
    if (m_sdkKey.empty()) {
        engine::Log::Error("AdMediation SDK: no SDK key; the SDK will not initialise");
        return;
    }
    m_onInitialized = std::move(onInitialized);
    if (m_options.neverInitialize) {
        engine::Log::Info("AdMediation SDK: initialising (set never to report)");
        return;
    }
    // Even with no delay the callback waits for the next Tick and never runs inside Initialize.
    m_initializeAt = m_clock() + std::max(m_options.initDelaySeconds, 0.f);
    engine::Log::Info("AdMediation SDK: initialising, ready in {:.2f} s", std::max(m_options.initDelaySeconds, 0.f));
}

void LocalAdMediationSdk::SetUserId(const std::string& userId) {
    m_userId = userId;
    engine::Log::Info("AdMediation SDK: user id {}", userId);
}

void LocalAdMediationSdk::SetHasUserConsent(bool consent) {
    m_hasUserConsent = consent;
    engine::Log::Info("AdMediation SDK: user consent {}", consent ? "given" : "refused");
}

// ---------------------------------------------------------------------------------------------- full-screen ads

bool LocalAdMediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto it = m_units.find(adUnitId);
    return it != m_units.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

bool LocalAdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}

bool LocalAdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}

// A load of a unit that is loading, loaded or on screen is ignored, as the networks do.
void LocalAdMediationSdk::Load(AdFormat format, const std::string& adUnitId) {
    // The first load of an id creates its unit, which has to start as Empty to pass the check
    // below.
    Unit& unit = m_units[adUnitId];
    if (unit.state != UnitState::Empty) return;
    unit.format = format;
    unit.state = UnitState::Loading;
    unit.answerAt = m_clock() + std::max(m_options.loadLatencySeconds, 0.f);
}

void LocalAdMediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Interstitial, adUnitId, placement);
}

void LocalAdMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Rewarded, adUnitId, placement);
}

// The display is answered by the next Tick: shown, or failed when the unit has no ad, another ad is on screen or
// the network fails it.
void LocalAdMediationSdk::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    auto it = m_units.find(adUnitId);
    // The listener hears of a refusal within this call. The unit's state is left alone, so an ad
    // refused because another is on screen stays Ready for a later attempt. Past this check the
    // iterator is known to be valid.
    if (!IsReady(format, adUnitId) || !m_showingUnit.empty()) {
        engine::Log::Warning("AdMediation SDK: {} {} shown while not ready", AdFormatName(format), adUnitId);
        if (m_listener) m_listener->OnAdDisplayFailed(format, adUnitId, AdErrorCode::kNotReady);
        return;
    }
    Unit& unit = it->second;
    unit.placement = placement;
    if (Roll(m_options.showFailureRate)) {
        // Emptied before the listener is called, so that it can ask for a new load from inside the
        // callback.
        unit.state = UnitState::Empty;
        if (m_listener) m_listener->OnAdDisplayFailed(format, adUnitId, AdErrorCode::kDisplayFailed);
        return;
    }
    unit.state = UnitState::Showing;
    // While the ad is showing, answerAt holds the moment it opened; AdvanceShowing measures from
    // it.
    unit.answerAt = m_clock();
    unit.rewardGiven = false;
    m_showingUnit = adUnitId;
    ++m_adsDisplayed;
    engine::Log::Info("AdMediation SDK: {} {} on screen for {}", AdFormatName(format), adUnitId, placement);
    if (m_view) m_view->OpenFullScreen(format, placement);
    if (m_listener) {
        m_listener->OnAdDisplayed(format, adUnitId);
        m_listener->OnAdRevenuePaid(AdInfo{adUnitId, format, kLocalNetworkName, placement, RevenueFor(format)});
    }
}

void LocalAdMediationSdk::AnswerLoad(const std::string& adUnitId, Unit& unit) {
    int error = 0;
    // The two chances apply in turn: with a failure rate of 0.1 and a fill rate of 0.8, 10% of
    // loads end in a network error, 18% (0.9 * 0.2) in no fill and 72% are ready. A load that
    // falls due before initialisation fails without a draw.
    if (!m_config || Roll(m_options.loadFailureRate)) {
        error = AdErrorCode::kNetworkError;
    } else if (!Roll(m_options.fillRate)) {
        error = AdErrorCode::kNoFill;
    }
    // The new state is in place before the callbacks, so a listener can show the ad or load again
    // at once.
    unit.state = error ? UnitState::Empty : UnitState::Ready;
    if (!m_listener) return;
    if (error) {
        m_listener->OnAdLoadFailed(unit.format, adUnitId, error);
    } else {
        m_listener->OnAdLoaded(unit.format, adUnitId);
    }
}

void LocalAdMediationSdk::AdvanceShowing(const std::string& adUnitId, Unit& unit) {
    const double elapsed = m_clock() - unit.answerAt;
    // With a length of 30 s and a close delay of 5 s, the button is visible from second 5 and the
    // ad is finished at 30. A delay longer than the ad has no effect, as finishing shows the
    // button anyway.
    const bool finished = elapsed >= m_options.adLengthSeconds;
    const bool closeVisible = finished || elapsed >= m_options.closeButtonDelaySeconds;
    // The reward comes before any closing in the same Tick, so the listener hears of it ahead of
    // OnAdHidden; rewardGiven limits it to one per display.
    if (finished && unit.format == AdFormat::Rewarded && !unit.rewardGiven) {
        unit.rewardGiven = true;
        if (m_listener) m_listener->OnRewardedAdReceivedReward(adUnitId);
    }
    // A click that came before the close button showed is dropped, not kept for later.
    const bool closeClicked = m_view && m_view->TakeCloseClick();
    bool close = false;
    // Close leaves as soon as the button shows, which forfeits the reward if the ad is not
    // finished by then. Person waits for a click, but without a view none can come, so the ad ends
    // by itself.
    switch (m_options.watchAnswer) {
    case AdWatchAnswer::Finish: close = finished; break;
    case AdWatchAnswer::Close: close = closeVisible; break;
    case AdWatchAnswer::Person: close = m_view ? closeVisible && closeClicked : finished; break;
    }
    // The listener is tested last so that the click is taken from the view even when nobody is
    // told of it.
    if (m_view && m_view->TakeAdClick() && m_listener) m_listener->OnAdClicked(unit.format, adUnitId);
    if (close) {
        CloseShowing(adUnitId, unit);
        return;
    }
    if (m_view) {
        // Rounded up, so that 0.2 s left still shows 1 and 0 appears only at the end.
        const int secondsLeft = static_cast<int>(std::ceil(std::max(0.0, m_options.adLengthSeconds - elapsed)));
        m_view->UpdateFullScreen(secondsLeft, closeVisible, unit.rewardGiven);
    }
}

void LocalAdMediationSdk::CloseShowing(const std::string& adUnitId, Unit& unit) {
    // Both the unit and m_showingUnit are released before OnAdHidden, so the listener can load or
    // show from there. Tick passes the key of m_units as adUnitId, which is why clearing
    // m_showingUnit does not empty the name used below.
    unit.state = UnitState::Empty;
    m_showingUnit.clear();
    if (m_view) m_view->CloseFullScreen();
    engine::Log::Info("AdMediation SDK: {} {} closed{}", AdFormatName(unit.format), adUnitId,
                      unit.rewardGiven ? " after its reward" : "");
    if (m_listener) m_listener->OnAdHidden(unit.format, adUnitId);
}

// ---------------------------------------------------------------------------------------------- banner

void LocalAdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (m_banners.contains(adUnitId)) return;
    m_banners[adUnitId].loadedAt = m_clock() + std::max(m_options.loadLatencySeconds, 0.f);
    engine::Log::Info("AdMediation SDK: banner {} created at the {}", adUnitId,
                      position == BannerPosition::BottomCenter ? "bottom" : "top");
}

void LocalAdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba) {
    if (auto it = m_banners.find(adUnitId); it != m_banners.end()) it->second.background = rgba;
}

void LocalAdMediationSdk::ShowBanner(const std::string& adUnitId) {
    auto it = m_banners.find(adUnitId);
    if (it == m_banners.end()) {
        engine::Log::Warning("AdMediation SDK: banner {} shown before it was created", adUnitId);
        return;
    }
    // Remembered even when the banner has not loaded; AdvanceBanners makes it visible once it has.
    it->second.shown = true;
    if (m_view && it->second.loaded) m_view->SetBannerVisible(true);
}

void LocalAdMediationSdk::HideBanner(const std::string& adUnitId) {
    auto it = m_banners.find(adUnitId);
    if (it == m_banners.end()) return;
    it->second.shown = false;
    if (m_view) m_view->SetBannerVisible(false);
}

bool LocalAdMediationSdk::IsBannerShown(const std::string& adUnitId) const {
    auto it = m_banners.find(adUnitId);
    return it != m_banners.end() && it->second.shown;
}

void LocalAdMediationSdk::AdvanceBanners() {
    for (auto& [adUnitId, banner] : m_banners) {
        // Unlike a full-screen load, a banner due before initialisation does not fail but waits.
        // Loaded banners are skipped, so load and revenue are reported once for each.
        if (banner.loaded || m_clock() < banner.loadedAt || !m_config) continue;
        if (!Roll(m_options.fillRate)) {
            banner.loadedAt = m_clock() + kBannerRetrySeconds;
            if (m_listener) m_listener->OnAdLoadFailed(AdFormat::Banner, adUnitId, AdErrorCode::kNoFill);
            continue;
        }
        banner.loaded = true;
        if (m_view && banner.shown) m_view->SetBannerVisible(true);
        if (m_listener) {
            m_listener->OnAdLoaded(AdFormat::Banner, adUnitId);
            m_listener->OnAdRevenuePaid(AdInfo{adUnitId, AdFormat::Banner, kLocalNetworkName, "",
                                               RevenueFor(AdFormat::Banner)});
        }
    }
    // A click names no unit, so it is reported for each banner that is both shown and loaded.
    if (m_view && m_view->TakeBannerClick() && m_listener) {
        for (const auto& [adUnitId, banner] : m_banners) {
            if (banner.shown && banner.loaded) m_listener->OnAdClicked(AdFormat::Banner, adUnitId);
        }
    }
}

void LocalAdMediationSdk::ShowMediationDebugger() {
    engine::Log::Info("AdMediation SDK: mediation debugger: {} units, fill rate {:.2f}, latency {:.2f} s",
                      m_units.size(), m_options.fillRate, m_options.loadLatencySeconds);
}

// ---------------------------------------------------------------------------------------------- each frame

void LocalAdMediationSdk::Tick() {
    // Runs ahead of the units, so a load due in the same Tick already finds the SDK initialised.
    // The due time is cleared and the configuration set before the callback, which therefore runs
    // once and can read it.
    if (m_initializeAt && m_clock() >= *m_initializeAt) {
        m_initializeAt.reset();
        m_config = std::make_shared<const AdMediationConfig>(m_options.countryCode, m_options.testVariables);
        engine::Log::Info("AdMediation SDK: initialised (country {})", m_config->CountryCode());
        if (m_onInitialized) m_onInitialized(m_config);
    }
    for (auto& [adUnitId, unit] : m_units) {
        if (unit.state == UnitState::Loading && m_clock() >= unit.answerAt) {
            AnswerLoad(adUnitId, unit);
        } else if (unit.state == UnitState::Showing) {
            AdvanceShowing(adUnitId, unit);
        }
    }
    AdvanceBanners();
}

bool LocalAdMediationSdk::Roll(float chance) {
    // Chances of 0 and 1 are certain and use up no random number, so changing a rate to or from
    // them shifts the later draws for the same seed.
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    return std::uniform_real_distribution<float>(0.f, 1.f)(m_random) < chance;
}

// Plausible prices of one impression, in US dollars.
double LocalAdMediationSdk::RevenueFor(AdFormat format) {
    double low = 0.004, high = 0.015;
    if (format == AdFormat::Rewarded) low = 0.01, high = 0.04;
    if (format == AdFormat::Banner || format == AdFormat::MRec) low = 0.0003, high = 0.001;
    // Prices come from the same generator as the rolls, and callers ask for one only when a
    // listener is set, so adding a listener also changes later outcomes.
    return std::uniform_real_distribution<double>(low, high)(m_random);
}

}  // namespace sdk
