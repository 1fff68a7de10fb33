/*
 * Relays begin, drag and end events to a handler further up the hierarchy. The handler is looked
 * up afresh for each event, so no pointer to it has to be kept valid during a drag.
 */
#include "ui/framework/UIPropagateEvents.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void UIPropagateEvents::Describe(engine::Fields<UIPropagateEvents>& f) {
    f("m_propagateObjectOverride", &UIPropagateEvents::m_propagateObjectOverride);
}

template <class Handler> Handler* UIPropagateEvents::FindHandler() const {
    const engine::GameObject* start = m_propagateObjectOverride.Get();
    // Without an override the walk starts at the parent, because this component is itself a
    // handler of all three kinds and would find itself. An override object is searched first, then
    // its ancestors.
    const engine::Transform* t = start ? &start->GetTransform() : GetTransform().Parent();
    for (; t; t = t->Parent()) {
        if (Handler* handler = t->GetGameObject().GetComponent<Handler>()) return handler;
    }
    return nullptr;
}

void UIPropagateEvents::OnBeginDrag(const engine::PointerEventData& event) {
    if (auto* handler = FindHandler<engine::IBeginDragHandler>()) handler->OnBeginDrag(event);
}

void UIPropagateEvents::OnDrag(const engine::PointerEventData& event) {
    if (auto* handler = FindHandler<engine::IDragHandler>()) handler->OnDrag(event);
}

void UIPropagateEvents::OnEndDrag(const engine::PointerEventData& event) {
    if (auto* handler = FindHandler<engine::IEndDragHandler>()) handler->OnEndDrag(event);
}

}  // namespace game
