#pragma once
// The ad manager as the game drives it: started before the first frame with the full-screen ad units, allowed to
// load once consent is done, asked each frame for the banner, asked to show a full-screen ad with a placement
// name. It reports the SDK's initialisation and every ad callback on the bus (AdMediationInitEvent and the other
// AdMediation events, delivered at once). Ad id 0 is the interstitial, 1 the rewarded ad.

#include "engine/content/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

enum class BannerAdPosition : int32_t { Center = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Of the manager and of each full-screen ad.
enum class AdMediationState : int32_t {
    Uninitialized = 0,
    Initialized = 1,
    AdLoading = 2,
    AdLoaded = 3,
    AdShowPending = 4,
    AdShowing = 5
};

class IAdMediationManager {
public:
    virtual ~IAdMediationManager() = default;
    virtual void CreateOnStart(const std::array<std::string, 2>& adUnitIds, const std::array<bool, 2>& adIsRewarded) = 0;
    virtual void AllowLoadingAds() = 0;
    // Ignored while a banner is already wished.
    virtual void ShowBanner(const std::string& adUnitId, BannerAdPosition position) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual bool IsShowingBanner() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    // True when the request was taken: it is shown as soon as every ad has loaded. Refused while uninitialised,
    // while an ad is pending or on screen, and while another request waits.
    virtual bool ShowAd(int adId, const std::string& placementName) = 0;
    // The SDK's readiness of that ad; false while uninitialised.
    virtual bool IsAdReady(int adId) const = 0;
    // Uninitialized while the manager is, else the ad's own state.
    virtual AdMediationState GetStateForAd(int adId) const = 0;
    virtual AdMediationState State() const = 0;
};

}  // namespace game

template <> struct engine::EnumNames<game::BannerAdPosition> {
    static constexpr std::pair<game::BannerAdPosition, std::string_view> values[] = {
        {game::BannerAdPosition::Center, "Center"}, {game::BannerAdPosition::Left, "Left"},
        {game::BannerAdPosition::Right, "Right"},   {game::BannerAdPosition::Top, "Top"},
        {game::BannerAdPosition::Bottom, "Bottom"}};
};

template <> struct engine::EnumNames<game::AdMediationState> {
    static constexpr std::pair<game::AdMediationState, std::string_view> values[] = {
        {game::AdMediationState::Uninitialized, "Uninitialized"}, {game::AdMediationState::Initialized, "Initialized"},
        {game::AdMediationState::AdLoading, "AdLoading"},         {game::AdMediationState::AdLoaded, "AdLoaded"},
        {game::AdMediationState::AdShowPending, "AdShowPending"}, {game::AdMediationState::AdShowing, "AdShowing"}};
};
