/*
 * Builds one entry per main world and switches level when an entry is chosen. The entries are made
 * once in Awake; each OnEnable then refreshes their unlocked state from the save manager. A click
 * travels from the entry through its callback to OnClickedElement, which closes the window and
 * asks the GameManager for the level.
 */
#include "ui/game/UILevelSelection.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/flow/Functions.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/game/UILevelElement.h"

namespace game {

void UILevelSelection::Describe(engine::Fields<UILevelSelection>& f) {
    DescribeWindow(f);
    f("m_elementPrefab", &UILevelSelection::m_elementPrefab)("m_elementParent", &UILevelSelection::m_elementParent)(
        "m_buttonClose", &UILevelSelection::m_buttonClose);
}

void UILevelSelection::Awake() {
    UIWindow::Awake();
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { OnClickedClose(); });
    CreateElements();
}

void UILevelSelection::CreateElements() {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !m_elementPrefab) return;
    engine::Transform* parent = m_elementParent ? &m_elementParent->GetTransform() : &GetTransform();
    const auto& worlds = manager->m_mainWorldLevels;
    for (size_t i = 0; i < worlds.size(); ++i) {
        auto* element = engine::Instantiate(m_elementPrefab, parent).GetComponent<UILevelElement>();
        // A skipped entry shifts the later ones in m_elements, so code must use LevelIndex() and
        // not the position in the list.
        if (!element) continue;
        // Name and icon are read from the world's template, without instantiating the world. A
        // world without a LevelManager on its root still gets an entry, with no icon and an empty
        // name.
        const LevelManager* level = worlds[i] ? UITemplateCheck::FindOnNode<LevelManager>(*worlds[i], 0) : nullptr;
        static const engine::AssetRef<engine::Sprite> noIcon;
        element->Create(static_cast<int>(i), level ? level->m_iconInUI : noIcon, level ? level->m_nameInUI : "",
                        [this](UILevelElement& clicked) { OnClickedElement(clicked); });
        m_elements.emplace_back(element);
    }
}

void UILevelSelection::OnEnable() {
    UIWindow::OnEnable();
    Functions::CloseAllOtherWindows(this);
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    for (const auto& ref : m_elements) {
        // Unlocks can change between openings, so the state is asked for again each time.
        if (UILevelElement* element = ref.Get()) element->Enable(manager->SaveManager().IsMainLevelUnlocked(element->LevelIndex()));
    }
}

void UILevelSelection::OnClickedElement(UILevelElement& element) {
    if (!element.Unlocked()) return;
    // Both type and index must match: in peaceful world 2, choosing 2 does nothing, but from an
    // arena with index 2 it switches to the peaceful world.
    if (GameManager::CurrentLevelType() == LevelType::Peaceful && element.LevelIndex() == GameManager::CurrentLevelIndex()) {
        return;
    }
    Close();
    // The element is still read here after Close, so closing must only deactivate the window and
    // not destroy its entries.
    if (GameManager* manager = GameManager::Instance()) manager->SwitchLevel(LevelType::Peaceful, element.LevelIndex(), "", false);
}

void UILevelSelection::Close() {
    if (UIManager* manager = UIManager::InstanceBase()) manager->DeactivateUIElement(this);
}

std::string UILevelSelection::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    if (!m_elementPrefab) return "m_elementPrefab is not set";
    // CreateElements looks for the component on the instance's root, so the check looks at node 0
    // only.
    if (!UITemplateCheck::FindOnNode<UILevelElement>(*m_elementPrefab, 0)) {
        return "m_elementPrefab has no UILevelElement on its root";
    }
    return UITemplateCheck::FirstUnset({{"m_elementParent", UITemplateCheck::IsSet(m_elementParent)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)}});
}

}  // namespace game
