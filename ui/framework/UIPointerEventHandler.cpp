/*
 * Sets the hold flag before raising each event, so a subscriber that asks IsHolding sees the new
 * state.
 */
#include "ui/framework/UIPointerEventHandler.h"

namespace game {

void UIPointerEventHandler::OnPointerDown(const engine::PointerEventData& event) {
    m_isHolding = true;
    OnPointerDownEvent(event);
}

void UIPointerEventHandler::OnPointerUp(const engine::PointerEventData& event) {
    m_isHolding = false;
    OnPointerUpEvent(event);
}

}  // namespace game
