#pragma once
// The loot converter's window: sell half or all of the carried input kind in whole batches at the zone's rate,
// or all for twice the output after a rewarded ad. Buttons are live only while one batch is carried; a sale of
// all closes the window through its animator. Closing asks for its interstitial and the review prompt.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/economy/LootConverterParam.h"
#include "ui/framework/UIWindow.h"
#include "ui/game/INpcWindow.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;
class ILootHolder;

class UINpcLootConverter final : public UIWindow, public INpcWindow {
public:
    static void Describe(engine::Fields<UINpcLootConverter>& f);
    engine::Ref<engine::Text> m_headerText;
    std::string m_headerFormat = "SELL YOUR {0}";   // {0}: the kind sold, in upper case
    engine::Ref<engine::Button> m_buttonConvertHalf;
    engine::Ref<engine::Button> m_buttonConvertAll;
    engine::Ref<GameRewardedAdButton> m_rvButtonConvertAll;   // optional
    engine::Ref<engine::Button> m_buttonClose;                // optional
    engine::Ref<engine::Animator> m_animator;                 // optional: its trigger "close" ends a sale of all
    engine::Ref<engine::Image> m_lootIcon;                    // optional
    engine::Ref<engine::Text> m_txtFullWoodCount;
    engine::Ref<engine::Text> m_txtFullGoldCount;
    engine::Ref<engine::Text> m_txtHalfWoodCount;
    engine::Ref<engine::Text> m_txtHalfGoldCount;
    engine::Ref<engine::Text> m_txtRVGoldCount;
    bool m_closeWindowOnSell = true;

    NpcWindowType GetNpcWindowType() const override { return NpcWindowType::LootConverter; }

    void Enable(const LootConverterParam& param);
    const LootConverterParam& Param() const { return m_param; }
    bool CanConvert() const;
    void Convert(float percentage, int rvMultiplier);
    void ConvertLoot(int inputCount, int outputCount);

    void Awake() override;
    void Update() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void RefreshTexts();

    LootConverterParam m_param;
    int m_shownHave = -1;
    engine::Subscription m_halfClicked;
    engine::Subscription m_allClicked;
    engine::Subscription m_closeClicked;
};

}  // namespace game
