#pragma once
// The UI service: every frame it lays out each root canvas (rects, layout groups, meshes that need a rebuild)
// and builds the DrawList2D the renderer draws over the world; it also turns the pointer into UI events.
//
// Phases: PollInput reads the engine's Input (add UISystem after Input), raycasts the elements drawn last frame
// top-down and delivers pointer events; when the pointer is over a UI element (or a press that began on one is
// still held) it marks Input's pointer as over UI, so world input ignores it. LateFrame runs the layout and
// builds the draw list (add TweenSystem before UISystem so tweened values show the same frame).
//
//   auto& ui = engine.AddSystem(std::make_unique<UISystem>());
//   ui.SetScreenSize({width, height});     // each frame from the window, or once in tests
//   Subscription overlay = ui.OnDrawList.Subscribe([&render](const DrawList2D& list) { render.DrawOverlay(list); });

#include "engine/app/EngineSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIGeometry.h"

#include <string>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
struct PointerEventData;

struct PointerState {
    Vector2 position {0.f, 0.f};   // screen pixels, origin top left
    bool pressed = false;          // went down this frame
    bool held = false;             // down now
    bool released = false;         // went up this frame
};

struct UIOptions {
    std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
    Vector2 screenSize {540.f, 960.f};   // pixels until SetScreenSize
    float dragThreshold = 10.f;          // pixels the pointer moves before a drag begins
};

class UISystem final : public EngineSystem {
public:
    explicit UISystem(UIOptions options = {});
    ~UISystem() override;

    static UISystem* Find();   // the current engine's, or null

    void SetScreenSize(Vector2 pixels);
    Vector2 ScreenSize() const { return m_screenSize; }

    void PollInput() override;
    void LateFrame() override;

    // One frame of pointer input (PollInput feeds it from Input; tests and tools may call it directly).
    void ProcessPointer(const PointerState& pointer);
    // Lays out every canvas and builds the draw list and the raycast list now.
    void Rebuild();

    const DrawList2D& GetDrawList() const { return m_drawList; }
    // Raised at the end of every LateFrame with the frame's list (it stays unchanged until the next LateFrame).
    Event<const DrawList2D&> OnDrawList;
    // True this frame when the pointer is over a raycast target, or a press that began on one is still held.
    bool IsPointerOverUI() const { return m_overUI; }
    // The topmost raycast target under a screen point, among the elements drawn by the last Rebuild.
    GameObject* Raycast(Vector2 screen) const;

    FontLibrary& Fonts() { return m_fonts; }
    UIAtlas& Atlas() { return m_atlas; }

    struct Stats {
        int elements = 0;        // rect transforms laid out
        int graphicsDrawn = 0;
        int meshesRebuilt = 0;
        int drawCommands = 0;
        int vertices = 0;
    };
    const Stats& LastStats() const { return m_stats; }

    // Called by components.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddFading(Selectable& selectable);

private:
    struct WalkState {
        float alpha = 1.f;
        bool interactable = true;
        bool blocks = true;
        ClipRect clip;
    };
    struct Hit {
        Ref<Graphic> graphic;
        Affine2D toLocal;
        UIRect rect;
        ClipRect clip;
    };

    void BuildAll();
    void LayOutRoot(Canvas& canvas);
    void LayOut(RectTransform& rect, const UIRect& parentRect, const Affine2D& parentToScreen, WalkState state);
    void Visit(RectTransform& rect, WalkState state);
    void Draw(Graphic& graphic, const RectTransform& rect, const WalkState& state);
    void UpdateHover(GameObject* hit, const PointerEventData& event);

    UIOptions m_options;
    Vector2 m_screenSize;
    FontLibrary m_fonts;
    UIAtlas m_atlas;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;   // scratch for one pass
    std::vector<Ref<Selectable>> m_fading;
    DrawList2D m_drawList;
    std::vector<Hit> m_hits;
    Stats m_stats;
    float m_currentScale = 1.f;

    // Pointer state between frames.
    Ref<GameObject> m_press;
    Ref<GameObject> m_drag;
    std::vector<Ref<GameObject>> m_hovered;   // the element under the pointer and its parents
    std::vector<GameObject*> m_chain;         // scratch
    Vector2 m_pressPosition {0.f, 0.f};
    Vector2 m_lastPosition {0.f, 0.f};
    bool m_clickEligible = false;
    bool m_dragging = false;
    bool m_pressOnUI = false;
    bool m_overUI = false;
};

}  // namespace engine
