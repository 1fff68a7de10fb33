#pragma once
// The farm tool bar: one UIFarmTool per offered tool under m_farmToolsParent. A click puts the tool into the
// player's hand and closes the bar.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Ref.h"
#include "game/shared/FarmToolType.h"
#include "ui/framework/UIWindow.h"

#include <vector>

namespace game {

class UIFarmTool;

class UIFarmToolSelection final : public UIWindow {
public:
    static void Describe(engine::Fields<UIFarmToolSelection>& f);
    engine::AssetRef<engine::Template> m_farmToolPrefab;   // a UIFarmTool
    engine::Ref<engine::GameObject> m_farmToolsParent;

    void Create(const std::vector<FarmToolType>& toolTypes);
    const std::vector<engine::Ref<UIFarmTool>>& Tools() const { return m_tools; }

    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnToolClicked(UIFarmTool& tool);

    std::vector<engine::Ref<UIFarmTool>> m_tools;
};

}  // namespace game
