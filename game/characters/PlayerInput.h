#pragma once
// The player's input source: the HUD's joystick, plus every extra source that feeds it (the keyboard, an
// autoplay driver), summed and held to length 1. Zero while the level is not being played, a popup window is
// open, or the HUD is missing.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "game/shared/ICharacterInput.h"

#include <vector>

namespace game {

class PlayerInput final : public ICharacterInput {
public:
    static void Describe(engine::Fields<PlayerInput>& f);
    std::vector<engine::Ref<ICharacterInput>> m_extraInputs;   // sources added to the joystick's vector

    engine::Vector2 GetInputVector() const override;
    // Adds a source at run time (once); it stops counting when it is destroyed.
    void AddExtraInput(ICharacterInput& input);
    // Whether the input conditions hold this frame (enabled, HUD, no popup, level being played).
    bool IsAccepting() const;

    void Start() override;
};

}  // namespace game
