/*
 * Shows one world in the selection and passes its click on to whoever created it. Create has to
 * come before Enable, because the highlight compares the index stored there with the current
 * level's. Lock, button and highlight change only when Enable is called.
 */
#include "ui/game/UILevelElement.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"

namespace game {

void UILevelElement::Describe(engine::Fields<UILevelElement>& f) {
    f("m_imageIcon", &UILevelElement::m_imageIcon)("m_textName", &UILevelElement::m_textName)(
        "m_button", &UILevelElement::m_button)("m_currentHighlight", &UILevelElement::m_currentHighlight)(
        "m_lockObj", &UILevelElement::m_lockObj);
}

void UILevelElement::Awake() {
    if (engine::Button* button = m_button.Get()) m_clicked = button->OnClick.Subscribe([this] { OnClicked(); });
}

void UILevelElement::Create(int levelIndex, const engine::AssetRef<engine::Sprite>& icon, const std::string& name,
                            ClickedCallback onClicked) {
    m_levelIndex = levelIndex;
    m_onClicked = std::move(onClicked);
    if (engine::Image* image = m_imageIcon.Get()) image->SetSprite(icon);
    if (engine::Text* text = m_textName.Get()) text->SetText(name);
}

void UILevelElement::Enable(bool unlocked) {
    m_unlocked = unlocked;
    if (engine::GameObject* lock = m_lockObj.Get()) lock->SetActive(!unlocked);
    // The button is switched off along with showing the lock, while m_unlocked keeps the state for
    // the click's receiver to check again.
    if (engine::Button* button = m_button.Get()) button->SetInteractable(unlocked);
    if (engine::GameObject* highlight = m_currentHighlight.Get()) {
        highlight->SetActive(m_levelIndex == GameManager::CurrentLevelIndex());
    }
}

void UILevelElement::OnClicked() {
    // Calling an empty std::function throws, so a click before Create, or with no callback given,
    // is ignored.
    if (m_onClicked) m_onClicked(*this);
}

}  // namespace game
