/*
 * Runs the UI's frame: PollInput turns the input state into pointer events, then LateFrame steps
 * fades, lays out the active canvases and publishes one draw list. Layout and drawing are a single
 * recursive walk, in which LayOut places an element and Visit applies its group, draws it and
 * descends, so parents come before their children. The walk also records hit areas in drawing
 * order, and Raycast searches them backwards. Pointer events therefore work on the areas left by
 * the last build.
 */
#include "engine/ui/UISystem.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

// Sections: set-up · layout and drawing · raycasts · pointer events.

namespace engine {
namespace {

uint32_t Pack(const Color& c) {
    // Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128. Red ends up in the
    // lowest byte and alpha in the highest.
    auto byte = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

ClipRect Intersect(const ClipRect& a, const UIRect& r) {
    // Without a common area the result has x1 below x0 or y1 below y0, which Overlaps and
    // InsideClip treat as empty.
    return {std::max(a.x0, r.x), std::max(a.y0, r.y), std::min(a.x1, r.XMax()), std::min(a.y1, r.YMax())};
}

bool Overlaps(const ClipRect& c, const UIRect& r) {
    // The last two tests reject an empty clip: one running from 50 to 40 would otherwise seem to
    // overlap a rectangle from 0 to 100.
    return r.x < c.x1 && r.XMax() > c.x0 && r.y < c.y1 && r.YMax() > c.y0 && c.x0 < c.x1 && c.y0 < c.y1;
}

// The far edges are left out, so two clips side by side never both claim a point on their common
// edge.
bool InsideClip(const ClipRect& c, Vector2 p) { return p.x >= c.x0 && p.x < c.x1 && p.y >= c.y0 && p.y < c.y1; }

// The element's own rotation and scale around its pivot, placed at the pivot's point in the parent.
Affine2D LocalAffine(const Transform& t, Vector2 pivotInParent) {
    const Quaternion& q = t.LocalRotation();
    const Vector3& s = t.LocalScale();
    // Most of the matrix work is needless for an element that is neither turned nor scaled.
    if (q == Quaternion(1.f, 0.f, 0.f, 0.f) && s.x == 1.f && s.y == 1.f) {
        return {1.f, 0.f, 0.f, 1.f, pivotInParent.x, pivotInParent.y};
    }
    // Rotations about x or y show as the flattened picture of the turned plane (a card flip squashes it).
    const glm::mat3 m = glm::mat3_cast(q);
    // Keeps the x and y parts of the turned axes and drops depth: 60 degrees about y makes m[0].x
    // 0.5, half the width.
    return {m[0].x * s.x, m[0].y * s.x, m[1].x * s.y, m[1].y * s.y, pivotInParent.x, pivotInParent.y};
}

GameObject* ParentObject(GameObject* o) {
    Transform* parent = o->GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

template <class I> bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

// The element itself or its nearest UI parent with a live component implementing I.
template <class I> GameObject* FindHandler(GameObject* start) {
    // The climb ends at the first object without a RectTransform, so handlers above the UI are not
    // found.
    for (GameObject* o = start; o && RectTransform::Of(*o); o = ParentObject(o)) {
        if (HasHandler<I>(*o)) return o;
    }
    return nullptr;
}

// Calls every live component of the object implementing I; handlers may add or remove components.
template <class I, class F> void Execute(GameObject* object, F&& call) {
    if (!object) return;
    const auto& components = object->Components();
    // The size and the element are read anew on each step, because a handler that adds a component
    // may move the vector's storage.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(c)) call(*handler);
    }
}

}  // namespace

// ------------------------------------------------------------------------------------------------ set-up

UISystem::UISystem(UIOptions options)
    : m_options(std::move(options)), m_screenSize(m_options.screenSize), m_fonts(m_options.fontFolder) {
    // Room for a busy screen's worth of quads from the start: a text growing longer or a window opening does not
    // make the frame's list take memory when it sets a new high.
    constexpr size_t kQuadRoom = 2048;
    // A quad takes 4 vertices and 6 indices, as in UIMesh::AddQuad.
    m_drawList.vertices.reserve(4 * kQuadRoom);
    m_drawList.indices.reserve(6 * kQuadRoom);
    m_drawList.commands.reserve(256);
}

UISystem::~UISystem() = default;

UISystem* UISystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<UISystem>() : nullptr;
}

// The floor of one pixel keeps a zero-sized window from reaching the canvas scale, by which
// LayOutRoot divides.
void UISystem::SetScreenSize(Vector2 pixels) { m_screenSize = glm::max(pixels, Vector2(1.f)); }

void UISystem::AddCanvas(Canvas& canvas) { m_canvases.emplace_back(canvas); }

void UISystem::RemoveCanvas(Canvas& canvas) {
    // Also sweeps out references whose canvas is already gone.
    std::erase_if(m_canvases, [&](const Ref<Canvas>& c) { return c.Get() == &canvas || !c; });
}

void UISystem::AddFading(Selectable& selectable) { m_fading.emplace_back(selectable); }

void UISystem::PollInput() {
    Input* input = Input::Find();
    if (!input) return;
    PointerState pointer;
    pointer.position = input->PointerPosition();
    pointer.pressed = input->PointerPressed();
    pointer.held = input->PointerHeld();
    pointer.released = input->PointerReleased();
    ProcessPointer(pointer);
    // ProcessPointer has just set m_overUI for this frame, so the mark has to come after it.
    if (m_overUI) input->MarkPointerOverUI();
}

void UISystem::LateFrame() {
    // Fades step before the rebuild, so what they change is drawn in the same frame. Unscaled time
    // keeps them going while game time is slowed or stopped.
    if (Engine* engine = Engine::CurrentOrNull(); engine && !m_fading.empty()) {
        const float delta = engine->GetTime().UnscaledDeltaTime();
        std::erase_if(m_fading, [&](const Ref<Selectable>& s) { return !s || !s->StepFade(delta); });
    }
    Rebuild();
    OnDrawList(m_drawList);
}

// ------------------------------------------------------------------------------------------------ layout and drawing

void UISystem::Rebuild() {
    // Read before building, so that growth or a restart of the atlas during the pass shows as a
    // difference. The second pass clears the lists first, so nothing is drawn twice.
    const uint32_t generation = m_atlas.Generation();
    BuildAll();
    // Text built late in the pass grew the atlas, so earlier graphics drew with stale texture coordinates.
    if (m_atlas.Generation() != generation) BuildAll();
}

void UISystem::BuildAll() {
    m_drawList.Clear();
    m_hits.clear();
    m_stats = {};
    m_sorted.clear();
    for (const Ref<Canvas>& ref : m_canvases) {
        if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled()) m_sorted.push_back(canvas);
    }
    // A stable insertion sort: there are a handful of canvases, and std::stable_sort allocates a buffer each frame.
    for (size_t i = 1; i < m_sorted.size(); ++i) {
        // The strict comparison leaves canvases of equal order as they were added; later ones draw
        // on top.
        for (size_t k = i; k > 0 && m_sorted[k]->m_sortOrder < m_sorted[k - 1]->m_sortOrder; --k) {
            std::swap(m_sorted[k], m_sorted[k - 1]);
        }
    }
    for (Canvas* canvas : m_sorted) LayOutRoot(*canvas);
    m_stats.drawCommands = static_cast<int>(m_drawList.commands.size());
    m_stats.vertices = static_cast<int>(m_drawList.vertices.size());
}

