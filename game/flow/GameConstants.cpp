/*
 * Turns the build's ad settings into constants, and stops compilation when an ad unit id is not 16
 * lower-case hex digits.
 */
#include "game/flow/GameConstants.h"

namespace game {

static_assert(GameConstants::IsAdUnitId(TALLOWMERE_AD_UNIT_INTERSTITIAL));
static_assert(GameConstants::IsAdUnitId(TALLOWMERE_AD_UNIT_REWARDED));
static_assert(GameConstants::IsAdUnitId(TALLOWMERE_AD_UNIT_BANNER));

// The order must match adIdInterstitial, adIdRewarded and adIsReward.
const std::array<std::string, 2> GameConstants::adUnitIds {TALLOWMERE_AD_UNIT_INTERSTITIAL, TALLOWMERE_AD_UNIT_REWARDED};
const std::string GameConstants::bannerAdUnitId = TALLOWMERE_AD_UNIT_BANNER;
const std::string GameConstants::adSdkKey = TALLOWMERE_AD_SDK_KEY;

}  // namespace game
