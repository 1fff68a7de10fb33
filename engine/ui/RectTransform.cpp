/*
 * Turns anchors, pivot, offset and size into a rect and a pivot place in the parent, and converts
 * points between screen, canvas and local space. Compute works from its arguments alone, while the
 * conversions read the rect, matrix and canvas kept from the last layout pass and so lag behind
 * field changes until the next one. Stretch, Place and MoveToScreenPoint end in
 * SetAnchoredPosition, which also settles an outstanding Transform move.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Fields.h"
#include "engine/ui/Canvas.h"

#include <typeinfo>

namespace engine {

void RectTransform::Describe(Fields<RectTransform>& f) {
    f("m_anchorMin", &RectTransform::m_anchorMin)("m_anchorMax", &RectTransform::m_anchorMax)(
        "m_pivot", &RectTransform::m_pivot)("m_anchoredPosition", &RectTransform::m_anchoredPosition)(
        "m_sizeDelta", &RectTransform::m_sizeDelta);
}

RectTransform* RectTransform::Of(const GameObject& object) {
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        // The exact type match makes the static_cast valid; no derived type can be missed because
        // the class is final.
        if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (RectTransform* existing = Of(object)) return *existing;
    return object.AddComponent<RectTransform>();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
}

Vector2 RectTransform::PendingMove() const {
    // Before the first pass m_appliedLocal holds no written position to compare with. Later, an
    // applied x of 10 and a current x of 60 give a move of 50.
    if (!m_laidOut) return {0.f, 0.f};
    const Vector3& local = GetTransform().LocalPosition();
    return {local.x - m_appliedLocal.x, local.y - m_appliedLocal.y};
}

Vector2 RectTransform::AnchoredPosition() const { return m_anchoredPosition + PendingMove(); }

void RectTransform::SetAnchoredPosition(Vector2 position) {
    m_anchoredPosition = position;
    m_appliedLocal = GetTransform().LocalPosition();   // a pending Transform move is overridden, not added
}

void RectTransform::Stretch() {
    m_anchorMin = {0.f, 0.f};
    m_anchorMax = {1.f, 1.f};
    m_sizeDelta = {0.f, 0.f};
    SetAnchoredPosition({0.f, 0.f});
}

void RectTransform::Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    m_anchorMin = anchor;
    m_anchorMax = anchor;
    m_pivot = pivot;
    m_sizeDelta = size;
    SetAnchoredPosition(position);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    Affine2D inverse;
    if (!m_toScreen.Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return m_laidOut && ScreenToLocal(screen, local) && m_rect.Contains(local);
}

Canvas* RectTransform::GetCanvas() const { return m_canvas.Get(); }

bool RectTransform::MoveToScreenPoint(Vector2 screen) {
    const Transform* parentTransform = GetTransform().Parent();
    const RectTransform* parent = parentTransform ? Of(parentTransform->GetGameObject()) : nullptr;
    Vector2 local;
    if (!parent || !parent->m_laidOut || !parent->ScreenToLocal(screen, local)) return false;
    // With a zero offset Compute gives the anchor reference point, so the offset needed is target
    // minus reference: 70 - 20 = 50.
    const Placement reference = Compute(parent->m_rect, m_anchorMin, m_anchorMax, m_pivot, {0.f, 0.f}, m_sizeDelta);
    SetAnchoredPosition(local - reference.pivotInParent);
    return true;
}

UIRect RectTransform::CanvasRect() const {
    const Canvas* canvas = m_canvas.Get();
    if (!canvas) return {};
    const UIRect screen = ScreenRect();
    // Screen y runs down and canvas y up, so the bottom left corner on screen is at YMax.
    const Vector2 a = canvas->ScreenToCanvas({screen.x, screen.YMax()});
    const Vector2 b = canvas->ScreenToCanvas({screen.XMax(), screen.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

RectTransform::Placement RectTransform::Compute(const UIRect& parent, Vector2 anchorMin, Vector2 anchorMax,
                                                Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    const Vector2 a0 = parent.Min() + anchorMin * parent.Size();
    const Vector2 a1 = parent.Min() + anchorMax * parent.Size();
    // Margins wider than the span give size 0, not a negative one. In a parent from x -540 to 540,
    // anchors 0 and 1 with a delta of -40 give width 1040; pivot 0.5 then sits at x 0 and the rect
    // runs from -520 to 520.
    const Vector2 size = glm::max(a1 - a0 + sizeDelta, Vector2(0.f));
    Placement p;
    p.pivotInParent = a0 + (a1 - a0) * pivot + anchoredPosition;
    p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
}

}  // namespace engine
