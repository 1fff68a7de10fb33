/*
 * Sends pointer clicks and presses from code through one check before OnClick is raised.
 */
#include "engine/ui/Button.h"

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Describe(Fields<Button>& f) { DescribeSelectable(f); }

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick();
}

}  // namespace engine
