#pragma once
// The skin offer: a skin's icon and name with a rewarded-ad button. While it is open the game is paused; an ad
// watched to the end unlocks the skin ("skin_popup"), equips it and closes the offer. Opened by the game UI
// manager when the play time passes a mark of m_skinPopupTimes.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

class UISkinPopup final : public UIWindow {
public:
    static void Describe(engine::Fields<UISkinPopup>& f);
    engine::Ref<GameRewardedAdButton> m_rvButton;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Image> m_imageSkinIcon;
    engine::Ref<engine::Text> m_textSkinName;   // optional

    // Shows the skin of that name; false (nothing shown) when the table has none.
    bool Create(const std::string& skinName);
    int SkinIndex() const { return m_skinIndex; }

    void Awake() override;
    void OnEnable() override;
    void StartClose(FinalAction finalAction) override;
    bool OnBackKey() override;

private:
    void OnAdClosed(bool watched);
    void Close();

    int m_skinIndex = -1;
    bool m_pausedGame = false;
    engine::Subscription m_closeClicked;
};

}  // namespace game
