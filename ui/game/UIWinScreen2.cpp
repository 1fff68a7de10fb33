/*
 * Shows how many arenas have been won and turns two buttons into level switches. Both click
 * handlers go through Deactivate first, and only a click that takes the window down goes on to ask
 * GameManager for a level.
 */
#include "ui/game/UIWinScreen2.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "ui/framework/UIManager.h"
#include "ui/game/UIWinScreen.h"

namespace game {

void UIWinScreen2::Describe(engine::Fields<UIWinScreen2>& f) {
    DescribeWindow(f);
    f("m_buttonHome", &UIWinScreen2::m_buttonHome)("m_buttoNext", &UIWinScreen2::m_buttoNext)(
        "m_textLevelName", &UIWinScreen2::m_textLevelName)("m_levelNameFormat", &UIWinScreen2::m_levelNameFormat);
}

void UIWinScreen2::Awake() {
    UIWindow::Awake();
    // The handler captures this, so the subscription is held in a member to share the window's
    // lifetime.
    if (engine::Button* home = m_buttonHome.Get()) m_homeClicked = home->OnClick.Subscribe([this] { OnClickedHome(); });
    if (engine::Button* next = m_buttoNext.Get()) m_nextClicked = next->OnClick.Subscribe([this] { OnClickedNext(); });
}

void UIWinScreen2::OnEnable() {
    UIWindow::OnEnable();
    const GameManager* manager = GameManager::Instance();
    // Read on every enable, so a count of 3 gives "ARENA 3" with the default format.
    if (engine::Text* text = m_textLevelName.Get(); text && manager) {
        text->SetText(FormatWithNumber(m_levelNameFormat, manager->SaveManager().Data().m_dungeonLevelCount));
    }
}

// False when the window was already on its way out, so a double tap switches once.
bool UIWinScreen2::Deactivate() {
    UIManager* manager = UIManager::InstanceBase();
    // Without a UIManager the click is dropped too, and no level switch follows.
    if (!manager || IsClosing() || !GetGameObject().ActiveSelf()) return false;
    manager->DeactivateUIElement(this);
    return true;
}

void UIWinScreen2::OnClickedHome() {
    if (!Deactivate()) return;
    if (GameManager* manager = GameManager::Instance()) manager->SwitchLevelToLastPeaceful(true);
}

void UIWinScreen2::OnClickedNext() {
    if (!Deactivate()) return;
    if (GameManager* manager = GameManager::Instance()) {
        // The saved index is passed on unchanged, so it must already point at the arena to play
        // next.
        manager->SwitchLevel(LevelType::Dungeon, manager->SaveManager().Data().m_dungeonLevelIndex, "", true);
    }
}

std::string UIWinScreen2::TemplateProblem(const engine::Template& source, int node) const {
    // A problem found by the base window is returned first, before the references here are
    // checked.
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_buttonHome", UITemplateCheck::IsSet(m_buttonHome)},
                                        {"m_buttoNext", UITemplateCheck::IsSet(m_buttoNext)},
                                        {"m_textLevelName", UITemplateCheck::IsSet(m_textLevelName)}});
}

}  // namespace game
