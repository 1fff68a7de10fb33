/*
 * Turns the held keys into a steering vector, one axis per pair of opposite directions, and limits
 * its length to 1.
 */
#include "game/characters/KeyboardInput.h"

#include "engine/content/Fields.h"
#include "engine/input/Input.h"

namespace game {

void KeyboardInput::Describe(engine::Fields<KeyboardInput>& f) {
    f("m_useWasd", &KeyboardInput::m_useWasd)("m_useArrows", &KeyboardInput::m_useArrows);
}

engine::Vector2 KeyboardInput::GetInputVector() const {
    using engine::Key;
    const engine::Input* input = engine::Input::Find();
    if (!input || !IsActiveAndEnabled()) return {0.f, 0.f};
    auto held = [&](Key letter, Key arrow) {
        return (m_useWasd && input->KeyHeld(letter)) || (m_useArrows && input->KeyHeld(arrow));
    };
    // Each held direction counts as 0 or 1: opposite keys cancel out, and W together with Up still
    // gives 1.
    engine::Vector2 v(static_cast<float>(held(Key::D, Key::Right)) - static_cast<float>(held(Key::A, Key::Left)),
                      static_cast<float>(held(Key::W, Key::Up)) - static_cast<float>(held(Key::S, Key::Down)));
    const float length = glm::length(v);
    // W and D give (1, 1) of length 1.414, which becomes about (0.707, 0.707). The condition also
    // keeps a zero vector from being divided by its zero length.
    return length > 1.f ? v / length : v;
}

}  // namespace game
