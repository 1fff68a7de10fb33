#pragma once
// Where a UI element sits inside its parent: anchors (fractions of the parent rect), a pivot, an offset of the
// pivot from its anchor point and a size added to the anchored span. The element's children, sibling order
// (= draw order), rotation and scale are those of its GameObject's Transform.
//
// The layout pass (UISystem) writes the pivot's place in the parent as the Transform's local position, so the
// Transform hierarchy follows the UI. A move of the Transform made by other code (a tween, game code) is folded
// into the anchored position on the next pass, so both ways of moving an element work.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class Selectable;
class VerticalLayoutGroup;

class RectTransform final : public Component {
public:
    static void Describe(Fields<RectTransform>& f);
    Vector2 m_anchorMin {0.5f, 0.5f};          // 0..1 of the parent rect
    Vector2 m_anchorMax {0.5f, 0.5f};          // 0..1 of the parent rect
    Vector2 m_pivot {0.5f, 0.5f};              // 0..1 of this rect
    Vector2 m_anchoredPosition {0.f, 0.f};     // canvas units from the anchor reference point to the pivot
    Vector2 m_sizeDelta {100.f, 100.f};        // canvas units added to the anchored span

    // The RectTransform of an object, or null (a scan by exact type: cheap enough for every layout pass).
    static RectTransform* Of(const GameObject& object);
    // The object's RectTransform, added if it has none.
    static RectTransform& Require(GameObject& object);

    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot) { m_pivot = pivot; }
    void SetSizeDelta(Vector2 size) { m_sizeDelta = size; }
    // Includes a move of the Transform not yet folded in by the layout pass.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Anchors at the parent's corners and no offsets: the element covers its parent.
    void Stretch();
    // Anchors and pivot at one point, with the given offset and size.
    void Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size);

    // Results of the last layout pass.
    const UIRect& Rect() const { return m_rect; }    // local units around the pivot
    Vector2 Size() const { return m_rect.Size(); }
    bool IsLaidOut() const { return m_laidOut; }
    const Affine2D& LocalToScreen() const { return m_toScreen; }
    Vector2 LocalToScreen(Vector2 local) const { return m_toScreen.Apply(local); }
    // False when the element is scaled to nothing.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    UIRect ScreenRect() const { return BoundsOf(m_toScreen, m_rect); }   // pixels, origin top left, y down
    Vector2 ScreenPosition() const { return m_toScreen.Apply({0.f, 0.f}); }   // the pivot, pixels
    // Sets the anchored position so the pivot lands on a screen point (a marker over a world object: pass
    // the camera's screen point). False when the parent has not been laid out yet or is scaled to nothing.
    bool MoveToScreenPoint(Vector2 screen);
    // Bounds in canvas space (canvas units, origin bottom left of the screen, y up); null before a pass.
    UIRect CanvasRect() const;
    Canvas* GetCanvas() const;   // the root canvas of the last pass

    // Computes the rect inside a parent rect; also the pivot's place in the parent's local space.
    struct Placement {
        UIRect rect;
        Vector2 pivotInParent;
    };
    static Placement Compute(const UIRect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                             Vector2 anchoredPosition, Vector2 sizeDelta);

private:
    friend class UISystem;
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask;
    friend class Selectable;
    friend class VerticalLayoutGroup;

    // The pass's bookkeeping, so an unchanged element costs a few compares.
    Vector2 PendingMove() const;
    UIRect m_rect;
    Affine2D m_toScreen;
    Vector3 m_appliedLocal {0.f};    // the local position the last pass wrote
    bool m_laidOut = false;
    Ref<Canvas> m_canvas;
    // Components of this object the pass needs, set while they are enabled.
    Ref<Graphic> m_graphic;
    Ref<CanvasGroup> m_group;
    Ref<RectMask> m_mask;
    Ref<VerticalLayoutGroup> m_layout;
    Ref<Selectable> m_selectable;
};

}  // namespace engine
