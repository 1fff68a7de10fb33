#pragma once

#include "core/BaseEvent.h"

namespace game {

// Receives the events of every id it is registered for with EventManager::AddListener.
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void OnEvent(const BaseEvent& event) = 0;
};

}  // namespace game
