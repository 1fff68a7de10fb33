#pragma once
// An on/off control: a click flips it, its graphic (a check mark) shows while it is on, OnValueChanged tells.

#include "engine/content/FieldsFwd.h"
#include "engine/time/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Fields<Toggle>& f);
    bool m_isOn = true;
    Ref<Graphic> m_graphic;   // enabled while on

    Event<bool> OnValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on, bool notify = true);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    void ShowGraphic();
};

}  // namespace engine
