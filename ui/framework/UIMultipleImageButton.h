#pragma once
// Tints every image and text of a button together with the button's state colours (normal, highlighted,
// pressed, disabled), fading over the button's fade duration on unscaled time. It sits beside the Button (or
// Toggle) whose state it follows; images with a mask keep their colour.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/UITemplateCheck.h"

#include <vector>

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMultipleImageButton final : public engine::Component, public IUITemplateCheck {
public:
    static void Describe(engine::Fields<UIMultipleImageButton>& f);
    bool m_ignoreButtonSelfImage = true;   // the button's own image keeps the button's own tint only
    bool m_findChildren = true;            // collect below the button; false: below its parent
    bool m_fadeTexts = true;

    void Start() override;
    void Update() override;

    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    struct Tinted {
        engine::Ref<engine::Graphic> graphic;
        engine::Color recorded;
        bool hasMask = false;
    };

    void Apply(float progress);

    engine::Ref<engine::Selectable> m_button;
    engine::Ref<engine::Graphic> m_ownImage;
    std::vector<Tinted> m_images;
    std::vector<Tinted> m_texts;
    engine::SelectionState m_state = engine::SelectionState::Normal;
    engine::Color m_endColor = engine::Color::White();
    Timer m_timer;
};

}  // namespace game
