#pragma once
// The offer window of a buff pick-up: the buff's icon, its title and how long it lasts, a rewarded-ad button and a
// close button. An ad watched to the end grants the buff to the player, tells the pick-up and closes the window;
// an ad closed early grants nothing and leaves the offer open. Closing asks for the window-closed interstitial.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/characters/IBuffOfferWindow.h"
#include "game/shared/BuffType.h"
#include "save/SaveData.h"
#include "ui/framework/UIWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

class UIGetBuff final : public UIWindow, public IBuffOfferWindow {
public:
    static void Describe(engine::Fields<UIGetBuff>& f);
    engine::Ref<GameRewardedAdButton> m_rvButtonGetBuff;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Image> m_imageBuffIcon;
    std::string m_durationStringFormatSec = "FOR {0} SECONDS";
    std::string m_durationStringFormatMin = "FOR {0} MINUTES";
    engine::Ref<engine::Text> m_buffDuration;
    engine::Ref<engine::Text> m_titleText;          // optional
    std::vector<std::string> m_titleStrings;        // one title per buff type

    void Enable(BuffType type, const BuffData& data, const std::string& rvPlacementName,
                std::function<void()> onBuffReceived);
    BuffType OfferedType() const { return m_buffType; }

    // IBuffOfferWindow
    bool IsOpenAndEnabled() const override;
    void Hide() override { Close(); }

    void Awake() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClosed(bool watched);
    void Close();

    BuffType m_buffType = BuffType::MovementSpeed;
    BuffData m_buffData;
    std::function<void()> m_onBuffReceived;
    engine::Subscription m_closeClicked;
};

// The duration line of the offer: minutes above 60 seconds, else seconds; whole numbers without a fraction.
std::string FormatBuffDuration(float seconds, const std::string& formatSec, const std::string& formatMin);

}  // namespace game
