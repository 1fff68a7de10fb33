#pragma once
// Where input comes from. Input asks its source once per frame for the events of that frame, in order.

#include "engine/input/Key.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost };
    Type type = Type::PointerMove;
    Vector2 position {0.f, 0.f};   // pointer events: window pixels, origin top-left
    Key key = Key::A;              // key events
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events for `frame` (0 = the first frame after the source was attached) to `out`.
    virtual void Collect(int frame, std::vector<InputEvent>& out) = 0;

    // A source layered over another (a scripted helper over the desktop's) names the one beneath, so whoever
    // feeds that one (the window's event pump) still finds it under the layer.
    virtual InputSource* Beneath() { return nullptr; }
    // A layer that has done its part gives the source beneath back, and Input reads that one from then on.
    virtual std::unique_ptr<InputSource> StepAside() { return nullptr; }
};

}  // namespace engine
