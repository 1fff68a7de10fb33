#pragma once
// The confirmation of idle gold multiplied by a watched ad: the new amount, the amount before, and a message with
// the multiplier. Its claim button pays the new amount.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIIdleGoldConfirmation final : public UIWindow {
public:
    static void Describe(engine::Fields<UIIdleGoldConfirmation>& f);
    engine::Ref<engine::Text> m_textGold;
    engine::Ref<engine::Text> m_oldGoldText;
    engine::Ref<engine::Text> m_messageText;
    engine::Ref<engine::Button> m_buttonClaim;
    std::string m_messageFormat = "YOU MULTIPLIED YOUR PROFITS BY {0}!";   // {0}: the multiplier

    void Create(int gold, int goldMultiplier);
    void Claim();

    int Gold() const { return m_gold; }

    void Awake() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    int m_gold = 0;
    int m_goldMultiplier = 0;
    engine::Subscription m_claimClicked;
};

}  // namespace game
