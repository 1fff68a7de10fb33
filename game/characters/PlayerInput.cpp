#include "game/characters/PlayerInput.h"

#include "engine/content/Fields.h"
#include "game/characters/ICharacterHud.h"
#include "game/characters/UIJoystick.h"
#include "game/flow/LevelManager.h"

#include <algorithm>

namespace game {

void PlayerInput::Describe(engine::Fields<PlayerInput>& f) { f("m_extraInputs", &PlayerInput::m_extraInputs); }

// The other sources on the player's object that feed it (the keyboard) count without being listed; by the first
// frame every component of the object is there, in whatever order they were added.
void PlayerInput::Start() {
    for (const auto& component : GetGameObject().Components()) {
        auto* input = dynamic_cast<ICharacterInput*>(component.get());
        if (input && input != this && input->FeedsAnotherInput()) AddExtraInput(*input);
    }
}

void PlayerInput::AddExtraInput(ICharacterInput& input) {
    if (&input == this) return;
    const auto same = [&input](const engine::Ref<ICharacterInput>& ref) { return ref.Get() == &input; };
    if (std::none_of(m_extraInputs.begin(), m_extraInputs.end(), same)) m_extraInputs.emplace_back(&input);
}

bool PlayerInput::IsAccepting() const {
    if (!IsActiveAndEnabled()) return false;
    const ICharacterHud* hud = ICharacterHud::Instance();
    if (!hud || !hud->Joystick() || hud->PopupWindowCount() > 0) return false;
    const LevelManager* level = LevelManager::Instance();
    return level && level->State() == LevelState::Playing;
}

engine::Vector2 PlayerInput::GetInputVector() const {
    if (!IsAccepting()) return {0.f, 0.f};
    engine::Vector2 v = ICharacterHud::Instance()->Joystick()->Direction();
    for (const auto& ref : m_extraInputs) {
        if (const ICharacterInput* input = ref.Get()) v += input->GetInputVector();
    }
    const float length = glm::length(v);
    return length > 1.f ? v / length : v;
}

}  // namespace game
