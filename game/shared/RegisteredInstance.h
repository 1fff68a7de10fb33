#pragma once
// The one registered instance of an interface that is implemented above the code that reads it: the implementer
// registers itself while it lives, and readers get null otherwise. Cleared with the rest of the process state
// between tests.

#include "engine/scene/ProcessState.h"
#include "engine/scene/Ref.h"

namespace game {

template <class T>
class RegisteredInstance {
public:
    RegisteredInstance() = delete;

    static T* Get() { return Slot().Get(); }
    static void Register(T& instance) { Slot() = engine::Ref<T>(&instance); }
    // Only the registered instance unregisters, so a second one that dies first leaves the first in place.
    static void Unregister(T& instance) {
        if (Slot().Get() == &instance) Slot().Reset();
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot = [] {
            engine::ProcessState::AddReset([] { Slot().Reset(); });
            return engine::Ref<T>();
        }();
        return slot;
    }
};

}  // namespace game
