#pragma once
// Input fed by the window's event pump. The pump calls these as it drains the platform's events; they queue
// until Input's next PollInput. Pump events before (or in a system added before) Input, or they land a frame late.
//
// Mouse: pass only the left button to OnPointerDown/OnPointerUp, and skip mouse events the platform synthesises
// from touches (the touch calls already cover them). Touch: the first finger down becomes the primary pointer
// until it lifts; other fingers are ignored. Losing focus releases everything held.

#include "engine/input/InputSource.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class DesktopInputSource final : public InputSource {
public:
    void OnPointerDown(float x, float y);
    void OnPointerMove(float x, float y);
    void OnPointerUp(float x, float y);

    void OnTouchDown(int64_t finger, float x, float y);
    void OnTouchMove(int64_t finger, float x, float y);
    void OnTouchUp(int64_t finger, float x, float y);

    void OnKey(Key key, bool down);
    void OnFocus(bool hasFocus);

    void Collect(int frame, std::vector<InputEvent>& out) override;

private:
    void Push(InputEvent::Type type, float x, float y);

    std::vector<InputEvent> m_queue;
    std::optional<int64_t> m_primaryFinger;
    bool m_mouseDown = false;
};

}  // namespace engine
