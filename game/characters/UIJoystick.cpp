/*
 * Keeps the screen positions of base, knob and centre in its own fields and writes them into the
 * rectangles at the end of an update. Update first waits for TryCreate to measure the layout, then
 * handles one of three cases: paused, held or released. The steering getters divide the offset
 * from the centre by the radius TryCreate found, so they answer 0 before that. A new screen size
 * goes through Recreate, after which the next update measures again.
 */
#include "game/characters/UIJoystick.h"

#include "core/TimeScaleManager.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// Places a child of the base so its pivot lands `offset` screen pixels from the base's pivot. The base may have
// moved this frame, after the last layout pass: only its shape (size and scale) is taken from that pass.
void PlaceRelativeTo(const engine::RectTransform& base, engine::RectTransform& child, engine::Vector2 offset) {
    engine::Affine2D toLocal;
    // A base scaled to zero has no inverse; the child then stays where it is.
    if (!base.LocalToScreen().Inverse(toLocal)) return;
    // Only a vector is converted, so the base's outdated position in the matrix plays no part.
    const engine::Vector2 local = toLocal.ApplyVector(offset);
    // With a zero anchored position this gives the pivot's place from the anchors alone; the rest
    // is the anchored position. If the anchors put it at x 10 and x 30 is wanted, the child gets
    // 20.
    const engine::RectTransform::Placement reference = engine::RectTransform::Compute(
        base.Rect(), child.m_anchorMin, child.m_anchorMax, child.m_pivot, {0.f, 0.f}, child.m_sizeDelta);
    child.SetAnchoredPosition(local - reference.pivotInParent);
}

bool IsChildOf(const engine::RectTransform& child, const engine::RectTransform& base) {
    return child.GetTransform().Parent() == &base.GetTransform();
}

}  // namespace

void UIJoystick::Describe(engine::Fields<UIJoystick>& f) {
    f("m_radiusScale", &UIJoystick::m_radiusScale)("m_smoothTime", &UIJoystick::m_smoothTime)
     ("m_minDistanceToReset", &UIJoystick::m_minDistanceToReset)("m_resetLerpSpeed", &UIJoystick::m_resetLerpSpeed)
     ("StickRect", &UIJoystick::StickRect)("CenterReference", &UIJoystick::CenterReference);
}

void UIJoystick::Awake() {
    m_transform = engine::RectTransform::Of(GetGameObject());
    std::vector<engine::Graphic*> graphics;
    GetGameObject().GetComponentsInChildren(graphics, true);
    for (engine::Graphic* graphic : graphics) m_graphics.emplace_back(graphic);
}

// The base's resting place and the radius need a layout pass, so the joystick comes alive on the first frame
// after its rectangles were laid out.
bool UIJoystick::TryCreate() {
    engine::RectTransform* base = m_transform.Get();
    if (!base || !base->IsLaidOut()) return false;
    const UIManager* manager = UIManager::InstanceBase();
    engine::Canvas* canvas = manager && manager->GetCanvas() ? manager->GetCanvas() : base->GetCanvas();
    if (!canvas) return false;
    m_canvas = canvas;
    // Screen pixels, like the pointer: a base 200 units high with a scale of 0.5 on a canvas with
    // factor 2 has a radius of 200.
    m_radius = base->Size().y * m_radiusScale * canvas->ScaleFactor();
    m_defaultPosition = base->ScreenPosition();
    m_basePosition = m_defaultPosition;
    const engine::RectTransform* knob = StickRect.Get();
    const engine::RectTransform* center = CenterReference.Get();
    m_knobPosition = knob && knob->IsLaidOut() ? knob->ScreenPosition() : m_basePosition;
    m_centerPosition = center && center->IsLaidOut() ? center->ScreenPosition() : m_basePosition;
    m_createdForScreen = canvas->ScreenSize();
    // The order base, knob, centre must match the array in Recreate, which puts these back by
    // index.
    m_restAnchored = {base->AnchoredPosition(), knob ? knob->AnchoredPosition() : engine::Vector2(0.f),
                      center ? center->AnchoredPosition() : engine::Vector2(0.f)};
    // The getters divide by the radius, so a base without height stays uncreated and is measured
    // again next update.
    m_created = m_radius > 0.f;
    return m_created;
}

void UIJoystick::Recreate() {
    // A resting base is where the layout has it, and may have just been given a new place for the screen's new
    // shape: only a base the finger took away is put back.
    const bool baseAway = m_basePosition != m_defaultPosition;
    const std::array<engine::RectTransform*, 3> rects {baseAway ? m_transform.Get() : nullptr, StickRect.Get(),
                                                       CenterReference.Get()};
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i]) rects[i]->SetAnchoredPosition(m_restAnchored[i]);
    }
    m_created = false;
    m_joystickDown = false;
    m_smoothCurrentVelocity = engine::Vector3(0.f);
}

