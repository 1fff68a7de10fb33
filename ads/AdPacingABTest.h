#pragma once
// The remote test variables of the ad pacing: each variable named like a pacing setting ("interstitial_timer",
// "inter_first_delay", ...) replaces that setting of the game's pacing for this run.

#include "ads/AdMediationABTestBase.h"

namespace game {

class GameAdTimeManager;

class AdPacingABTest final : public AdMediationABTestBase {
public:
    static void Describe(engine::Fields<AdPacingABTest>& f);
    engine::Ref<GameAdTimeManager> m_pacing;

protected:
    void ApplyValues(const sdk::AdMediationConfig& config) override;
};

}  // namespace game