void UISystem::LayOutRoot(Canvas& canvas) {
    RectTransform& rect = canvas.GetRectTransform();
    const float scale = Canvas::ComputeScale(canvas.m_scaleMode, m_screenSize, canvas.m_referenceResolution,
                                             canvas.m_matchWidthOrHeight, canvas.m_scaleFactor);
    canvas.m_currentScale = scale;
    canvas.m_screenSize = m_screenSize;
    m_currentScale = scale;
    const Vector2 size = m_screenSize / scale;
    const Vector2 pivot = rect.m_pivot;
    // The origin is the pivot: a 540 x 960 screen at scale 0.5 gives a canvas of 1080 x 1920, and
    // a centred pivot puts its lower-left corner at (-540, -960).
    rect.m_rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The root's transform maps canvas units to screen pixels with y up, so the UI's world space is pixels.
    Transform& transform = rect.GetTransform();
    const Vector3 position(pivot.x * m_screenSize.x, pivot.y * m_screenSize.y, transform.LocalPosition().z);
    if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
    if (transform.LocalScale() != Vector3(scale, scale, 1.f)) transform.SetLocalScale(Vector3(scale, scale, 1.f));
    rect.m_appliedLocal = position;
    // The negative scale turns y up into y down. In the same example the top edge, y = 960, maps
    // to -0.5 * 960 + 480 = 0, the first screen row.
    rect.m_toScreen = {scale, 0.f, 0.f, -scale, position.x, m_screenSize.y - position.y};
    rect.m_laidOut = true;
    rect.m_canvas = &canvas;
    ++m_stats.elements;
    WalkState state;
    state.clip = {0.f, 0.f, m_screenSize.x, m_screenSize.y};
    // The result is not needed here, since the root's size is fixed by the screen. Children must
    // be arranged before Visit lays them out.
    if (VerticalLayoutGroup* layout = rect.m_layout.Get()) layout->Arrange(rect);
    Visit(rect, state);
}

