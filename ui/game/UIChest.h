#pragma once
// One chest of the chest room: closed with its reward on show, opened for free or, once another chest has been
// opened, for a watched rewarded ad. Opening gives the reward through the save manager.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/Reward.h"
#include "ui/framework/UITemplateCheck.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class GameRewardedAdButton;
class UIRewardDisplay;

class UIChest final : public engine::Component, public IUITemplateCheck {
public:
    enum class State : int32_t {
        DefaultButton = 0,   // closed, free to open
        Opened = 1,
        RV = 2,              // closed, offered for an ad
    };

    static void Describe(engine::Fields<UIChest>& f);
    engine::Ref<engine::Button> m_button;            // the free button
    engine::Ref<GameRewardedAdButton> m_rvButton;
    engine::Ref<UIRewardDisplay> m_rewardDisplay;
    engine::Ref<engine::GameObject> m_enableOnOpen;    // optional
    engine::Ref<engine::GameObject> m_disableOnOpen;   // optional

    void Enable(const Reward& reward);
    // False when the chest was already open.
    bool Open();
    // A closed free chest becomes one offered for an ad.
    void SwitchToRVButton();

    State GetState() const { return m_state; }
    const Reward& GetReward() const { return m_reward; }

    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void ShowButtons(bool free, bool rewarded);

    Reward m_reward;
    State m_state = State::DefaultButton;
};

}  // namespace game
