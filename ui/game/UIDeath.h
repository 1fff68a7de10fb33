#pragma once
// The death window over a dead player: a rewarded ad revives the player where it fell (the revival blast and its
// invulnerability come with it), the other button goes home to the last peaceful level. A skipped ad leaves the
// window open. The ad watcher is bound while the window is open and released when it starts closing.

#include "ads/AdWatcher.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <string>

namespace engine {
class Button;
}

namespace game {

class UIDeath final : public UIWindow {
public:
    static void Describe(engine::Fields<UIDeath>& f);
    engine::Ref<engine::Button> m_rvButtonRevive;
    engine::Ref<engine::Button> m_buttonClose;
    std::string m_rvPlacement = "rv_revive";

    void Revive();    // the revive button: asks for the ad
    void GoHome();    // the close button

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClosed(bool watched);
    void Remove();

    RewardedAdWatcher m_watcher;
    engine::Subscription m_reviveClicked;
    engine::Subscription m_closeClicked;
};

}  // namespace game
