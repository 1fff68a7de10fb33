/*
 * Drives a control's tint from its interaction state. Pointer handlers and the two interactable
 * switches change a flag and call ShowState, which picks the colour for State() and either sets it
 * at once or records a fade and hands the control to UISystem. StepFade then advances the fade by
 * the time it is given and reports false at the end. Enabling registers the control with its
 * RectTransform; disabling undoes that and drops the pointer flags and tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void ColorBlock::Describe(Fields<ColorBlock>& f) {
    f("normal", &ColorBlock::normal)("highlighted", &ColorBlock::highlighted)("pressed", &ColorBlock::pressed)(
        "disabled", &ColorBlock::disabled)("multiplier", &ColorBlock::multiplier)(
        "fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::SetInteractable(bool interactable) {
    if (m_interactable == interactable) return;
    m_interactable = interactable;
    ShowState(false);
}

SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press holds until OnPointerUp, so dragging off the control shows Normal and dragging back
    // shows Pressed again.
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    RectTransform::Require(GetGameObject());
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RectTransform::Require(GetGameObject()).m_selectable = this;
    ShowState(true);
}

void Selectable::OnDisable() {
    // If another Selectable has registered on this object since, its entry is left alone.
    if (RectTransform* rect = RectTransform::Of(GetGameObject()); rect && rect->m_selectable == this) {
        rect->m_selectable = nullptr;
    }
    m_pointerInside = m_pointerDown = m_fading = false;
    if (Graphic* graphic = m_targetGraphic.Get()) graphic->SetTint(Color::White());
}

void Selectable::OnPointerDown(const PointerEventData&) {
    m_pointerDown = true;
    ShowState(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    m_pointerDown = false;
    ShowState(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    m_pointerInside = true;
    ShowState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    m_pointerInside = false;
    ShowState(false);
}

void Selectable::SetGroupsAllowInteraction(bool allow) {
    // An unchanged value returns early, so repeated calls do not restart a running fade.
    if (m_groupsAllow == allow) return;
    m_groupsAllow = allow;
    ShowState(false);
}

void Selectable::ShowState(bool instant) {
    Graphic* graphic = m_targetGraphic.Get();
    if (!graphic) return;
    Color target = m_colors.normal;
    switch (State()) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: target = m_colors.highlighted; break;
        case SelectionState::Pressed: target = m_colors.pressed; break;
        case SelectionState::Disabled: target = m_colors.disabled; break;
    }
    target = target * m_colors.multiplier;
    UISystem* ui = instant ? nullptr : UISystem::Find();
    if (!ui || m_colors.fadeDuration <= 0.f) {
        graphic->SetTint(target);
        m_fading = false;
        return;
    }
    // Starting from the current tint lets a fade that is interrupted halfway change target without
    // a jump.
    m_fadeFrom = graphic->Tint();
    m_fadeTo = target;
    m_fadeTime = 0.f;
    // Retargeting a running fade must not add the control a second time.
    if (!m_fading) ui->AddFading(*this);
    m_fading = true;
}

bool Selectable::StepFade(float unscaledDelta) {
    Graphic* graphic = m_targetGraphic.Get();
    if (!m_fading || !graphic) return m_fading = false;
    m_fadeTime += unscaledDelta;
    // ShowState starts a fade only for a duration above zero. With 0.1 s, 0.025 s in gives t 0.25,
    // so white fading to 0.78 stands at 0.945.
    const float t = Clamp01(m_fadeTime / m_colors.fadeDuration);
    graphic->SetTint(Lerp(m_fadeFrom, m_fadeTo, t));
    if (t >= 1.f) m_fading = false;
    return m_fading;
}

}  // namespace engine
