#pragma once
// Per-frame input state: the primary pointer (first touch or left mouse), the back key (Escape) and a small
// keyboard. Input is an EngineSystem; its PollInput phase drains the attached InputSource and latches the state
// that every component reads for the rest of the frame.
//
// A source layered over another may step aside once it has done its part: the one beneath takes its place without
// releasing anything held.
//
// A press and its release that arrive within one frame are split: the release is held over to the next frame, so
// every press is seen as pressed (and held) on one frame and released on a later one.

#include "engine/app/EngineSystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Input final : public EngineSystem {
public:
    explicit Input(std::unique_ptr<InputSource> source = nullptr);

    // The Input of the current engine, or nullptr (headless engines without input).
    static Input* Find();

    // Replaces the source; the frame index restarts at 0 and all held state is released.
    void SetSource(std::unique_ptr<InputSource> source);
    InputSource* Source() const { return m_source.get(); }
    // The source of type T, the attached one or one beneath its layers; null when there is none.
    template <class T>
    T* SourceOfType() const {
        for (InputSource* source = m_source.get(); source; source = source->Beneath()) {
            if (T* typed = dynamic_cast<T*>(source)) return typed;
        }
        return nullptr;
    }

    void PollInput() override;

    // Frames polled since the source was set; frame 0 is the first PollInput after SetSource.
    int Frame() const { return m_frame; }

    // Primary pointer, in window pixels with the origin at the top-left.
    bool PointerPressed() const { return m_pointerPressed; }    // went down this frame
    bool PointerHeld() const { return m_pointerHeld; }          // down now (true on the pressed frame too)
    bool PointerReleased() const { return m_pointerReleased; }  // went up this frame
    Vector2 PointerPosition() const { return m_pointerPosition; }

    // Back key: Escape went down this frame.
    bool BackPressed() const { return KeyDown(Key::Escape); }

    bool KeyHeld(Key key) const { return Has(m_keysHeld, key); }
    bool KeyDown(Key key) const { return Has(m_keysDown, key); }   // went down this frame
    bool KeyUp(Key key) const { return Has(m_keysUp, key); }       // went up this frame

    // The UI event system (polled after Input) marks a pointer that hit a UI element, so world input can ignore
    // it for the rest of the frame. Cleared by every PollInput.
    void MarkPointerOverUI() { m_pointerOverUI = true; }
    bool PointerOverUI() const { return m_pointerOverUI; }

private:
    using KeySet = std::array<bool, kKeyCount>;
    static bool Has(const KeySet& set, Key key) { return set[static_cast<size_t>(key)]; }
    static bool& At(KeySet& set, Key key) { return set[static_cast<size_t>(key)]; }

    void Apply(const InputEvent& event, std::vector<InputEvent>& carry, bool& pointerDeferring, KeySet& keyDeferring);
    void ReleaseAll();

    std::unique_ptr<InputSource> m_source;
    std::vector<InputEvent> m_events;   // this frame's events, reused
    std::vector<InputEvent> m_carry;    // releases held over to the next frame
    int m_frame = 0;

    bool m_pointerPressed = false;
    bool m_pointerHeld = false;
    bool m_pointerReleased = false;
    bool m_pointerOverUI = false;
    Vector2 m_pointerPosition {0.f, 0.f};
    KeySet m_keysHeld {};
    KeySet m_keysDown {};
    KeySet m_keysUp {};
};

}  // namespace engine
