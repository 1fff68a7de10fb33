#pragma once
// The pop-up that shows a reward the player has just been given. It pauses the game for its close time (unscaled)
// and then closes itself.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "game/shared/Reward.h"
#include "ui/framework/UIElement.h"

namespace game {

class UIRewardDisplay;

class UIRewardReceived final : public UIElement {
public:
    static void Describe(engine::Fields<UIRewardReceived>& f);
    engine::Ref<UIRewardDisplay> m_rewardDisplay;
    float m_closeTime = 1;   // seconds of unscaled time on screen

    void Create(const Reward& reward);
    const Timer& CloseTimer() const { return m_closeTimer; }

    void Update() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    Timer m_closeTimer;
    bool m_paused = false;   // this pop-up's share of the counted pause is held
};

}  // namespace game
