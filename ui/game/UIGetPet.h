#pragma once
// The offer window of a waiting pet: its icon, "YOU FOUND A …", a line about it, the stat it adds, a rewarded-ad
// button and a close button. An ad watched to the end equips the pet for good (the pet notices by itself and
// starts to follow) and closes the window; closing without the ad takes nothing.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/characters/IPetOfferWindow.h"
#include "ui/framework/UIWindow.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

class UIGetPet final : public UIWindow, public IPetOfferWindow {
public:
    static void Describe(engine::Fields<UIGetPet>& f);
    engine::Ref<GameRewardedAdButton> m_rvButtonGetPet;
    engine::Ref<engine::Button> m_buttonClose;
    std::string m_headerFormat = "YOU FOUND A {0}";
    engine::Ref<engine::Text> m_headerText;
    std::string m_destriptionFormat = "KEEP THIS CUTE {0} BY YOUR SIDE! \n HE WILL NOT SURVIVE ON HIS OWN :(";
    engine::Ref<engine::Text> m_descriptionText;
    engine::Ref<engine::Image> m_imagePetIcon;
    engine::Ref<engine::Text> m_textStat;

    // IPetOfferWindow
    void Enable(const PetInput& pet) override;
    // The pet on offer; none once it has been taken.
    const std::optional<std::string>& OfferedPetId() const { return m_petId; }

    void Awake() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClosed(bool watched);
    void Close();

    std::optional<std::string> m_petId;
    engine::Subscription m_closeClicked;
};

}  // namespace game
