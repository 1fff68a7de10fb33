#pragma once
// Reports presses and releases of the pointer on its element, and whether it is held (press-and-hold buttons).

#include "engine/scene/Component.h"
#include "engine/time/Event.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class UIPointerEventHandler final : public engine::Component,
                                    public engine::IPointerDownHandler,
                                    public engine::IPointerUpHandler {
public:
    engine::Event<const engine::PointerEventData&> OnPointerDownEvent;
    engine::Event<const engine::PointerEventData&> OnPointerUpEvent;

    bool IsHolding() const { return m_isHolding; }

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnDisable() override { m_isHolding = false; }

private:
    bool m_isHolding = false;
};

}  // namespace game
