#pragma once
// On a skin element of the skin window: a watch skin that is still locked gets a rewarded-ad button on the
// element ("rv_skin_watchcount_<name in lower case>"); every ad watched to the end counts toward the skin, and once
// the count is reached the skin is unlocked and equipped and the ad button goes. The ad button can be pressed
// only once the player has completed the levels the skin asks for.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace game {

class GameRewardedAdButton;
class UISkinElement;

class RVGenericSkinElement final : public engine::Component {
public:
    static void Describe(engine::Fields<RVGenericSkinElement>&) {}

    GameRewardedAdButton* AdButton() const { return m_adButton.Get(); }

    void Start() override;
    void Update() override;

private:
    void OnAdClosed(bool watched);

    engine::Ref<UISkinElement> m_element;
    engine::Ref<GameRewardedAdButton> m_adButton;
    engine::Ref<engine::Button> m_button;
};

}  // namespace game
