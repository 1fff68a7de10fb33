/*
 * Plays separate cues for press and release, each depending on the button's state at that moment.
 */
#include "audio/ButtonSoundHandler.h"

#include "engine/ui/Button.h"

namespace game {

bool ButtonSoundHandler::ButtonAllows() const {
    const engine::Button* button = GetComponent<engine::Button>();
    // An object without a Button component is allowed to sound.
    return !button || (button->IsActiveAndEnabled() && button->IsInteractable());
}

void ButtonSoundHandler::OnPointerDown(const engine::PointerEventData&) {
    if (ButtonAllows()) m_pressSound.Play();
}

void ButtonSoundHandler::OnPointerUp(const engine::PointerEventData&) {
    if (ButtonAllows()) m_releaseSound.Play();
}

}  // namespace game
