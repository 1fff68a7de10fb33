#pragma once
// The game's ad pacing: the pacing settings with the game's rules (completed levels and the review-prompt flag
// from the save record, a minimum play time before the review prompt), the game's interstitial placements, and the
// A/B-test overrides of its settings. The game manager reaches it as its IAdPacing.

#include "ads/AdTimeManager.h"
#include "ads/GameInterstitial.h"
#include "game/flow/GameServices.h"

namespace game {

class GameAdTimeManager final : public AdTimeManager, public IAdPacing {
public:
    static void Describe(engine::Fields<GameAdTimeManager>& f);
    float review_prompt_min_playtime = 300;            // s of total play time before the review prompt
    float inter_first_delay = 120;                     // s of total play time before the first interstitial
    float inter_delay_after_construction_built = 2;    // s from a finished construction to its interstitial

    // IAdPacing
    void Create(int adIdRewarded) override { AdTimeManager::Create(adIdRewarded); }
    void CreateInterstitial() override { m_interstitial.Create(); }
    void UpdateInterstitial() override { m_interstitial.Update(); }
    void ShowReviewPromptIfAllowed() override { AdTimeManager::ShowReviewPromptIfAllowed(); }
    bool IsAllowedToShowInterstitialAd() const override { return AdTimeManager::IsAllowedToShowInterstitialAd(); }
    bool IsAllowedToShowRewardedAd() const override { return AdTimeManager::IsAllowedToShowRewardedAd(); }
    void ShowNowOrNever(const std::string& placementName) override { m_interstitial.ShowNowOrNever(placementName); }
    void ShowNowOrNeverDelayed(const std::string& placementName, float delay) override {
        m_interstitial.ShowNowOrNeverDelayed(placementName, delay);
    }
    float InterstitialDelayAfterConstruction() const override { return inter_delay_after_construction_built; }

    bool IsAllowedToShowReviewPrompt() const override;
    const GameInterstitial& Interstitial() const { return m_interstitial; }

    // The first interstitial of a run waits the full interstitial_timer.
    void Start() override { SetTimeLastInterstitialAdClosedNow(); }

protected:
    int GetLevelsCompletedCount() const override;
    bool HasSeenReviewPrompt() const override;
    void SaveHasSeenReviewPrompt() override;

private:
    GameInterstitial m_interstitial {*this};
};

}  // namespace game
