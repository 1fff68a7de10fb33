/*
 * Shows the gold won in a level, pays it out once, plain or multiplied by an ad, and moves on to
 * the next win screen. OnEnable reads the amount and the multiplier into members, and a watched ad
 * is paid from those same members, so the payout matches the texts on screen. Continue does the
 * paying and the change of window.
 */
#include "ui/game/UIWinScreen.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/shared/NumberFormat.h"
#include "ui/framework/UIManager.h"
#include "ui/game/UIWinScreen2.h"

namespace game {

// Replaces every "{0}" and resumes the search behind the inserted digits. With 12, "{0}/{0}"
// becomes "12/{0}", the search goes on at index 2 and the result is "12/12". A format without the
// placeholder comes back unchanged.
std::string FormatWithNumber(const std::string& format, int number) {
    std::string text = format;
    const std::string value = std::to_string(number);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

void UIWinScreen::Describe(engine::Fields<UIWinScreen>& f) {
    DescribeWindow(f);
    f("m_nextWinScreenPrefab", &UIWinScreen::m_nextWinScreenPrefab)(
        "m_rvButtonGoldMultiplier", &UIWinScreen::m_rvButtonGoldMultiplier)(
        "m_buttonContinue", &UIWinScreen::m_buttonContinue)("m_textGold", &UIWinScreen::m_textGold)(
        "m_textGoldMultiplier", &UIWinScreen::m_textGoldMultiplier)("m_textLevelName", &UIWinScreen::m_textLevelName)(
        "m_levelNameFormat", &UIWinScreen::m_levelNameFormat);
}

void UIWinScreen::Awake() {
    UIWindow::Awake();
    if (engine::Button* button = m_buttonContinue.Get()) {
        m_continueClicked = button->OnClick.Subscribe([this] { OnClickedContinue(); });
    }
}

// The ad button is created on each enable because StartClose destroys it, whereas the continue
// button is subscribed once in Awake.
void UIWinScreen::OnEnable() {
    UIWindow::OnEnable();
    if (GameRewardedAdButton* button = m_rvButtonGoldMultiplier.Get()) {
        button->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
    }
    const LevelManager* level = LevelManager::Instance();
    const GameManagerData* tuning = GameManager::Data();
    // Without a level the screen offers 0 gold. Without tuning data the multiplier is 1, so a
    // watched ad pays just the plain amount.
    m_gold = level ? level->m_goldOnWin : 0;
    m_goldMultiplier = tuning ? tuning->m_goldOnWinRVMultiplier : 1;
    if (engine::Text* text = m_textGold.Get()) text->SetText(FormatIdleGameGold(m_gold, true));
    if (engine::Text* text = m_textGoldMultiplier.Get()) text->SetText(FormatWithNumber("x{0}", m_goldMultiplier));
    const GameManager* manager = GameManager::Instance();
    if (engine::Text* text = m_textLevelName.Get(); text && manager) {
        text->SetText(FormatWithNumber(m_levelNameFormat, manager->SaveManager().Data().m_dungeonLevelCount));
    }
}

// With 50 gold and a multiplier of 3, a watched ad pays 150. An ad closed early does nothing, so
// the window stays open and the player can still choose.
void UIWinScreen::OnAdClosed(bool watched) {
    if (watched) Continue(m_gold * m_goldMultiplier);
}

void UIWinScreen::Continue(int gold) {
    // Keeps the payout single: a click or an ad result that arrives while the window is closing
    // adds no gold and opens no second screen.
    if (IsClosing()) return;
    if (LevelManager* level = LevelManager::Instance()) level->AddPendingGold(gold);
    UIManager* manager = UIManager::InstanceBase();
    if (!manager) return;
    manager->DeactivateUIElement(this);
    if (m_nextWinScreenPrefab) {
        manager->ActivateUniqueUIElement(m_nextWinScreenPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::Default));
    }
}

// The ad button is destroyed only by the call that begins the close. The test must precede the
// base call, which starts the closing, and repeated calls still pass their final action on to the
// base.
void UIWinScreen::StartClose(FinalAction finalAction) {
    if (!IsClosing()) {
        if (GameRewardedAdButton* button = m_rvButtonGoldMultiplier.Get()) button->Destroy();
    }
    UIWindow::StartClose(finalAction);
}

// Returns the first problem found, or an empty string if there is none. The base class's checks
// come first, and the prefab must be known to be set before its root, node 0, is searched.
std::string UIWinScreen::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    if (!m_nextWinScreenPrefab) return "m_nextWinScreenPrefab is not set";
    if (!UITemplateCheck::FindOnNode<UIWinScreen2>(*m_nextWinScreenPrefab, 0)) {
        return "m_nextWinScreenPrefab has no UIWinScreen2 on its root";
    }
    return UITemplateCheck::FirstUnset({{"m_rvButtonGoldMultiplier", UITemplateCheck::IsSet(m_rvButtonGoldMultiplier)},
                                        {"m_buttonContinue", UITemplateCheck::IsSet(m_buttonContinue)},
                                        {"m_textGold", UITemplateCheck::IsSet(m_textGold)},
                                        {"m_textGoldMultiplier", UITemplateCheck::IsSet(m_textGoldMultiplier)},
                                        {"m_textLevelName", UITemplateCheck::IsSet(m_textLevelName)}});
}

}  // namespace game
