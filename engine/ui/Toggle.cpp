/*
 * Keeps a graphic's enabled flag in step with a stored on/off value, when the value changes and
 * when the component is enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Describe(Fields<Toggle>& f) {
    DescribeSelectable(f);
    f("m_isOn", &Toggle::m_isOn)("m_graphic", &Toggle::m_graphic);
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Setting the value it already has ends here, so no event is raised.
    if (m_isOn == on) return;
    m_isOn = on;
    ShowGraphic();
    if (notify) OnValueChanged(m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = m_graphic.Get()) graphic->SetEnabled(m_isOn);
}

}  // namespace engine
