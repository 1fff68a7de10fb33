/*
 * Forwards a button's click to whoever filled the entry. Awake subscribes Click once, while Create
 * supplies the type and the callback, so a click before Create finds no callback and does nothing.
 */
#include "ui/game/UIFarmTool.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"

namespace game {

void UIFarmTool::Describe(engine::Fields<UIFarmTool>& f) {
    f("m_image", &UIFarmTool::m_image)("m_button", &UIFarmTool::m_button)("m_text", &UIFarmTool::m_text);
}

void UIFarmTool::Awake() {
    if (engine::Button* button = m_button.Get()) m_click = button->OnClick.Subscribe([this] { Click(); });
}

void UIFarmTool::Create(FarmToolType toolType, std::function<void(UIFarmTool&)> onClicked) {
    m_toolType = toolType;
    m_onClicked = std::move(onClicked);
    const GameManagerData* tuning = GameManager::Data();
    const FarmToolParam* tool = tuning ? tuning->GetFarmToolByType(toolType) : nullptr;
    // A type without tuning data keeps the image and text it had, but the type and callback are
    // already stored, so a click still reports it.
    if (!tool) return;
    if (engine::Image* image = m_image.Get()) image->SetSprite(tool->toolIcon);
    if (engine::Text* text = m_text.Get()) text->SetText(tool->name);
}

void UIFarmTool::Click() {
    if (m_onClicked) m_onClicked(*this);
}

}  // namespace game
