#pragma once
// The part of the ad manager the game's start-up needs: it hands the SDK its key (a build setting) and starts its
// initialisation, reports the SDK's initialisation on the bus (AdMediationInitEvent, delivered at once), passes
// on the user id and consent, and keeps the banner shown or hidden as the game asks. Loading and showing
// full-screen ads belong to the ad manager that replaces it.

#include "engine/scene/Component.h"
#include "game/flow/IAdMediationManager.h"

#include <string>

namespace sdk {
class IAdMediationSdk;
}

namespace game {

class AdMediationStarter final : public engine::Component, public IAdMediationManager {
public:
    enum class State { Uninitialized, Initialized };

    void CreateOnStart(const std::array<std::string, 2>& adUnitIds, const std::array<bool, 2>& adIsRewarded) override;
    void AllowLoadingAds() override { m_loadingAdsAllowed = true; }
    void ShowBanner(const std::string& adUnitId, BannerAdPosition position) override;
    void HideBanner(const std::string& adUnitId) override;
    bool IsShowingBanner() const override { return m_isShowingBanner; }
    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;

    State GetState() const { return m_state; }
    bool IsLoadingAllowed() const { return m_loadingAdsAllowed; }
    bool IsBannerActive() const { return m_bannerActive; }
    const std::array<std::string, 2>& AdUnitIds() const { return m_adUnitIds; }

    void Update() override;

private:
    sdk::IAdMediationSdk* Sdk() const;

    State m_state = State::Uninitialized;
    std::array<std::string, 2> m_adUnitIds;
    std::array<bool, 2> m_adIsRewarded {};
    bool m_loadingAdsAllowed = false;
    bool m_isShowingBanner = false;
    bool m_bannerActive = false;
    bool m_hasCreatedBanner = false;
    std::string m_bannerAdUnitId;
    BannerAdPosition m_bannerPosition = BannerAdPosition::Bottom;
};

}  // namespace game