void UIJoystick::Update() {
    if (!m_created && !TryCreate()) return;
    if (const engine::Canvas* canvas = m_canvas.Get(); canvas && canvas->ScreenSize() != m_createdForScreen) {
        Recreate();
        return;
    }
    const engine::Time& time = engine::Time::Current();

    if (TimeScaleManager::IsPaused()) {
        // The base moves first because it may carry the centre along; the knob is then set on the
        // centre's new place.
        MoveBase(m_defaultPosition);
        m_knobPosition = m_centerPosition;
        m_smoothCurrentVelocity = engine::Vector3(0.f);
        Apply();
        return;
    }

    const engine::Input* input = engine::Input::Find();
    const bool pressed = input && input->PointerPressed();
    bool held = input && input->PointerHeld();
    const engine::Vector2 pointer = input ? input->PointerPosition() : m_touchPosition;
    // A press that lands on a button or a window belongs to it for as long as it is held.
    if (pressed) m_pressOnUI = input->PointerOverUI();
    // Forgotten only when the pointer is up, so dragging off a button does not begin to steer.
    if (!held) m_pressOnUI = false;
    held = held && !m_pressOnUI;
    m_joystickDown = held;
    m_touchPosition = pointer;

    // All three points start under the pointer, so a fresh press steers by 0 until it is dragged.
    if (held && pressed) {
        m_basePosition = pointer;
        m_knobPosition = pointer;
        m_centerPosition = pointer;
        m_smoothCurrentVelocity = engine::Vector3(0.f);
    }
    if (held) {
        const engine::Vector2 o = pointer - m_centerPosition;
        const float lengthSqr = glm::dot(o, o);
        // With a radius of 100, a pointer 300 right and 400 down of the centre is 500 away, and
        // the knob goes to 60 and 80. A pointer on the centre takes the first branch and never
        // divides by zero.
        m_knobPosition = lengthSqr < m_radius * m_radius ? pointer : m_centerPosition + o / std::sqrt(lengthSqr) * m_radius;
    } else {
        const engine::Vector3 knob = engine::SmoothDamp(engine::Vector3(m_knobPosition, 0.f),
                                                        engine::Vector3(m_centerPosition, 0.f), m_smoothCurrentVelocity,
                                                        m_smoothTime, engine::kInfinity, time.DeltaTime());
        m_knobPosition = {knob.x, knob.y};
        // The knob first has to come near the centre. At rate 0 the base then jumps home in one
        // step, otherwise it covers a share of the remaining way each frame.
        if (glm::length(m_knobPosition - m_centerPosition) < m_minDistanceToReset) {
            const float t = m_resetLerpSpeed != 0.f ? engine::Clamp01(m_resetLerpSpeed * time.UnscaledDeltaTime()) : 1.f;
            MoveBase(m_basePosition + (m_defaultPosition - m_basePosition) * t);
        }
    }
    Apply();
}

// The knob and the centre travel with the base when they are its children.
void UIJoystick::MoveBase(engine::Vector2 screenPoint) {
    const engine::Vector2 delta = screenPoint - m_basePosition;
    m_basePosition = screenPoint;
    const engine::RectTransform* base = m_transform.Get();
    if (!base) return;
    // A knob that is not a child keeps its own screen position when the base moves.
    if (const engine::RectTransform* knob = StickRect.Get(); knob && IsChildOf(*knob, *base)) m_knobPosition += delta;
    if (const engine::RectTransform* center = CenterReference.Get(); center && IsChildOf(*center, *base)) {
        m_centerPosition += delta;
    }
}

void UIJoystick::Apply() {
    engine::RectTransform* base = m_transform.Get();
    if (!base) return;
    base->MoveToScreenPoint(m_basePosition);
    for (auto [ref, position] : {std::pair{&StickRect, m_knobPosition}, std::pair{&CenterReference, m_centerPosition}}) {
        engine::RectTransform* rect = ref->Get();
        if (!rect) continue;
        if (IsChildOf(*rect, *base)) {
            // A child's place is given as a distance from the base, since the base was moved just
            // above and its layout is older than that.
            PlaceRelativeTo(*base, *rect, position - m_basePosition);
        } else {
            rect->MoveToScreenPoint(position);
        }
    }
}

engine::Vector2 UIJoystick::Offset(engine::Vector2 screenPoint) const {
    // The y difference is reversed because screen y grows downward: a point at y 350 with the
    // centre at 400 gives +50.
    return {screenPoint.x - m_centerPosition.x, m_centerPosition.y - screenPoint.y};
}

float UIJoystick::Horizontal() const { return m_created && m_joystickDown ? Offset(m_knobPosition).x / m_radius : 0.f; }
float UIJoystick::Vertical() const { return m_created && m_joystickDown ? Offset(m_knobPosition).y / m_radius : 0.f; }
// Measured from the pointer, not the knob: 250 pixels right at a radius of 100 gives 2.5, where
// Horizontal gives 1.
float UIJoystick::HorizontalUnclamped() const {
    return m_created && m_joystickDown ? Offset(m_touchPosition).x / m_radius : 0.f;
}
float UIJoystick::VerticalUnclamped() const {
    return m_created && m_joystickDown ? Offset(m_touchPosition).y / m_radius : 0.f;
}

bool UIJoystick::Visible() const {
    const engine::Graphic* first = m_graphics.empty() ? nullptr : m_graphics.front().Get();
    return first && first->Enabled();
}

void UIJoystick::SetVisible(bool visible) {
    for (const auto& ref : m_graphics) {
        if (engine::Graphic* graphic = ref.Get()) graphic->SetEnabled(visible);
    }
}

}  // namespace game
