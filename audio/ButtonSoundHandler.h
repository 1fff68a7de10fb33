#pragma once
// Placed on a button: a click sound when the pointer presses the button, another when it lets go. A button that
// is not interactable stays silent.

#include "audio/SoundCue.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class ButtonSoundHandler final : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
public:
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

private:
    bool ButtonAllows() const;

    SoundCue m_pressSound {"button_click"};
    SoundCue m_releaseSound {"button_click_release"};
};

}  // namespace game
