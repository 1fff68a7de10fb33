/*
 * Frees a slot through the owning pool before wiping the references that identify it.
 */
#include "core/ObjectHandle.h"

#include "core/ObjectPool.h"

namespace game {

void ObjectHandle::Free() {
    if (ObjectPool* owner = pool.Get(); owner && obj) owner->FreeObject(*this);
    obj.Reset();
    pool.Reset();
    indexInPool = 0;
}

}  // namespace game