void UISystem::LayOut(RectTransform& rect, const UIRect& parentRect, const Affine2D& parentToScreen, WalkState state) {
    // A move of the transform by other code since the last pass becomes part of the anchored position.
    const Vector2 moved = rect.PendingMove();
    // Taken over before the placement is computed; otherwise the layout would put the element back
    // where it was.
    if (moved != Vector2(0.f)) rect.m_anchoredPosition += moved;
    auto place = [&] {
        return RectTransform::Compute(parentRect, rect.m_anchorMin, rect.m_anchorMax, rect.m_pivot,
                                      rect.m_anchoredPosition, rect.m_sizeDelta);
    };
    RectTransform::Placement placement = place();
    rect.m_rect = placement.rect;
    // A true result calls for a second round: the element's own rectangle is computed again from
    // its fields, then the children are arranged within the new one.
    if (VerticalLayoutGroup* layout = rect.m_layout.Get(); layout && layout->Arrange(rect)) {
        placement = place();
        rect.m_rect = placement.rect;
        layout->Arrange(rect);
    }
    Transform& transform = rect.GetTransform();
    const Vector3 position(placement.pivotInParent.x, placement.pivotInParent.y, transform.LocalPosition().z);
    // Depth is kept from the transform, and a position that has not changed is not written again.
    if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
    rect.m_appliedLocal = position;
    // The parent's map stands on the left, so a point goes from local to parent space first and
    // then to the screen.
    rect.m_toScreen = parentToScreen * LocalAffine(transform, placement.pivotInParent);
    rect.m_laidOut = true;
    ++m_stats.elements;
    Visit(rect, state);
}

// The state is a copy, so changes by a group or mask reach this element's subtree but not its
// siblings.
void UISystem::Visit(RectTransform& rect, WalkState state) {
    if (CanvasGroup* group = rect.m_group.Get()) {
        // Alphas multiply down the tree: 0.5 inside 0.5 shows at 0.25, or at 0.5 when the inner
        // group ignores its parents.
        if (group->m_ignoreParentGroups) {
            state.alpha = group->m_alpha;
            state.interactable = group->m_interactable;
            state.blocks = group->m_blocksRaycasts;
        } else {
            state.alpha *= group->m_alpha;
            state.interactable = state.interactable && group->m_interactable;
            state.blocks = state.blocks && group->m_blocksRaycasts;
        }
    }
    if (Selectable* selectable = rect.m_selectable.Get()) selectable->SetGroupsAllowInteraction(state.interactable);
    if (Graphic* graphic = rect.m_graphic.Get()) Draw(*graphic, rect, state);
    // Comes after Draw, so a mask clips the children but not the graphic on its own element.
    if (rect.m_mask.Get()) state.clip = Intersect(state.clip, rect.ScreenRect());

    for (Transform* child : rect.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        // Skipping an inactive child skips its whole subtree, and so does a missing RectTransform
        // below.
        if (!object.ActiveSelf()) continue;
        if (RectTransform* childRect = RectTransform::Of(object)) {
            // Set before LayOut, whose Visit passes the canvas on to the next level.
            childRect->m_canvas = rect.m_canvas;
            LayOut(*childRect, rect.m_rect, rect.m_toScreen, state);
        }
    }
}

