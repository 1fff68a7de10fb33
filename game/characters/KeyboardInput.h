#pragma once
// WASD and the arrow keys as a steering vector for desktop play: up is world +Z, right is world +X, diagonals
// are held to length 1. It feeds the player's input rather than steering a character by itself.

#include "engine/content/FieldsFwd.h"
#include "game/shared/ICharacterInput.h"

namespace game {

class KeyboardInput final : public ICharacterInput {
public:
    static void Describe(engine::Fields<KeyboardInput>& f);
    bool m_useWasd = true;
    bool m_useArrows = true;

    engine::Vector2 GetInputVector() const override;
    bool FeedsAnotherInput() const override { return true; }
};

}  // namespace game
