#pragma once
// The offer of the gold earned while the game was closed: how long it was away and what that paid. Claiming or
// closing pays the amount as it is; an ad watched to the end opens the confirmation of the multiplied amount
// instead (paid there), and an ad closed early leaves the offer as it was.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/NumberFormat.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

class UIIdleGold final : public UIWindow {
public:
    static void Describe(engine::Fields<UIIdleGold>& f);
    engine::AssetRef<engine::Template> m_confirmationPrefab;   // a UIIdleGoldConfirmation
    engine::Ref<engine::Text> m_textTimePassed;
    engine::Ref<engine::Text> m_textGoldAmount;
    engine::Ref<engine::Text> m_multiplierText;
    engine::Ref<engine::Button> m_buttonClaim;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<GameRewardedAdButton> m_rvButtonGoldMultiplier;

    void Create(TimeSpan timePassed, int gold, int rvMultiplier);
    // Pays the amount as it is and closes; the claim and close buttons both do this.
    void Claim();

    int Gold() const { return m_gold; }
    int RvMultiplier() const { return m_rvMultiplier; }

    void Awake() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnAdClosed(bool watched);

    int m_gold = 0;
    int m_rvMultiplier = 1;
    engine::Subscription m_claimClicked;
    engine::Subscription m_closeClicked;
};

}  // namespace game
