/*
 * Answers whether an ad or the review prompt may appear now by comparing elapsed time and
 * completed levels with the settings. Closed-ad events enter through OnEvent and leave a real-time
 * stamp that the ad rules read later, so Create must have run for the spacing to work. The review
 * prompt is measured in stored UTC time instead, because real time since startup begins anew with
 * each run.
 */
#include "ads/AdTimeManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIContracts.h"
#include "save/manager/BinaryDate.h"
#include "ui/framework/UIManager.h"

#include <charconv>
#include <string>

namespace game {

AdTimeManager::~AdTimeManager() = default;

void AdTimeManager::Create(int adIdRewarded) {
    if (m_isCreated) return;
    // Set before listening starts, so the first closed event is already compared with the right
    // id.
    m_adIdRewarded = adIdRewarded;
    EventManager::AddListener(this, AdMediationClosedAdEvent::ID);
    m_isCreated = true;
}

void AdTimeManager::OnDestroy() {
    if (m_isCreated) EventManager::RemoveListener(this, AdMediationClosedAdEvent::ID);
    // Clearing the flag lets a later Create register again, and keeps a second OnDestroy from
    // removing the listener twice.
    m_isCreated = false;
}

void AdTimeManager::OnEvent(const BaseEvent& event) {
    const auto* closed = event.As<AdMediationClosedAdEvent>();
    if (!closed) return;
    if (closed->adId == m_adIdRewarded) {
        SetTimeLastRewardedAdClosedNow();
    } else {
        // Every id other than the rewarded one counts as an interstitial.
        SetTimeLastInterstitialAdClosedNow();
    }
}

double AdTimeManager::RealTimeNow() {
    engine::Time* time = engine::Time::CurrentOrNull();
    return time ? time->RealtimeSinceStartup() : 0.0;
}

float AdTimeManager::TimeSince(float stamp) {
    // With a stamp of 12 and a clock at 30 this gives 18. Without a stamp it gives the largest
    // float, which passes every minimum-wait test.
    return stamp == 0 ? kNever : static_cast<float>(RealTimeNow() - stamp);
}

bool AdTimeManager::InternetReachable() const {
    const double now = RealTimeNow();
    // The initial -1 forces a first query. After one at 10.0 s, a call at 10.9 s reuses the answer
    // and one at 11.0 s asks again; with no platform the answer is false.
    if (m_reachabilityAskedAt < 0 || now - m_reachabilityAskedAt >= kReachabilityRefresh) {
        engine::Platform* platform = engine::Platform::Find();
        m_reachable = platform && platform->Network().InternetReachable();
        m_reachabilityAskedAt = now;
    }
    return m_reachable;
}

// ---------------------------------------------------------------------------------------------- rules

bool AdTimeManager::IsAllowedToShowInterstitialAd() const {
    if (ad_inter == 0 || GetLevelsCompletedCount() < min_level_interstitial) return false;
    // With the default of 15, an interstitial closed 14 s ago still blocks and one closed 15 s ago
    // does not.
    if (TimeSinceLastInterstitialAdClosed() < static_cast<float>(interstitial_timer)) return false;
    if (TimeSinceLastRewardedAdClosed() < static_cast<float>(rv_inter_delay)) return false;
    if (!InternetReachable()) return false;
    // Without a game manager or a consent gate the answer is no, just as when the privacy policy
    // step is not done.
    const GameManager* manager = GameManager::Instance();
    const IConsentGate* gate = manager ? manager->ConsentGate() : nullptr;
    return gate && gate->IsPrivacyPolicyDone();
}

bool AdTimeManager::IsAllowedToShowRewardedAd() const {
    // Neither the level count nor the consent gate is asked here, unlike for interstitials.
    return ad_reward != 0 && TimeSinceLastRewardedAdClosed() >= static_cast<float>(ad_reward_frequency) &&
           InternetReachable();
}

bool AdTimeManager::IsAllowedToShowReviewPrompt() const { return BaseReviewPromptRule(); }

bool AdTimeManager::BaseReviewPromptRule() const {
    if (review_prompt_enabled == 0) return false;
    // With the custom prompt off, the stored "done" flag is not consulted.
    if (m_useCustomReviewPrompt) {
        engine::Platform* platform = engine::Platform::Find();
        if (platform && platform->Prefs().GetInt(kReviewPromptDoneKey) == 1) return false;
    }
    return GetLevelsCompletedCount() >= review_prompt_min_levels_completed &&
           TimeSinceLastReviewPrompt() >= static_cast<float>(review_prompt_frequency);
}

// ---------------------------------------------------------------------------------------------- review prompt

float AdTimeManager::TimeSinceLastReviewPrompt() const {
    engine::Platform* platform = engine::Platform::Find();
    if (!platform) return kNever;
    const std::string text = platform->Prefs().GetString(kTimeLastReviewPromptKey);
    int64_t stored = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stored);
    // The whole text must be one number: empty text, "12x" and 0 all count as no earlier prompt,
    // so the frequency test passes.
    if (ec != std::errc() || end != text.data() + text.size() || stored == 0) return kNever;
    const int64_t now = m_utcNowTicks ? m_utcNowTicks() : BinaryDate::UtcNowTicks();
    // Both dates go through TicksOf, which leaves a plain tick difference: 1,800,000,000 ticks of
    // 100 ns are 180 s, the default frequency.
    const int64_t ticks = BinaryDate::TicksOf(now) - BinaryDate::TicksOf(stored);
    return static_cast<float>(static_cast<double>(ticks) / BinaryDate::kTicksPerSecond);
}

void AdTimeManager::SetTimeLastReviewPromptNow() {
    engine::Platform* platform = engine::Platform::Find();
    if (!platform) return;
    const int64_t now = BinaryDate::FromUtcTicks(m_utcNowTicks ? m_utcNowTicks() : BinaryDate::UtcNowTicks());
    platform->Prefs().SetString(kTimeLastReviewPromptKey, std::to_string(now));
    platform->Prefs().Save();
}

// The prompt window is a template of content; until one is set, the rule and its records run and nothing opens.
void AdTimeManager::ShowReviewPromptIfAllowed() {
    if (!IsAllowedToShowReviewPrompt()) return;
    // Recorded before the window opens, so another call within review_prompt_frequency seconds is
    // refused by the rule.
    SetTimeLastReviewPromptNow();
    SaveHasSeenReviewPrompt();
    engine::Log::Info("android request review via custom window");
    UIManager* windows = UIManager::InstanceBase();
    if (windows && m_reviewPromptPrefab) {
        windows->AddUIElement(m_reviewPromptPrefab, UILifeTime::Permanent, false, m_reviewPromptUILayer);
    }
}

}  // namespace game
