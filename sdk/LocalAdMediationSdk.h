#pragma once
// The ad mediation SDK of local runs. It initialises a configurable time after Initialize (real time), or never;
// loads full-screen ads with a latency and a fill rate, fails loads and displays at configurable rates, and shows
// each ad for its length on an ad view (a card over everything) that a person closes, or that a scripted answer
// closes (--ad-watch): at the end of the ad, or as soon as its close button shows. A rewarded ad earns its reward
// only when watched to the end. Every displayed ad pays a revenue. The banner loads like an ad and shows as a
// strip at the bottom of the view. Callbacks come from Tick, on the main thread; a display the SDK refuses
// (no ad ready, another on screen, a display failure) is reported at once.

#include "sdk/IAdMediationSdk.h"

#include <functional>
#include <map>
#include <optional>
#include <random>

namespace sdk {

enum class AdWatchAnswer { Person, Finish, Close };

struct LocalAdMediationOptions {
    float initDelaySeconds = 1;     // real time from Initialize to the callback
    bool neverInitialize = false;   // the SDK never reports (shows the game's wait without a time-out)
    std::string countryCode = "US";
    float fillRate = 1;                  // share of loads that find an ad (0..1)
    float loadLatencySeconds = 0.5f;     // real time from a load to its answer
    float loadFailureRate = 0;           // share of loads that fail with a network error (0..1)
    float showFailureRate = 0;           // share of displays that fail (0..1)
    float adLengthSeconds = 15;          // length of a full-screen ad
    float closeButtonDelaySeconds = 5;   // the close button shows this long after the ad starts
    AdWatchAnswer watchAnswer = AdWatchAnswer::Person;
    uint32_t seed = 1;
    std::map<std::string, std::string> testVariables{};   // delivered with the configuration
};

// What a full-screen ad looks like while it runs; the SDK drives it and asks it for the person's clicks.
class ILocalAdView {
public:
    virtual ~ILocalAdView() = default;
    virtual void OpenFullScreen(AdFormat format, const std::string& placement) = 0;
    // Each frame while open: whole seconds left of the ad, whether the close button shows, reward earned.
    virtual void UpdateFullScreen(int secondsLeft, bool closeVisible, bool rewardEarned) = 0;
    virtual void CloseFullScreen() = 0;
    virtual bool TakeCloseClick() = 0;   // the person pressed the close button since the last call
    virtual bool TakeAdClick() = 0;      // the person pressed the ad itself
    virtual void SetBannerVisible(bool visible) = 0;
    virtual bool TakeBannerClick() = 0;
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

    void SetListener(IAdMediationListener* listener) override { m_listener = listener; }

    bool IsInterstitialReady(const std::string& adUnitId) const override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    bool IsBannerShown(const std::string& adUnitId) const;
    int BannersCreated() const { return static_cast<int>(m_banners.size()); }

    void ShowMediationDebugger() override;

    // The view of full-screen ads and the banner (none: they run unseen). Not owned.
    void SetView(ILocalAdView* view) { m_view = view; }
    const LocalAdMediationOptions& Options() const { return m_options; }
    // The unit of the full-screen ad on screen, or empty.
    const std::string& ShowingAdUnit() const { return m_showingUnit; }
    int AdsDisplayed() const { return m_adsDisplayed; }

    // Delivers what is due: the initialisation, finished loads, the running ad's progress and close.
    void Tick();

private:
    enum class UnitState { Empty, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Empty;
        double answerAt = 0;   // Loading: when the load is answered; Showing: when the ad started
        bool rewardGiven = false;
        std::string placement;
    };
    struct Banner {
        bool shown = false;
        bool loaded = false;
        double loadedAt = 0;
        uint32_t background = 0x000000FF;
    };

    void Load(AdFormat format, const std::string& adUnitId);
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void AnswerLoad(const std::string& adUnitId, Unit& unit);
    void AdvanceShowing(const std::string& adUnitId, Unit& unit);
    void CloseShowing(const std::string& adUnitId, Unit& unit);
    void AdvanceBanners();
    bool Roll(float chance);
    double RevenueFor(AdFormat format);

    LocalAdMediationOptions m_options;
    Clock m_clock;
    std::string m_sdkKey;
    InitializedCallback m_onInitialized;
    std::optional<double> m_initializeAt;
    std::shared_ptr<const AdMediationConfig> m_config;
    std::string m_userId;
    std::optional<bool> m_hasUserConsent;
    IAdMediationListener* m_listener = nullptr;
    ILocalAdView* m_view = nullptr;
    std::map<std::string, Unit> m_units;
    std::map<std::string, Banner> m_banners;
    std::string m_showingUnit;
    int m_adsDisplayed = 0;
    std::mt19937 m_random;
};

}  // namespace sdk
