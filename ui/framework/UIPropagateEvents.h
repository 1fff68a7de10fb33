#pragma once
// Passes drags that reach a child of a scrolling list (a button on an element takes the pointer first) on to the
// nearest drag handler above it: from m_propagateObjectOverride when set, else from its parent.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

namespace game {

class UIPropagateEvents final : public engine::Component,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler {
public:
    static void Describe(engine::Fields<UIPropagateEvents>& f);
    engine::Ref<engine::GameObject> m_propagateObjectOverride;   // optional

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

private:
    template <class Handler> Handler* FindHandler() const;
};

}  // namespace game
