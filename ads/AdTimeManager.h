#pragma once
// The pacing of ads: its settings, the times the last interstitial and rewarded ad closed (stamped from the bus)
// and whether an interstitial, a rewarded ad or the review prompt is allowed now. The game's own rules (levels
// completed, the review-prompt flag of the save record) come from GameAdTimeManager.
//
// The review prompt's time and "done" flag live in the stored preferences ("time_last_review_prompt" as the
// decimal text of a UTC date, "review_prompt_done" = 1 once the player has rated), so they hold across runs.

#include "core/IEventListener.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>

namespace game {

class AdTimeManager : public engine::Component, public IEventListener {
public:
    static constexpr const char* kTimeLastReviewPromptKey = "time_last_review_prompt";
    static constexpr const char* kReviewPromptDoneKey = "review_prompt_done";
    static constexpr float kNever = 3.4028235e38f;   // the time since something that never happened

    template <class T> static void DescribeSettings(engine::Fields<T>& f);
    engine::AssetRef<engine::Template> m_reviewPromptPrefab;   // the review prompt window; none opens nothing
    int m_reviewPromptUILayer = 10000;
    int ad_inter = 1;                         // interstitials enabled
    int ad_reward = 1;                        // rewarded ads enabled
    int min_level_interstitial = 3;           // completed levels before interstitials
    int interstitial_timer = 15;              // s between interstitials
    int ad_reward_frequency = 0;              // s between rewarded ads
    int rv_inter_delay = 0;                   // s from a rewarded ad to the next interstitial
    int review_prompt_enabled = 1;
    int review_prompt_min_levels_completed = 2;
    int review_prompt_frequency = 180;        // s between review prompts
    bool m_useCustomReviewPrompt = true;      // a review already done blocks the prompt

    ~AdTimeManager() override;

    // Once, before the ad manager is created: listens for closed ads. A second call does nothing.
    void Create(int adIdRewarded);
    bool IsCreated() const { return m_isCreated; }

    bool IsAllowedToShowInterstitialAd() const;
    bool IsAllowedToShowRewardedAd() const;
    virtual bool IsAllowedToShowReviewPrompt() const;
    void ShowReviewPromptIfAllowed();

    // Seconds of real time; kNever when it never happened.
    float TimeSinceLastInterstitialAdClosed() const { return TimeSince(m_timeLastInterstitialAdClosed); }
    float TimeSinceLastRewardedAdClosed() const { return TimeSince(m_timeLastRewardedAdClosed); }
    // Seconds since the stored review prompt; kNever when none is stored or it cannot be read.
    float TimeSinceLastReviewPrompt() const;
    void SetTimeLastInterstitialAdClosedNow() { m_timeLastInterstitialAdClosed = RealTimeNow(); }
    void SetTimeLastRewardedAdClosedNow() { m_timeLastRewardedAdClosed = RealTimeNow(); }
    void SetTimeLastReviewPromptNow();

    // The UTC clock of the review prompt, in the save record's 100-ns ticks (tests set their own).
    void SetUtcClock(std::function<int64_t()> utcNowTicks) { m_utcNowTicks = std::move(utcNowTicks); }
    // The internet reachability is asked once per kReachabilityRefresh seconds of real time, not every frame.
    static constexpr double kReachabilityRefresh = 1.0;
    bool InternetReachable() const;

    void OnEvent(const BaseEvent& event) override;
    void OnDestroy() override;

protected:
    virtual int GetLevelsCompletedCount() const = 0;
    virtual bool HasSeenReviewPrompt() const = 0;
    virtual void SaveHasSeenReviewPrompt() = 0;
    bool BaseReviewPromptRule() const;
    static double RealTimeNow();

private:
    static float TimeSince(float stamp);

    bool m_isCreated = false;
    int m_adIdRewarded = 1;
    float m_timeLastRewardedAdClosed = 0;       // real time since start; 0 = never
    float m_timeLastInterstitialAdClosed = 0;
    std::function<int64_t()> m_utcNowTicks;
    mutable double m_reachabilityAskedAt = -1;
    mutable bool m_reachable = false;
};

template <class T> void AdTimeManager::DescribeSettings(engine::Fields<T>& f) {
    f("m_reviewPromptPrefab", &T::m_reviewPromptPrefab)("m_reviewPromptUILayer", &T::m_reviewPromptUILayer)
     ("ad_inter", &T::ad_inter)("ad_reward", &T::ad_reward)("min_level_interstitial", &T::min_level_interstitial)
     ("interstitial_timer", &T::interstitial_timer)("ad_reward_frequency", &T::ad_reward_frequency)
     ("rv_inter_delay", &T::rv_inter_delay)("review_prompt_enabled", &T::review_prompt_enabled)
     ("review_prompt_min_levels_completed", &T::review_prompt_min_levels_completed)
     ("review_prompt_frequency", &T::review_prompt_frequency)("m_useCustomReviewPrompt", &T::m_useCustomReviewPrompt);
}

}  // namespace game
