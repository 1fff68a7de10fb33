/*
 * Copies remote test variables over the settings of the GameAdTimeManager that m_pacing refers to.
 * Describe exposes that reference to the content system, and ApplyValues writes straight into the
 * object, so its later rule checks use the new numbers.
 */
#include "ads/AdPacingABTest.h"

#include "ads/GameAdTimeManager.h"
#include "engine/content/Fields.h"

namespace game {

void AdPacingABTest::Describe(engine::Fields<AdPacingABTest>& f) {
    DescribeBase(f);
    f("m_pacing", &AdPacingABTest::m_pacing);
}

void AdPacingABTest::ApplyValues(const sdk::AdMediationConfig& config) {
    GameAdTimeManager* pacing = m_pacing.Get();
    // Without a pacing object the configuration is ignored.
    if (!pacing) return;
    MapValue(config, "ad_inter", pacing->ad_inter);
    MapValue(config, "ad_reward", pacing->ad_reward);
    MapValue(config, "min_level_interstitial", pacing->min_level_interstitial);
    MapValue(config, "interstitial_timer", pacing->interstitial_timer);
    MapValue(config, "ad_reward_frequency", pacing->ad_reward_frequency);
    MapValue(config, "rv_inter_delay", pacing->rv_inter_delay);
    MapValue(config, "review_prompt_enabled", pacing->review_prompt_enabled);
    MapValue(config, "review_prompt_min_levels_completed", pacing->review_prompt_min_levels_completed);
    MapValue(config, "review_prompt_frequency", pacing->review_prompt_frequency);
    // This setting and the two inter_ delays below are not declared in AdTimeManager, so the
    // reference has to be to GameAdTimeManager.
    MapValue(config, "review_prompt_min_playtime", pacing->review_prompt_min_playtime);
    MapValue(config, "inter_first_delay", pacing->inter_first_delay);
    MapValue(config, "inter_delay_after_construction_built", pacing->inter_delay_after_construction_built);
}

}  // namespace game
