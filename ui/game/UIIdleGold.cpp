/*
 * Offers gold earned while away, either as it stands or multiplied for an ad. Create must run
 * first, as it stores the amount and multiplier that both ways out use. Claim pays the plain
 * amount itself; OnAdClosed pays nothing and passes the multiplied amount to a confirmation
 * window. Both refuse to act once the window is closing, so one offer is not used twice.
 */
#include "ui/game/UIIdleGold.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/game/IdleGold.h"
#include "ui/game/UIIdleGoldConfirmation.h"

#include <algorithm>
#include <climits>

namespace game {

void UIIdleGold::Describe(engine::Fields<UIIdleGold>& f) {
    DescribeWindow(f);
    f("m_confirmationPrefab", &UIIdleGold::m_confirmationPrefab)("m_textTimePassed", &UIIdleGold::m_textTimePassed)(
        "m_textGoldAmount", &UIIdleGold::m_textGoldAmount)("m_multiplierText", &UIIdleGold::m_multiplierText)(
        "m_buttonClaim", &UIIdleGold::m_buttonClaim)("m_buttonClose", &UIIdleGold::m_buttonClose)(
        "m_rvButtonGoldMultiplier", &UIIdleGold::m_rvButtonGoldMultiplier);
}

void UIIdleGold::Awake() {
    UIWindow::Awake();
    if (engine::Button* claim = m_buttonClaim.Get()) m_claimClicked = claim->OnClick.Subscribe([this] { Claim(); });
    // Closing counts as claiming, so the player does not lose the gold by dismissing the window.
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { Claim(); });
}

void UIIdleGold::Create(TimeSpan timePassed, int gold, int rvMultiplier) {
    // The number is kept beside its formatted text, because Claim and OnAdClosed calculate with
    // it.
    m_gold = gold;
    m_rvMultiplier = rvMultiplier;
    if (engine::Text* text = m_textTimePassed.Get()) text->SetText(FormatTimeSpanAuto(timePassed));
    if (engine::Text* text = m_textGoldAmount.Get()) text->SetText(FormatLongNumber(gold));
    if (engine::Text* text = m_multiplierText.Get()) text->SetText("x" + std::to_string(rvMultiplier));
    if (GameRewardedAdButton* button = m_rvButtonGoldMultiplier.Get()) {
        button->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
    }
}

void UIIdleGold::Claim() {
    // Without this, a second click during the closing would pay m_gold again.
    if (IsClosing()) return;
    IdleGold::Pay(m_gold);
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

void UIIdleGold::OnAdClosed(bool watched) {
    if (!watched || IsClosing()) return;
    UIManager* manager = UIManager::InstanceBase();
    // Without a manager there is no confirmation to open, so the offer is left as it was.
    if (!manager) return;
    // The multiplied amount is held within 32 bits like the amount itself.
    const int64_t multiplied = std::min<int64_t>(int64_t(m_gold) * m_rvMultiplier, INT_MAX);
    // The cast relies on the prefab's root carrying this component, which TemplateProblem checks.
    if (auto* confirmation = dynamic_cast<UIIdleGoldConfirmation*>(
            manager->AddUIElement(m_confirmationPrefab, UILifeTime::Permanent, false, manager->PopupWindowLayer()))) {
        // The narrowing to int fits because of the cap: 1,500,000,000 gold times 2 is
        // 3,000,000,000 in 64 bits and is held at 2,147,483,647.
        confirmation->Create(static_cast<int>(multiplied), m_rvMultiplier);
    }
    // Closes through the manager and not through Claim, which would pay the plain amount on top.
    manager->CloseUIElement(this);
}

void UIIdleGold::StartClose(FinalAction finalAction) {
    // Only the call that begins the closing releases the button; later calls go straight to the
    // base class.
    if (!IsClosing()) {
        if (GameRewardedAdButton* button = m_rvButtonGoldMultiplier.Get()) button->Destroy();
    }
    UIWindow::StartClose(finalAction);
}

std::string UIIdleGold::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // Must come before the next check, which dereferences the prefab.
    if (!m_confirmationPrefab) return "m_confirmationPrefab is not set";
    if (!UITemplateCheck::FindOnNode<UIIdleGoldConfirmation>(*m_confirmationPrefab, 0)) {
        return "m_confirmationPrefab has no UIIdleGoldConfirmation on its root";
    }
    return UITemplateCheck::FirstUnset({{"m_textTimePassed", UITemplateCheck::IsSet(m_textTimePassed)},
                                        {"m_textGoldAmount", UITemplateCheck::IsSet(m_textGoldAmount)},
                                        {"m_multiplierText", UITemplateCheck::IsSet(m_multiplierText)},
                                        {"m_buttonClaim", UITemplateCheck::IsSet(m_buttonClaim)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)},
                                        {"m_rvButtonGoldMultiplier", UITemplateCheck::IsSet(m_rvButtonGoldMultiplier)}});
}

}  // namespace game
