#pragma once
// How the local ad network looks on screen: a full-screen ad card over everything (a countdown, the close button
// once the ad allows it, "reward earned" at the end of a rewarded ad) and the banner strip at the bottom, each an
// object template of the content (by name) made once on first use and kept across scenes. Clicks on the close
// button, on the ad and on the banner are kept until the SDK takes them.

#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "sdk/LocalAdMediationSdk.h"

#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace sdk {

class LocalAdView final : public ILocalAdView {
public:
    LocalAdView(std::string cardTemplate, std::string bannerTemplate);

    // Called each frame once the SDK runs: makes the card and the banner and keeps them, transparent and
    // untouchable, on screen for a few frames, so their texts and sprites are built then and not in the first
    // frame of the first ad. Nothing once done.
    void Prepare();

    void OpenFullScreen(AdFormat format, const std::string& placement) override;
    void UpdateFullScreen(int secondsLeft, bool closeVisible, bool rewardEarned) override;
    void CloseFullScreen() override;
    bool TakeCloseClick() override { return std::exchange(m_closeClicked, false); }
    bool TakeAdClick() override { return std::exchange(m_adClicked, false); }
    void SetBannerVisible(bool visible) override;
    bool TakeBannerClick() override { return std::exchange(m_bannerClicked, false); }

    bool IsFullScreenOpen() const;
    bool IsBannerVisible() const;
    engine::GameObject* Card() const { return m_card.Get(); }
    engine::GameObject* Banner() const { return m_banner.Get(); }

private:
    engine::GameObject* Make(const std::string& templateName);
    bool MakeBanner();
    void SetWarming(bool warming);
    bool MakeCard();
    void SetCountdown(int secondsLeft);

    std::string m_cardTemplate, m_bannerTemplate;
    engine::Ref<engine::GameObject> m_card, m_banner;
    engine::Ref<engine::Text> m_countdown;
    engine::Ref<engine::GameObject> m_close, m_rewardEarned;
    engine::Subscription m_closeClick, m_adClick, m_bannerClick;
    bool m_rewarded = false;
    int m_shownSeconds = -1;
    bool m_shownClose = false, m_shownReward = false;
    bool m_closeClicked = false, m_adClicked = false, m_bannerClicked = false;
    bool m_reportedMissing = false;
    int m_warmFramesLeft = -1;   // -1 before Prepare, 0 once warmed
    std::string m_countdownText;
};

}  // namespace sdk
