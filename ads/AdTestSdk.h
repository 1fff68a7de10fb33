/*
 * Gives ad tests both ends of the ad layer: AdTestSdk records the requests that reach the SDK, and
 * AdEventLog writes the resulting bus events as text. A test typically calls ReportInitialized,
 * then Load, sends further callbacks through the listener and compares loads, shows and lines.
 * Nothing here clears these records, so they grow for the life of each object.
 */
#pragma once
// An ad SDK for the ad layer's tests: it notes every call, answers readiness as the test sets it, and lets the
// test deliver any callback in any order through the listener the manager registered.

#include "core/EventManager.h"
#include "core/Events.h"
#include "sdk/IAdMediationSdk.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// Requests are only recorded: no load or show triggers a callback or changes readiness. Callbacks
// come when the test calls ReportInitialized or Load, or uses the listener itself.
class AdTestSdk final : public sdk::IAdMediationSdk {
public:
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    // The callback is kept, not run, so a test can look at the time before the SDK is initialized.
    void Initialize(InitializedCallback onInitialized) override { m_onInitialized = std::move(onInitialized); }
    // The configuration doubles as the flag: it is null until ReportInitialized.
    bool IsInitialized() const override { return m_config != nullptr; }
    std::shared_ptr<const sdk::AdMediationConfig> GetConfiguration() const override { return m_config; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetHasUserConsent(bool) override {}
    void SetListener(sdk::IAdMediationListener* l) override { listener = l; }
    // A unit the test never mentioned counts as not ready; count comes first because at throws on
    // a missing key. Interstitials and rewarded ads share this one map.
    bool IsInterstitialReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    void LoadInterstitial(const std::string& unit) override { loads.push_back(unit); }
    void LoadRewardedAd(const std::string& unit) override { loads.push_back(unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        // Unit "a" at placement "b" is recorded as "a@b". The unit stays ready afterwards until
        // the test changes it.
        shows.push_back(unit + "@" + placement);
    }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        shows.push_back(unit + "@" + placement);
    }
    void CreateBanner(const std::string& unit, sdk::BannerPosition position) override {
        bannersCreated.push_back(unit);
        // One position and one background are held for all banners, so the last call wins.
        bannerPosition = position;
    }
    void SetBannerBackgroundColor(const std::string&, uint32_t rgba) override { bannerBackground = rgba; }
    void ShowBanner(const std::string& unit) override { bannerShown[unit] = true; }
    void HideBanner(const std::string& unit) override { bannerShown[unit] = false; }
    void ShowMediationDebugger() override { ++debuggerShown; }

    void ReportInitialized(const std::string& country = "DE") {
        // The configuration is stored before the callback runs, so IsInitialized and
        // GetConfiguration already answer correctly inside it. A second call replaces it and runs
        // the callback again.
        m_config = std::make_shared<const sdk::AdMediationConfig>(country);
        if (m_onInitialized) m_onInitialized(m_config);
    }
    // Loaded: ready and reported.
    void Load(const std::string& unit, sdk::AdFormat format) {
        // Readiness is set before the report, so a listener that asks during OnAdLoaded gets true.
        // SetListener must have been called before.
        ready[unit] = true;
        listener->OnAdLoaded(format, unit);
    }

    std::string sdkKey, userId;
    // Not owned; it has to stay alive while the test sends callbacks through it.
    sdk::IAdMediationListener* listener = nullptr;
    std::map<std::string, bool> ready;
    std::vector<std::string> loads, shows, bannersCreated;
    std::map<std::string, bool> bannerShown;
    sdk::BannerPosition bannerPosition = sdk::BannerPosition::TopCenter;
    uint32_t bannerBackground = 0;
    int debuggerShown = 0;

private:
    InitializedCallback m_onInitialized;
    std::shared_ptr<const sdk::AdMediationConfig> m_config;
};

// Every ad event of the bus, as short lines ("closed 1 watched", "shown 0", "info 1 1", "start 1 rv_x").
class AdEventLog final : public IEventListener {
public:
    // The constructor and destructor both walk this list. A new event needs its id here and a
    // branch in OnEvent, or it leaves no line.
    static constexpr uint32_t kIds[] = {AdMediationInitEvent::ID,           AdMediationInfoEvent::ID,
                                        AdMediationClosedAdEvent::ID,       AdMediationRewardedAdShownEvent::ID,
                                        AdMediationUnrewardedAdShownEvent::ID, AdMediationStartShowAdEvent::ID,
                                        AdMediationBannerAdEvent::ID};
    AdEventLog() {
        // Events sent before the log is constructed are not in it.
        for (uint32_t id : kIds) EventManager::AddListener(this, id);
    }
    ~AdEventLog() override {
        // Leaves the bus without a pointer to a destroyed log.
        for (uint32_t id : kIds) EventManager::RemoveListener(this, id);
    }
    void OnEvent(const BaseEvent& event) override {
        if (event.As<AdMediationInitEvent>()) lines.push_back("init");
        if (const auto* e = event.As<AdMediationInfoEvent>()) {
            lines.push_back("info " + std::to_string(e->adId) + " " + std::to_string(e->error));
        }
        if (const auto* e = event.As<AdMediationClosedAdEvent>()) {
            // The suffixes come in a fixed order: both flags give "closed 1 watched clicked",
            // neither gives "closed 1".
            lines.push_back("closed " + std::to_string(e->adId) + (e->resultWatched ? " watched" : "") +
                            (e->resultClicked ? " clicked" : ""));
        }
        // Rewarded and unrewarded ads produce the same "shown" text, so only the ad id tells them
        // apart.
        if (const auto* e = event.As<AdMediationRewardedAdShownEvent>()) lines.push_back("shown " + std::to_string(e->adId));
        if (const auto* e = event.As<AdMediationUnrewardedAdShownEvent>()) {
            lines.push_back("shown " + std::to_string(e->adId));
        }
        if (const auto* e = event.As<AdMediationStartShowAdEvent>()) {
            lines.push_back("start " + std::to_string(e->adId) + " " + e->placementName);
        }
        if (const auto* e = event.As<AdMediationBannerAdEvent>()) lines.push_back("banner " + std::to_string(e->type));
    }
    // Compares whole lines: "closed 1" does not count "closed 1 watched".
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    std::vector<std::string> lines;
};

}  // namespace game
