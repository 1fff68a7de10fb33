/*
 * Each PollInput clears the one-frame flags, gathers the carried events followed by the source's
 * new ones, and runs them in order through Apply, which updates the held state and sets the
 * pressed and released flags. A release that follows its own press within one poll goes into
 * m_carry for the next, and later events of that pointer or key queue up behind it.
 */
#include "engine/input/Input.h"

#include "engine/app/Engine.h"

namespace engine {

Input::Input(std::unique_ptr<InputSource> source) : m_source(std::move(source)) {}

Input* Input::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<Input>() : nullptr;
}

// Held state is dropped without raising released flags, and carried events go too, so nothing from
// the old source reaches the new one.
void Input::SetSource(std::unique_ptr<InputSource> source) {
    m_source = std::move(source);
    m_frame = 0;
    m_carry.clear();
    m_pointerHeld = false;
    m_keysHeld = {};
}

void Input::PollInput() {
    m_pointerPressed = false;
    m_pointerReleased = false;
    m_pointerOverUI = false;
    m_keysDown = {};
    m_keysUp = {};

    // Held-over releases go first, ahead of anything that arrived since.
    m_events.swap(m_carry);
    m_carry.clear();
    if (m_source) {
        m_source->Collect(m_frame, m_events);
        // Asked after Collect, so the layer's last events still count; the source beneath is read
        // from the next poll on, with frame index and held state unchanged.
        if (std::unique_ptr<InputSource> beneath = m_source->StepAside()) m_source = std::move(beneath);
    }

    // Deferral lasts for one poll only, and keys defer separately, so one waiting key does not
    // hold up another.
    bool pointerDeferring = false;
    KeySet keyDeferring {};
    for (const InputEvent& event : m_events) Apply(event, m_carry, pointerDeferring, keyDeferring);
    m_events.clear();
    ++m_frame;
}

void Input::Apply(const InputEvent& event, std::vector<InputEvent>& carry, bool& pointerDeferring,
                  KeySet& keyDeferring) {
    using Type = InputEvent::Type;
    switch (event.type) {
    case Type::PointerDown:
    case Type::PointerMove:
    case Type::PointerUp:
        if (pointerDeferring) {
            carry.push_back(event);
            return;
        }
        // For down, up, down in one frame, the first down applies and the other two wait, giving a
        // release and a new press next frame.
        if (event.type == Type::PointerUp && m_pointerPressed) {
            // Keep order: this release and every later pointer event wait for the next frame.
            pointerDeferring = true;
            carry.push_back(event);
            return;
        }
        m_pointerPosition = event.position;
        // A second down while held moves the position but is no new press.
        if (event.type == Type::PointerDown && !m_pointerHeld) {
            m_pointerHeld = true;
            m_pointerPressed = true;
        } else if (event.type == Type::PointerUp && m_pointerHeld) {
            m_pointerHeld = false;
            m_pointerReleased = true;
        }
        return;
    case Type::KeyDown:
    case Type::KeyUp:
        if (Has(keyDeferring, event.key)) {
            carry.push_back(event);
            return;
        }
        if (event.type == Type::KeyUp && Has(m_keysDown, event.key)) {
            At(keyDeferring, event.key) = true;
            carry.push_back(event);
            return;
        }
        if (event.type == Type::KeyDown && !Has(m_keysHeld, event.key)) {
            At(m_keysHeld, event.key) = true;
            At(m_keysDown, event.key) = true;
        } else if (event.type == Type::KeyUp && Has(m_keysHeld, event.key)) {
            At(m_keysHeld, event.key) = false;
            At(m_keysUp, event.key) = true;
        }
        return;
    case Type::FocusLost:
        ReleaseAll();
        return;
    }
}

// Raises released flags only for what is actually held.
void Input::ReleaseAll() {
    if (m_pointerHeld) {
        m_pointerHeld = false;
        m_pointerReleased = true;
    }
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (!m_keysHeld[i]) continue;
        m_keysHeld[i] = false;
        m_keysUp[i] = true;
    }
}

}  // namespace engine
