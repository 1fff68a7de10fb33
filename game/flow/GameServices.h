#pragma once
// Services the game manager starts and calls but does not own the logic of: ad pacing and the interstitial
// pacer, the skin system, the idle-gold tracker and the analytics listener. Each is a component referenced from
// the game manager's template; a service that is absent is skipped.

#include "game/flow/IAdMediationManager.h"

namespace game {

class ISkinSaveData;
class ISettings;

class IAdPacing {
public:
    virtual ~IAdPacing() = default;
    virtual void Create(int adIdRewarded) = 0;       // before the first frame
    virtual void CreateInterstitial() = 0;           // in the start-up routine
    virtual void UpdateInterstitial() = 0;           // each frame
    virtual void ShowReviewPromptIfAllowed() = 0;    // after a level switch that asks for it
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