void UISystem::Draw(Graphic& graphic, const RectTransform& rect, const WalkState& state) {
    const Graphic::BuildContext context {*this, m_atlas, m_currentScale};
    // Runs before the clip test, so the mesh stays current while the graphic is out of view.
    if (graphic.Refresh(context, rect.m_rect.Size())) ++m_stats.meshesRebuilt;
    const UIRect bounds = BoundsOf(rect.m_toScreen, rect.m_rect);
    if (!Overlaps(state.clip, bounds)) return;   // off screen or masked away: neither drawn nor hit

    // Recorded before the alpha test below, so a fully transparent graphic still catches the
    // pointer.
    if (graphic.m_raycastTarget && state.blocks) {
        Hit hit;
        hit.graphic = &graphic;
        hit.rect = rect.m_rect;
        hit.clip = state.clip;
        // An element scaled to nothing has no inverse map and so cannot be hit.
        if (rect.m_toScreen.Inverse(hit.toLocal)) m_hits.push_back(hit);
    }

    Color main = graphic.m_color * graphic.m_tint;
    main.a *= state.alpha;
    const UIMesh& mesh = graphic.m_mesh;
    if (main.a <= 0.f || mesh.indices.empty()) return;
    Color secondary = graphic.SecondaryColor();
    // The outline also takes the main alpha, so it fades together with the graphic.
    secondary.a *= main.a;
    const uint32_t mainColor = Pack(main), secondaryColor = Pack(secondary);

    Affine2D toScreen = rect.m_toScreen;
    // Whole-pixel offsets keep glyph pixels on screen pixels: an offset of 100.4 becomes 100. A
    // turned element has no such grid, so it is left as it is.
    if (graphic.SnapsToPixels() && toScreen.AxisAligned()) {
        toScreen.tx = std::round(toScreen.tx);
        toScreen.ty = std::round(toScreen.ty);
    }
    const Image2D* texture = graphic.Texture(context);
    auto& commands = m_drawList.commands;
    // Joins the last command when texture and clip match. Earlier commands are not considered,
    // since joining them would change what lies on top.
    if (commands.empty() || commands.back().texture != texture || !SameClip(commands.back().clip, state.clip)) {
        DrawCommand2D command;
        command.texture = texture;
        command.clip = state.clip;
        command.firstIndex = static_cast<uint32_t>(m_drawList.indices.size());
        commands.push_back(command);
    }
    // Mesh indices count from zero, so they are shifted by the vertices already in the list: with
    // 8 there, index 2 becomes 10.
    const auto base = static_cast<uint32_t>(m_drawList.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const UIVertex& v = mesh.vertices[i];
        const Vector2 p = toScreen.Apply(v.position);
        m_drawList.vertices.push_back({p.x, p.y, v.uv.x, v.uv.y, i < mesh.secondaryCount ? secondaryColor : mainColor});
    }
    for (uint32_t index : mesh.indices) m_drawList.indices.push_back(base + index);
    commands.back().indexCount += static_cast<uint32_t>(mesh.indices.size());
    ++m_stats.graphicsDrawn;
}

// ------------------------------------------------------------------------------------------------ raycasts

