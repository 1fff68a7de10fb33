#pragma once
// The button every rewarded flow uses. It sits on a button object: a click asks the ad manager to show the
// rewarded ad under the button's placement, and when the ad closes the window that placed the button hears
// whether it was watched to the end (only then does a window grant anything). The button can be pressed only
// while it is created and made interactable by its window, no cooldown runs and the pacing allows a rewarded ad
// (ads running and ready, reachability), so with ads that never start its not-ready look is all a player sees.
// After a watched ad an optional cooldown (real time) keeps it off and may show its time left.

#include "ads/IRewardedAdButton.h"
#include "ads/AdWatcher.h"
#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIElement;

class GameRewardedAdButton final : public engine::Component, public IRewardedAdButton {
public:
    static void Describe(engine::Fields<GameRewardedAdButton>& f);
    std::string placement;                                        // the rewarded placement name
    float m_cooldown = 0;                                         // seconds of real time after a watched ad; 0 = none
    engine::Ref<engine::Text> m_textCooldown;                     // optional
    std::string m_formatCooldown = "{0}";                         // {0}: the cooldown's time left
    std::vector<engine::Ref<engine::GameObject>> m_disableOnCooldown;
    std::vector<engine::Ref<engine::GameObject>> m_enableOnCooldown;

    // IRewardedAdButton
    void Create(ClickedCallback onClicked, ClosedCallback onClosed) override;
    // Every caller of the game uses the two-callback form; this one takes the reward callback as a third.
    void Create(RewardCallback onReceivedReward, ClickedCallback onClicked, ClosedCallback onClosed) override;
    int GetCreateType() const override { return 0; }
    void SetInteractable(bool interactable) override;
    engine::Button* GetButton() const override;
    void Destroy();

    bool IsCreated() const { return m_isCreated; }
    bool IsWaitingOnAd() const { return m_adWatcher.WaitingOnAd(); }
    bool IsCoolingDown() const { return m_cooldownTimer.State() == TimerState::Running; }
    // What a player can do with it now: created, interactable, no cooldown, a rewarded ad allowed.
    bool CanBePressed() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClick();
    void OnAdClosed(bool watched);
    void Refresh();
    void ShowCooldown(bool running);

    ClickedCallback m_onClicked;
    ClosedCallback m_onClosed;
    RewardCallback m_onReceivedReward;
    engine::Ref<engine::Button> m_button;
    engine::Ref<UIElement> m_window;   // the element it sits in, if any
    bool m_interactable = true;
    RewardedAdWatcher m_adWatcher;
    Timer m_cooldownTimer;
    bool m_isCreated = false;
    int m_shownCooldownSeconds = -1;
    engine::Subscription m_clicked;
};

}  // namespace game
