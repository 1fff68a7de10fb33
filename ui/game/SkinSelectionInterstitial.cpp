/*
 * Asks the ad pacing for an interstitial whenever the component is disabled, and does nothing
 * without a pacing object.
 */
#include "ui/game/SkinSelectionInterstitial.h"

#include "game/flow/GameManager.h"
#include "game/flow/InterstitialPlacements.h"

namespace game {

void SkinSelectionInterstitial::OnDisable() {
    if (IAdPacing* pacing = GameManager::AdPacing()) pacing->ShowNowOrNever(InterstitialPlacements::kWindowClosedSkinSelection);
}

}  // namespace game
