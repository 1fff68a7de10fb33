#pragma once
// Base of the UI controls the pointer works (Button, Toggle): interactable or not (also through canvas groups
// above), and a colour tint on a target graphic for the normal, highlighted (pointer over), pressed and disabled
// states, faded over a short time on unscaled time.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    static void Describe(Fields<ColorBlock>& f);
    Color normal = Color::White();
    Color highlighted {0.96f, 0.96f, 0.96f, 1.f};
    Color pressed {0.78f, 0.78f, 0.78f, 1.f};
    Color disabled {0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.f;       // applied to every state colour
    float fadeDuration = 0.1f;    // seconds (unscaled); 0 switches at once
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

template <> struct EnumNames<SelectionState> {
    static constexpr std::pair<SelectionState, std::string_view> values[] = {
        {SelectionState::Normal, "Normal"}, {SelectionState::Highlighted, "Highlighted"},
        {SelectionState::Pressed, "Pressed"}, {SelectionState::Disabled, "Disabled"}};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;   // tinted by state; the graphic on this object when not set
    ColorBlock m_colors;

    bool IsInteractable() const { return m_interactable && m_groupsAllow; }
    void SetInteractable(bool interactable);
    SelectionState State() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    template <class T> static void DescribeSelectable(Fields<T>& f) {
        f("m_interactable", &Selectable::m_interactable)("m_targetGraphic", &Selectable::m_targetGraphic)(
            "m_colors", &Selectable::m_colors);
    }
    void ShowState(bool instant);

private:
    friend class UISystem;
    void SetGroupsAllowInteraction(bool allow);
    bool StepFade(float unscaledDelta);   // false once the fade is over

    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_groupsAllow = true;
    Color m_fadeFrom, m_fadeTo;
    float m_fadeTime = 0.f;
    bool m_fading = false;
};

}  // namespace engine
