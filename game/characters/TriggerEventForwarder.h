#pragma once
// Re-raises the trigger contacts of the volume on its object, so that a component on a parent can listen.

#include "engine/scene/Component.h"
#include "engine/time/Event.h"

namespace game {

class TriggerEventForwarder final : public engine::Component {
public:
    engine::Event<engine::Collider&> OnTriggerEnterEvent;
    engine::Event<engine::Collider&> OnTriggerStayEvent;
    engine::Event<engine::Collider&> OnTriggerExitEvent;

    void OnTriggerEnter(engine::Collider& other) override { OnTriggerEnterEvent(other); }
    void OnTriggerStay(engine::Collider& other) override { OnTriggerStayEvent(other); }
    void OnTriggerExit(engine::Collider& other) override { OnTriggerExitEvent(other); }
};

}  // namespace game
