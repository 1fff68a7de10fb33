#pragma once
// The ad manager as the game manager drives it: started before the first frame with the full-screen ad units,
// allowed to load once consent is done, asked each frame for the banner; it reports the SDK's initialisation as
// AdMediationInitEvent on the bus.

#include "engine/content/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

enum class BannerAdPosition : int32_t { Center = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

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
};

}  // namespace game

template <> struct engine::EnumNames<game::BannerAdPosition> {
    static constexpr std::pair<game::BannerAdPosition, std::string_view> values[] = {
        {game::BannerAdPosition::Center, "Center"}, {game::BannerAdPosition::Left, "Left"},
        {game::BannerAdPosition::Right, "Right"},   {game::BannerAdPosition::Top, "Top"},
        {game::BannerAdPosition::Bottom, "Bottom"}};
};