GameObject* UISystem::Raycast(Vector2 screen) const {
    // What was drawn last lies on top, so the search runs backwards.
    for (auto it = m_hits.rbegin(); it != m_hits.rend(); ++it) {
        Graphic* graphic = it->graphic.Get();
        // The graphic may have been destroyed or disabled since the list was built.
        if (!graphic || !graphic->IsActiveAndEnabled() || !InsideClip(it->clip, screen)) continue;
        // Testing in local space is exact for turned elements, where screen bounds would be too
        // large.
        if (it->rect.Contains(it->toLocal.Apply(screen))) return &graphic->GetGameObject();
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------------ pointer events

void UISystem::ProcessPointer(const PointerState& pointer) {
    GameObject* hit = Raycast(pointer.position);
    PointerEventData event;
    event.position = pointer.position;
    event.delta = pointer.position - m_lastPosition;
    event.hit = hit;
    event.pressPosition = m_pressPosition;
    // Hover goes first, so an element entered and pressed in one frame gets its enter before its
    // down.
    UpdateHover(hit, event);

    if (pointer.pressed) {
        m_pressPosition = event.pressPosition = pointer.position;
        GameObject* down = FindHandler<IPointerDownHandler>(hit);
        GameObject* click = FindHandler<IPointerClickHandler>(hit);
        // An object that takes clicks but not presses is still remembered, or its click could not
        // be matched on release.
        m_press = down ? down : click;
        m_drag = FindHandler<IDragHandler>(hit);
        m_clickEligible = true;
        m_dragging = false;
        m_pressOnUI = hit != nullptr;
        event.pressed = m_press.Get();
        event.dragged = m_drag.Get();
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
    }
    // Read again through the references, as a down handler may have destroyed either object.
    event.pressed = m_press.Get();
    event.dragged = m_drag.Get();

    if (pointer.held && !pointer.pressed && event.dragged) {
        // The distance is measured from the press point, so slow movement over many frames adds up
        // to a drag.
        if (!m_dragging && glm::length(pointer.position - m_pressPosition) >= m_options.dragThreshold) {
            m_dragging = event.dragging = true;
            Execute<IBeginDragHandler>(event.dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(event); });
            // Dragging something other than what was pressed (a list under its button) cancels the press.
            if (GameObject* pressed = m_press.Get(); pressed && pressed != event.dragged) {
                Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
                // With the press forgotten, the release sends this object neither a second up nor
                // a click.
                m_press = nullptr;
                m_clickEligible = false;
                event.pressed = nullptr;
            }
        }
        event.dragging = m_dragging;
        // A drag held still sends no events.
        if (m_dragging && event.delta != Vector2(0.f)) {
            Execute<IDragHandler>(m_drag.Get(), [&](IDragHandler& h) { h.OnDrag(event); });
        }
    }

    // A press that began on the UI keeps the pointer there until release, even after sliding off.
    // This is worked out before the reset below, so the frame of the release counts too.
    m_overUI = hit != nullptr || m_pressOnUI;
    if (pointer.released) {
        event.dragging = m_dragging;
        GameObject* pressed = m_press.Get();
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        // The click needs the same object under press and release. Both ends climb to the handler,
        // so pressing a button's label and releasing on its background still clicks it.
        if (pressed && m_clickEligible && pressed == FindHandler<IPointerClickHandler>(hit)) {
            Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
        }
        if (m_dragging) Execute<IEndDragHandler>(m_drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(event); });
        m_press = nullptr;
        m_drag = nullptr;
        m_dragging = false;
        m_clickEligible = false;
        m_pressOnUI = false;
    }
    m_lastPosition = pointer.position;
}

void UISystem::UpdateHover(GameObject* hit, const PointerEventData& event) {
    // Holds the hit object and its UI parents, innermost first. A parent stays hovered while the
    // pointer is over its child.
    m_chain.clear();
    for (GameObject* o = hit; o && RectTransform::Of(*o); o = ParentObject(o)) m_chain.push_back(o);
    auto inChain = [&](GameObject* o) { return std::find(m_chain.begin(), m_chain.end(), o) != m_chain.end(); };
    // Exits go out before enters and run from the inside outwards; the enters below walk the chain
    // backwards, from the outermost parent in.
    for (const Ref<GameObject>& old : m_hovered) {
        GameObject* o = old.Get();
        if (o && !inChain(o)) Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
    }
    for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it) {
        const bool wasHovered = std::any_of(m_hovered.begin(), m_hovered.end(),
                                            [&](const Ref<GameObject>& r) { return r.Get() == *it; });
        if (!wasHovered) Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(event); });
    }
    // Replaced after the events are sent, because both loops above compare against the previous
    // chain.
    m_hovered.clear();
    for (GameObject* o : m_chain) m_hovered.emplace_back(o);
}

}  // namespace engine
