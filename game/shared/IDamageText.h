#pragma once
// A pooled floating damage number, shown once it has been taken from the game manager's damage-text pool. It
// returns itself to the pool through the handle when its time is up.

#include "core/ObjectHandle.h"

namespace game {

class IDamageText {
public:
    virtual ~IDamageText() = default;
    virtual void Show(ObjectHandle handle, int damage) = 0;
};

}  // namespace game
