#pragma once
// The world map: one element per main world, in world order, built when the window is first made. Each opening
// closes the other windows and shows which worlds are unlocked; choosing an unlocked world other than the peaceful
// one being played closes the window and switches to it. From an arena every unlocked world can be chosen.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class UILevelElement;

class UILevelSelection final : public UIWindow {
public:
    static void Describe(engine::Fields<UILevelSelection>& f);
    engine::AssetRef<engine::Template> m_elementPrefab;   // a UILevelElement
    engine::Ref<engine::RectTransform> m_elementParent;
    engine::Ref<engine::Button> m_buttonClose;

    const std::vector<engine::Ref<UILevelElement>>& Elements() const { return m_elements; }

    void Close();
    void OnClickedClose() { Close(); }
    void OnClickedElement(UILevelElement& element);

    void Awake() override;
    void OnEnable() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void CreateElements();

    std::vector<engine::Ref<UILevelElement>> m_elements;
    engine::Subscription m_closeClicked;
};

}  // namespace game
