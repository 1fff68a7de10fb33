#pragma once
// The input source of a character: a steering vector whose x is world X and whose y is world Z, normally of
// length at most 1. The player's reads the joystick; enemies, minions and pets steer themselves.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class ICharacterInput : public engine::Component {
public:
    virtual engine::Vector2 GetInputVector() const = 0;

    // A source that only adds to another source's vector (the keyboard beside the joystick) is not a
    // character's input by itself.
    virtual bool FeedsAnotherInput() const { return false; }

    // The character's own input on an object: the first source there that does not feed another one.
    static ICharacterInput* Of(const engine::GameObject& object);
};

}  // namespace game
