#pragma once
// The floating on-screen joystick the player steers with. Wherever the pointer goes down, the base (this
// element), the knob and the centre point move under it; dragging moves the knob, held within a circle of fixed
// radius around the centre, and the knob's offset divided by the radius is the steering vector. On release the
// knob glides back to the centre, and once it is there the base returns to its resting place (the knob and the
// centre with it when they are its children). A press that lands on another interface element is not the
// joystick's, and while the game is paused the joystick rests. When the screen changes size the joystick lets go,
// puts its rectangles back where the layout had them and comes alive again from the next layout.
//
// Positions are screen pixels (origin top left, y down, as the pointer reports them); the vector's y points up
// the screen, so dragging up steers toward world +Z.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "ui/framework/UIElement.h"

#include <array>
#include <vector>

namespace engine {
class Canvas;
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class UIJoystick final : public UIElement {
public:
    static void Describe(engine::Fields<UIJoystick>& f);
    float m_radiusScale = 0.5f;          // radius as a fraction of the base's height
    float m_smoothTime = 0.25f;          // seconds the knob takes to glide back
    float m_minDistanceToReset = 2;      // pixels from the centre below which the base returns
    float m_resetLerpSpeed = 0;          // per second; 0 makes the base jump back at once
    engine::Ref<engine::RectTransform> StickRect;         // the knob
    engine::Ref<engine::RectTransform> CenterReference;   // the point the knob is measured from

    // (knob − centre) ÷ radius, length at most 1; 0 unless created and held.
    float Horizontal() const;
    float Vertical() const;
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // (pointer − centre) ÷ radius, which may exceed 1; 0 unless created and held.
    float HorizontalUnclamped() const;
    float VerticalUnclamped() const;
    bool JoystickDown() const { return m_joystickDown; }
    void SetJoystickDown(bool down) { m_joystickDown = down; }
    bool IsCreated() const { return m_created; }
    float Radius() const { return m_radius; }
    // Whether the first graphic is enabled; setting it enables or disables every graphic below the joystick.
    bool Visible() const;
    void SetVisible(bool visible);

    // Screen positions as the joystick keeps them.
    engine::Vector2 BasePosition() const { return m_basePosition; }
    engine::Vector2 KnobPosition() const { return m_knobPosition; }
    engine::Vector2 CenterPosition() const { return m_centerPosition; }
    engine::Vector2 DefaultPosition() const { return m_defaultPosition; }

    void Awake() override;
    void Update() override;

private:
    bool TryCreate();
    // Back to the layout's places, to be created again once they are laid out at the new size.
    void Recreate();
    engine::Vector2 Offset(engine::Vector2 screenPoint) const;   // from the centre, y up, pixels
    void MoveBase(engine::Vector2 screenPoint);
    void Apply();   // writes the kept positions into the rectangles

    engine::Ref<engine::RectTransform> m_transform;
    engine::Ref<engine::Canvas> m_canvas;
    std::vector<engine::Ref<engine::Graphic>> m_graphics;
    float m_radius = 0;
    engine::Vector3 m_smoothCurrentVelocity {0.f};
    engine::Vector2 m_defaultPosition {0.f, 0.f};
    engine::Vector2 m_touchPosition {0.f, 0.f};
    engine::Vector2 m_basePosition {0.f, 0.f};
    engine::Vector2 m_knobPosition {0.f, 0.f};
    engine::Vector2 m_centerPosition {0.f, 0.f};
    // What the layout gave when the joystick came alive: the screen it was laid out for and each rectangle's
    // anchored position (base, knob, centre).
    engine::Vector2 m_createdForScreen {0.f, 0.f};
    std::array<engine::Vector2, 3> m_restAnchored {};
    bool m_created = false;
    bool m_joystickDown = false;
    bool m_pressOnUI = false;   // the current press began on another element
};

}  // namespace game
