/*
 * Turns mouse, touch, key and focus calls into one ordered event queue that Collect hands over.
 * Mouse and touch compete for a single pointer: m_mouseDown and m_primaryFinger record who holds
 * it, and neither can start a press while the other does.
 */
#include "engine/input/DesktopInputSource.h"

namespace engine {

// The key is only a filler here; pointer events carry none.
void DesktopInputSource::Push(InputEvent::Type type, float x, float y) {
    m_queue.push_back(InputEvent {type, Vector2(x, y), Key::A});
}

void DesktopInputSource::OnPointerDown(float x, float y) {
    if (m_primaryFinger) return;   // a touch owns the pointer
    m_mouseDown = true;
    Push(InputEvent::Type::PointerDown, x, y);
}

void DesktopInputSource::OnPointerMove(float x, float y) {
    if (m_primaryFinger) return;
    Push(InputEvent::Type::PointerMove, x, y);
}

void DesktopInputSource::OnPointerUp(float x, float y) {
    // Drops a release whose press was not accepted, such as one made during a touch.
    if (!m_mouseDown) return;
    m_mouseDown = false;
    Push(InputEvent::Type::PointerUp, x, y);
}

void DesktopInputSource::OnTouchDown(int64_t finger, float x, float y) {
    if (m_primaryFinger || m_mouseDown) return;
    m_primaryFinger = finger;
    Push(InputEvent::Type::PointerDown, x, y);
}

void DesktopInputSource::OnTouchMove(int64_t finger, float x, float y) {
    // An empty optional equals no finger, so moves without an accepted touch are dropped too.
    if (m_primaryFinger != finger) return;
    Push(InputEvent::Type::PointerMove, x, y);
}

void DesktopInputSource::OnTouchUp(int64_t finger, float x, float y) {
    if (m_primaryFinger != finger) return;
    m_primaryFinger.reset();
    Push(InputEvent::Type::PointerUp, x, y);
}

void DesktopInputSource::OnKey(Key key, bool down) {
    m_queue.push_back(InputEvent {down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, Vector2(0.f), key});
}

void DesktopInputSource::OnFocus(bool hasFocus) {
    // Only losing focus matters; gaining it queues nothing.
    if (hasFocus) return;
    // The button or finger may come up while another window has focus; start clean when focus returns.
    m_primaryFinger.reset();
    m_mouseDown = false;
    m_queue.push_back(InputEvent {InputEvent::Type::FocusLost, Vector2(0.f), Key::A});
}

void DesktopInputSource::Collect(int frame, std::vector<InputEvent>& out) {
    // Appends, since `out` may already hold releases Input carried over.
    out.insert(out.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
}

}  // namespace engine
