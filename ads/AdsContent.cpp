/*
 * Registers the four ad components in the content library's registry, each under a string equal to
 * its class name, which is the string the "type" member of the content JSON gives.
 */
#include "ads/AdsContent.h"

#include "ads/AdMediationManager.h"
#include "ads/AdPacingABTest.h"
#include "ads/GameAdTimeManager.h"
#include "ads/GameRewardedAdButton.h"
#include "engine/content/ContentLibrary.h"

namespace game {

void RegisterAdsContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    components.Register<AdMediationManager>("AdMediationManager");
    components.Register<GameAdTimeManager>("GameAdTimeManager");
    components.Register<AdPacingABTest>("AdPacingABTest");
    components.Register<GameRewardedAdButton>("GameRewardedAdButton");
}

}  // namespace game
