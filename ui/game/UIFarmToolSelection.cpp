/*
 * Builds the bar from a list of tool types and turns one click into a choice. Create makes an
 * instance of the prefab for each type and hands it a callback into OnToolClicked, which reads the
 * type back from the clicked entry, sets it on the player's CharacterStatus and removes the
 * window.
 */
#include "ui/game/UIFarmToolSelection.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"
#include "ui/game/UIFarmTool.h"

namespace game {

void UIFarmToolSelection::Describe(engine::Fields<UIFarmToolSelection>& f) {
    DescribeWindow(f);
    f("m_farmToolPrefab", &UIFarmToolSelection::m_farmToolPrefab)(
        "m_farmToolsParent", &UIFarmToolSelection::m_farmToolsParent);
}

// Appends to m_tools and to the parent without emptying them, so it is meant to run once per
// window. A type listed twice gets two entries.
void UIFarmToolSelection::Create(const std::vector<FarmToolType>& toolTypes) {
    engine::GameObject* parent = m_farmToolsParent.Get();
    if (!m_farmToolPrefab || !parent) return;
    for (FarmToolType type : toolTypes) {
        engine::GameObject& object = engine::Instantiate(*m_farmToolPrefab, &parent->GetTransform());
        UIFarmTool* tool = object.GetComponent<UIFarmTool>();
        if (!tool) continue;
        // The callback holds this window, so the entries must not outlive it.
        tool->Create(type, [this](UIFarmTool& clicked) { OnToolClicked(clicked); });
        m_tools.emplace_back(tool);
    }
}

void UIFarmToolSelection::OnToolClicked(UIFarmTool& tool) {
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    // With no player there is nobody to give the tool to, yet the bar is still removed.
    if (CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr) {
        status->SetFarmToolType(tool.ToolType());
    }
    if (UIManager* manager = UIManager::InstanceBase()) manager->RemoveUIElement(this);
}

std::string UIFarmToolSelection::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_farmToolsParent", UITemplateCheck::IsSet(m_farmToolsParent)}});
}

}  // namespace game
