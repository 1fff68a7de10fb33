#pragma once
// One button of the farm tool bar: the tool's icon and name; a click reports the tool to the bar.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/FarmToolType.h"

#include <functional>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIFarmTool final : public engine::Component {
public:
    static void Describe(engine::Fields<UIFarmTool>& f);
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Text> m_text;   // optional: the tool's name

    // Shows the tool's icon and name from the tuning data; onClicked runs on a click.
    void Create(FarmToolType toolType, std::function<void(UIFarmTool&)> onClicked);
    FarmToolType ToolType() const { return m_toolType; }
    void Click();

    void Awake() override;

private:
    FarmToolType m_toolType = FarmToolType::None;
    std::function<void(UIFarmTool&)> m_onClicked;
    engine::Subscription m_click;
};

}  // namespace game
