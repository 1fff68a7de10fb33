/*
 * Supplies the pacing base class with facts from the save record and decides whether the review
 * prompt may appear. The getters ask GameManager on every call, keep no copy, and fall back to
 * zero or false when there is no record.
 */
#include "ads/GameAdTimeManager.h"

#include "engine/content/Fields.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"

namespace game {

void GameAdTimeManager::Describe(engine::Fields<GameAdTimeManager>& f) {
    DescribeSettings(f);
    f("review_prompt_min_playtime", &GameAdTimeManager::review_prompt_min_playtime)
     ("inter_first_delay", &GameAdTimeManager::inter_first_delay)
     ("inter_delay_after_construction_built", &GameAdTimeManager::inter_delay_after_construction_built);
}

int GameAdTimeManager::GetLevelsCompletedCount() const {
    const SaveData* record = GameManager::SaveRecord();
    return record ? record->m_numCompletedLevels : 0;
}

bool GameAdTimeManager::HasSeenReviewPrompt() const {
    const SaveData* record = GameManager::SaveRecord();
    return record && record->m_hasSeenReviewPrompt;
}

void GameAdTimeManager::SaveHasSeenReviewPrompt() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // Save follows at once, so the flag does not wait for a later save.
    manager->SaveManager().Data().m_hasSeenReviewPrompt = true;
    manager->SaveManager().Save();
}

// Never while an interstitial is on its way or on screen, nor while the ads do not run.
bool GameAdTimeManager::IsAllowedToShowReviewPrompt() const {
    const SaveData* record = GameManager::SaveRecord();
    // The minimum itself passes: with 300, a play time of 299 is refused and 300 goes on to the
    // next rule.
    if (!record || record->m_totalPlayTime < review_prompt_min_playtime) return false;
    const IAdMediationManager* ads = GameManager::Ads();
    // Without an ad manager the state counts as Uninitialized, which the next line refuses.
    const AdMediationState inter = ads ? ads->GetStateForAd(GameConstants::adIdInterstitial) : AdMediationState::Uninitialized;
    if (inter != AdMediationState::AdLoading && inter != AdMediationState::AdLoaded) return false;
    return BaseReviewPromptRule();
}

}  // namespace game
