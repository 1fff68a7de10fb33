#pragma once
// A control that raises OnClick when clicked while interactable.

#include "engine/content/FieldsFwd.h"
#include "engine/time/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Fields<Button>& f);

    Event<> OnClick;

    void OnPointerClick(const PointerEventData& event) override;
    // Clicks the button as the pointer would (keys, autoplay); nothing when it is not interactable.
    void Press();
};

}  // namespace engine
