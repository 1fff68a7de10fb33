#pragma once
// The first screen after a won arena: the arena's gold, and the offer to multiply it by watching a rewarded ad.
// Continuing (with or without the ad) hands the gold to the level, which pays it to the player, and leads on to
// the second win screen. Once it is closing a second continue pays nothing.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

class UIWinScreen final : public UIWindow {
public:
    static void Describe(engine::Fields<UIWinScreen>& f);
    engine::AssetRef<engine::Template> m_nextWinScreenPrefab;   // a UIWinScreen2
    engine::Ref<GameRewardedAdButton> m_rvButtonGoldMultiplier;
    engine::Ref<engine::Button> m_buttonContinue;
    engine::Ref<engine::Text> m_textGold;
    engine::Ref<engine::Text> m_textGoldMultiplier;
    engine::Ref<engine::Text> m_textLevelName;
    std::string m_levelNameFormat = "ARENA {0}";   // {0}: the arenas won so far, this one included

    int Gold() const { return m_gold; }
    int GoldMultiplier() const { return m_goldMultiplier; }

    void Continue(int gold);
    void OnClickedContinue() { Continue(m_gold); }

    void Awake() override;
    void OnEnable() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClosed(bool watched);

    int m_gold = 0;
    int m_goldMultiplier = 1;
    engine::Subscription m_continueClicked;
};

// The format with every {0} replaced by the number.
std::string FormatWithNumber(const std::string& format, int number);

}  // namespace game
