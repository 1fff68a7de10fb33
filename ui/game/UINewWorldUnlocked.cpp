/*
 * Presents an unlocked world by looking up its name and icon from its index. Create does the work
 * after the window is made: it fills in the world and then closes the other windows. The close
 * button removes this window through the UIManager.
 */
#include "ui/game/UINewWorldUnlocked.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Functions.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"

namespace game {

void UINewWorldUnlocked::Describe(engine::Fields<UINewWorldUnlocked>& f) {
    DescribeWindow(f);
    f("m_textWorldName", &UINewWorldUnlocked::m_textWorldName)("m_worldIcon", &UINewWorldUnlocked::m_worldIcon)(
        "m_buttonClose", &UINewWorldUnlocked::m_buttonClose);
}

void UINewWorldUnlocked::Awake() {
    UIWindow::Awake();
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { OnClickedClose(); });
}

void UINewWorldUnlocked::Create(int worldIndex) {
    // Stored before any check, so WorldIndex() returns what was passed even when no such world
    // exists.
    m_worldIndex = worldIndex;
    ShowWorld(worldIndex);
    Functions::CloseAllOtherWindows(this);
}

void UINewWorldUnlocked::ShowWorld(int worldIndex) {
    const GameManager* manager = GameManager::Instance();
    // With three worlds, indexes 0 to 2 pass. For any other index, or without a GameManager, the
    // text and icon stay as the template has them.
    if (!manager || worldIndex < 0 || worldIndex >= static_cast<int>(manager->m_mainWorldLevels.size())) return;
    const engine::AssetRef<engine::Template>& world = manager->m_mainWorldLevels[worldIndex];
    // The LevelManager is read from the root of the world's template, so the world need not be
    // loaded to be announced.
    const LevelManager* level = world ? UITemplateCheck::FindOnNode<LevelManager>(*world, 0) : nullptr;
    if (!level) return;
    if (engine::Text* text = m_textWorldName.Get()) text->SetText(level->m_nameInUI);
    if (engine::Image* icon = m_worldIcon.Get()) icon->SetSprite(level->m_iconInUI);
}

void UINewWorldUnlocked::OnClickedClose() {
    // Further clicks while the window is closing are ignored, so removal is not requested twice.
    if (UIManager* manager = UIManager::InstanceBase(); manager && !IsClosing()) manager->RemoveUIElement(this);
}

std::string UINewWorldUnlocked::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_textWorldName", UITemplateCheck::IsSet(m_textWorldName)},
                                        {"m_worldIcon", UITemplateCheck::IsSet(m_worldIcon)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)}});
}

}  // namespace game
