/*
 * Picks a character's input by casting each component in turn; when two sources qualify, the
 * component order decides.
 */
#include "game/shared/ICharacterInput.h"

namespace game {

ICharacterInput* ICharacterInput::Of(const engine::GameObject& object) {
    for (const auto& component : object.Components()) {
        auto* input = dynamic_cast<ICharacterInput*>(component.get());
        if (input && !input->FeedsAnotherInput()) return input;
    }
    return nullptr;
}

}  // namespace game
