#pragma once
// Services the game manager starts and calls but does not own the logic of: ad pacing and the interstitial
// pacer, the skin system, the idle-gold tracker and the analytics listener. Each is a component referenced from
// the game manager's template; a service that is absent is skipped.

#include "game/flow/IAdMediationManager.h"

#include <string>

namespace game {

class ISkinSaveData;
class ISettings;

class IAdPacing {
public:
    virtual ~IAdPacing() = default;
    virtual void Create(int adIdRewarded) = 0;       // before the first frame
    virtual void CreateInterstitial() = 0;           // in the start-up routine
    virtual void UpdateInterstitial() = 0;           // each frame
    // After a level switch that asks for it, a building upgrade, and when the loot converter or loot miner
    // window starts closing.
    virtual void ShowReviewPromptIfAllowed() = 0;

    virtual bool IsAllowedToShowInterstitialAd() const = 0;
    virtual bool IsAllowedToShowRewardedAd() const = 0;
    // An interstitial at a named placement: shown at once when the pacing allows it and an ad is loaded, else
    // dropped (never queued).
    virtual void ShowNowOrNever(const std::string& placementName) = 0;
    // The same after a delay of unscaled seconds; ignored while an earlier delayed request waits.
    virtual void ShowNowOrNeverDelayed(const std::string& placementName, float delay) = 0;
    // The delay of the interstitial after a finished construction.
    virtual float InterstitialDelayAfterConstruction() const = 0;
};

class ISkinSystem {
public:
    virtual ~ISkinSystem() = default;
    virtual void Create(ISkinSaveData& saveData, ISettings& settings, IAdMediationManager* ads) = 0;
};

class IIdleGold {
public:
    virtual ~IIdleGold() = default;
    virtual void Create() = 0;   // computes the gold earned since the last save
};

class IFlowAnalytics {
public:
    virtual ~IFlowAnalytics() = default;
    virtual void LevelStart(int levelIndex) = 0;
    virtual void LevelComplete(int levelIndex) = 0;
};

}  // namespace game
