#pragma once
// The flow's test game with the real ad layer on its game object: the ad manager over the run's local ad network
// (ads load in 0.1 s, each runs 2 s and is watched to the end) and the game's ad pacing with the settings a test
// gives. StartWithAdsLoaded runs the start-up, answers consent and waits until every ad has loaded.

#include "ads/AdMediationManager.h"
#include "ads/AdTestSdk.h"
#include "ads/AdsContent.h"
#include "ads/GameAdTimeManager.h"
#include "game/flow/FlowTestWorld.h"

namespace game::testing {

class AdsTestWorld : public FlowTestWorld {
protected:
    // Ads that load in 0.1 s and run 2 s, watched to the end; a fixture may change the options in its constructor.
    AdsTestWorld() {
        m_adsOptions.loadLatencySeconds = 0.1f;
        m_adsOptions.adLengthSeconds = 2;
        m_adsOptions.closeButtonDelaySeconds = 1;
        m_adsOptions.watchAnswer = sdk::AdWatchAnswer::Finish;
        m_adManagerType = "AdMediationManager";
        m_adPacingType = "GameAdTimeManager";
    }
    void SetUp() override {
        FlowTestWorld::SetUp();
        RegisterAdsContent(Content());
        m_platform->Network().SetOverride(true);
        engine::Log::SetPrinting(false);
    }
    // The pacing component with these settings (JSON members, "" for the defaults).
    void SetPacing(const std::string& settings) {
        m_adPacingJson = R"({"type": "GameAdTimeManager")" + (settings.empty() ? "" : ", " + settings) + "}";
    }
    void StartWithAdsLoaded() {
        AddGameContent(1, 0);
        StartAndInitialise();
        ASSERT_TRUE(GetEngine().RunUntil([this] { return Ads().State() == AdMediationState::AdLoaded; }, 120));
    }
    AdMediationManager& Ads() { return *dynamic_cast<AdMediationManager*>(GameManager::Ads()); }
    GameAdTimeManager& Pacing() { return *dynamic_cast<GameAdTimeManager*>(GameManager::AdPacing()); }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    void AddPlayTime(double seconds) { Manager().SaveManager().AddPlayTime(seconds); }

    AdEventLog m_events;
};

}  // namespace game::testing
