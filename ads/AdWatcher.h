#pragma once
// Follows one ad of the ad manager through the bus: from an accepted StartShowAd to the closed event of its ad it
// is waiting, and it reports the display (OnAdShown), a failed display that the manager retries (OnFailedToShow,
// still waiting) and the close (the closed callback, no longer waiting). Events of other ads, and events while it
// is not waiting, are ignored. It stops listening in Destroy and when it dies.
//
// RewardedAdWatcher follows the rewarded ad with a placement of its own; UnrewardedAdWatcher the interstitial.

#include "core/IEventListener.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/flow/IAdMediationManager.h"

#include <functional>
#include <string>

namespace game {

struct AdMediationClosedAdEvent;

class AdWatcher : public IEventListener {
public:
    using ClosedCallback = std::function<void(const AdMediationClosedAdEvent&)>;

    AdWatcher() = default;
    AdWatcher(const AdWatcher&) = delete;
    AdWatcher& operator=(const AdWatcher&) = delete;
    ~AdWatcher() override { Destroy(); }

    // False while already waiting, before Create, or when the ad manager refuses the request.
    bool StartShowAd(const std::string& placementName);
    void Destroy();

    bool IsCreated() const { return m_isCreated; }
    bool WaitingOnAd() const { return m_waitingOnAd; }
    bool IsAdLoaded() const;
    int AdId() const { return m_adId; }
    engine::Event<>& OnAdShown() { return m_onAdShown; }
    engine::Event<>& OnFailedToShow() { return m_onFailedToShow; }

    void OnEvent(const BaseEvent& event) override;

protected:
    void Create(IAdMediationManager* manager, int adId, ClosedCallback adClosedCallback, uint32_t shownEventId);

private:
    engine::Ref<IAdMediationManager> m_manager;
    int m_adId = -1;
    uint32_t m_shownEventId = 0;
    ClosedCallback m_adClosedCallback;
    bool m_isCreated = false;
    bool m_waitingOnAd = false;
    engine::Event<> m_onAdShown;
    engine::Event<> m_onFailedToShow;
};

class RewardedAdWatcher final : public AdWatcher {
public:
    void Create(const std::string& placementName, IAdMediationManager* manager, int adId,
                ClosedCallback adClosedCallback);
    const std::string& PlacementName() const { return m_placementName; }

private:
    std::string m_placementName;
};

class UnrewardedAdWatcher final : public AdWatcher {
public:
    void Create(IAdMediationManager* manager, int adId, ClosedCallback adClosedCallback);
};

}  // namespace game
