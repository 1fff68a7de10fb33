#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class ObjectPool;

// What an acquisition from an ObjectPool hands out; its holder returns the object with Free().
struct ObjectHandle {
    engine::Ref<engine::GameObject> obj;   // none when the pool was full
    engine::Ref<ObjectPool> pool;
    int indexInPool = -1;                  // the slot; -1 when the pool was full

    bool IsValid() const { return static_cast<bool>(obj); }
    // Returns the object to its pool if there is one to return; in every case clears the handle, so a second
    // call does nothing.
    void Free();
};

}  // namespace game
