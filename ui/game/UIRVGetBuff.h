#pragma once
// The timed buff offer: a bubble above the player naming a buff, with the seconds it stays and a rewarded-ad
// button. Pressing the button holds the countdown (with 5 seconds more) while the ad plays; an ad watched to the
// end grants the buff. It closes when its time runs out, when the level stops being played, or from its close
// button.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/BuffType.h"
#include "save/SaveData.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class Camera;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

class UIRVGetBuff final : public UIWindow {
public:
    static void Describe(engine::Fields<UIRVGetBuff>& f);
    engine::Ref<GameRewardedAdButton> m_rvButtonGetBuff;
    engine::Ref<engine::Text> m_textTimeLeft;
    engine::Ref<engine::Text> m_textBuffName;
    engine::Ref<engine::Button> m_buttonClose;   // optional

    static constexpr float kAdExtraTime = 5;     // seconds given to an offer whose ad starts

    void Enable(BuffType buffType);
    BuffType OfferedType() const { return m_buffType; }
    float TimeLeft() const { return m_timer.TimeLeft(); }
    bool IsCountdownHeld() const { return m_timer.State() == TimerState::Paused; }

    void Awake() override;
    void Update() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClicked();
    void OnAdClosed(bool watched);
    void Close();
    void Step();

    BuffType m_buffType = BuffType::MovementSpeed;
    BuffData m_buffData;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::RectTransform> m_transform;
    Timer m_timer;
    int m_shownSeconds = -1;
    engine::Subscription m_closeClicked;
};

}  // namespace game
