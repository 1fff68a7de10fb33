/*
 * Shows idle gold after multiplication and pays it on the claim click. Create must run before the
 * button is of use: it stores the amount that Claim later passes to IdleGold::Pay, and until then
 * that amount is 0.
 */
#include "ui/game/UIIdleGoldConfirmation.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shared/NumberFormat.h"
#include "ui/framework/UIManager.h"
#include "ui/game/IdleGold.h"
#include "ui/game/UIWinScreen.h"

namespace game {

void UIIdleGoldConfirmation::Describe(engine::Fields<UIIdleGoldConfirmation>& f) {
    DescribeWindow(f);
    f("m_textGold", &UIIdleGoldConfirmation::m_textGold)("m_oldGoldText", &UIIdleGoldConfirmation::m_oldGoldText)(
        "m_messageText", &UIIdleGoldConfirmation::m_messageText)("m_buttonClaim", &UIIdleGoldConfirmation::m_buttonClaim)(
        "m_messageFormat", &UIIdleGoldConfirmation::m_messageFormat);
}

void UIIdleGoldConfirmation::Awake() {
    UIWindow::Awake();
    if (engine::Button* claim = m_buttonClaim.Get()) m_claimClicked = claim->OnClick.Subscribe([this] { Claim(); });
}

void UIIdleGoldConfirmation::Create(int gold, int goldMultiplier) {
    m_gold = gold;
    m_goldMultiplier = goldMultiplier;
    if (engine::Text* text = m_textGold.Get()) text->SetText(FormatLongNumber(gold));
    // The amount passed in is already multiplied, so dividing recovers the earlier one: 300 with a
    // multiplier of 3 shows 100. A multiplier of 0 shows 0 instead of dividing by zero.
    if (engine::Text* text = m_oldGoldText.Get()) text->SetText(FormatLongNumber(goldMultiplier != 0 ? gold / goldMultiplier : 0));
    if (engine::Text* text = m_messageText.Get()) text->SetText(FormatWithNumber(m_messageFormat, goldMultiplier));
}

void UIIdleGoldConfirmation::Claim() {
    // A window that is already closing pays nothing, so another click while it closes does not pay
    // again.
    if (IsClosing()) return;
    IdleGold::Pay(m_gold);
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

std::string UIIdleGoldConfirmation::TemplateProblem(const engine::Template& source, int node) const {
    // A problem found by the base window is reported first. m_messageFormat is not checked because
    // it has a default.
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_textGold", UITemplateCheck::IsSet(m_textGold)},
                                        {"m_oldGoldText", UITemplateCheck::IsSet(m_oldGoldText)},
                                        {"m_messageText", UITemplateCheck::IsSet(m_messageText)},
                                        {"m_buttonClaim", UITemplateCheck::IsSet(m_buttonClaim)}});
}

}  // namespace game
