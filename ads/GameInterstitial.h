#pragma once
// The game's interstitials at named placements: ShowNowOrNever shows one at once when the play time is past the
// first delay, the pacing allows it, the ad manager has every ad loaded and no interstitial is on its way; else the
// request is dropped, never queued. ShowNowOrNeverDelayed asks the same after a delay of unscaled time; while one
// delayed request waits, others are ignored. Owned by the game's ad pacing, which creates it in the start-up
// routine and advances it each frame.

#include "ads/AdWatcher.h"
#include "core/Timer.h"

#include <string>

namespace game {

class GameAdTimeManager;

class GameInterstitial {
public:
    explicit GameInterstitial(GameAdTimeManager& pacing) : m_pacing(pacing) {}

    void Create();   // the watcher of the interstitial (ad id 0)
    void Update();
    void ShowNowOrNever(const std::string& placementName);
    void ShowNowOrNeverDelayed(const std::string& placementName, float delay);

    bool IsCreated() const { return m_adWatcher.IsCreated(); }
    bool IsWaitingOnAd() const { return m_adWatcher.WaitingOnAd(); }
    // The placement of the interstitial on its way or on screen; of the delayed request.
    const std::string& PlacementName() const { return m_placementName; }
    const std::string& PendingPlacementName() const { return m_pendingPlacementName; }
    const Timer& DelayTimer() const { return m_timer; }

private:
    GameAdTimeManager& m_pacing;
    UnrewardedAdWatcher m_adWatcher;
    Timer m_timer;
    std::string m_pendingPlacementName;
    std::string m_placementName;
};

}  // namespace game
