#pragma once
// The death window over a dead player: a rewarded ad revives the player where it fell (the revival blast and its
// invulnerability come with it), the other button goes home to the last peaceful level. A skipped ad leaves the
// window open. The rewarded button is bound while the window is open and released when it starts closing.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <string>

namespace engine {
class Button;
}

namespace game {

class GameRewardedAdButton;

class UIDeath final : public UIWindow {
public:
    static void Describe(engine::Fields<UIDeath>& f);
    engine::Ref<GameRewardedAdButton> m_rvButtonRevive;   // its placement is set on the button
    engine::Ref<engine::Button> m_buttonClose;

    void GoHome();    // the close button

    void Awake() override;
    void OnEnable() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClosed(bool watched);
    void Remove();

    engine::Subscription m_closeClicked;
};

}  // namespace game
