/*
 * Builds small UI scenes in code and checks two products of a layout pass: which element a raycast
 * finds at a point, and what the draw list holds. The raycast tests share one crowded scene, where
 * each point in a table singles out one rule, such as clipping, rotation or canvas order. The draw
 * list tests make their own scenes and read commands, vertices and rebuild counts. A Layout or a
 * frame has to run between building and checking, since both products come from the last rebuild.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// A scene with overlapping elements on two canvases; points are canvas units from the screen's centre (the
// canvas is 1080 x 1920 at scale 1).
class RaycastScene : public UITestWorld {
protected:
    void SetUp() override {
        // Creation order and sort order disagree on purpose: were canvases taken in creation
        // order, Main would cover the popup, and the point (250, -250) would hit Panel.
        Canvas& popups = MakeCanvas({1080.f, 1920.f}, 0.f, 1, "Popups");   // made first, sorted on top
        ImageOn(Element("Popup", popups, {250.f, -250.f}, {200.f, 200.f}));

        Canvas& canvas = MakeCanvas({1080.f, 1920.f}, 0.f, 0, "Main");
        RectTransform& back = Element("Back", canvas, {0.f, 0.f}, {0.f, 0.f});
        // Back fills the canvas, so a point that slips past every other element still reports a
        // name; only a point off the screen gives an empty one.
        back.Stretch();
        ImageOn(back);
        RectTransform& panel = Element("Panel", canvas, {0.f, 0.f}, {600.f, 600.f});
        ImageOn(panel);
        RectTransform& button = Element("Button", panel, {0.f, 0.f}, {200.f, 100.f});
        ImageOn(button);
        RectTransform& label = Element("Label", button, {0.f, 0.f}, {200.f, 100.f});
        // The label covers exactly the same area as its button, so if it took raycasts it would
        // hide Button from the pointer everywhere.
        TextOn(label, "OK").m_raycastTarget = false;
        ImageOn(Element("Overlay", panel, {200.f, 200.f}, {100.f, 100.f})).m_raycastTarget = false;
        // Spans x from -400 to -200 while Panel starts at -300, so the tested x of -250 lies
        // inside both and only sibling order decides.
        ImageOn(Element("Later", canvas, {-300.f, 0.f}, {200.f, 200.f}));

        RectTransform& group = Element("Group", canvas, {0.f, -250.f}, {100.f, 100.f});
        // The flag sits on the parent, while the image is on the child Ghost: the test needs the
        // setting to carry down to descendants.
        group.GetGameObject().AddComponent<CanvasGroup>().m_blocksRaycasts = false;
        ImageOn(Element("Ghost", group, {0.f, 0.f}, {100.f, 100.f}));

        RectTransform& mask = Element("Mask", canvas, {0.f, 600.f}, {300.f, 100.f});
        mask.GetGameObject().AddComponent<RectMask>();
        // Wide reaches x = 450 but the mask ends at x = 150, so the point at x = 400 is inside the
        // element's own rect and outside its clip.
        ImageOn(Element("Wide", mask, {0.f, 0.f}, {900.f, 100.f}));

        RectTransform& hidden = Element("Hidden", canvas, {300.f, -600.f}, {100.f, 100.f});
        ImageOn(hidden);
        hidden.GetGameObject().SetActive(false);
        ImageOn(Element("Switched off", canvas, {-300.f, -600.f}, {100.f, 100.f})).SetEnabled(false);

        // Fully transparent, yet expected to take the pointer: alpha does not decide whether an
        // image is a target.
        ImageOn(Element("Blocker", canvas, {-400.f, 400.f}, {100.f, 100.f}), Color::Clear());

        RectTransform& spinner = Element("Spinner", canvas, {300.f, 800.f}, {200.f, 200.f});
        ImageOn(spinner);
        // Turned by 45 degrees, the square of half side 100 reaches about 141 along the axes. The
        // point (390, 890) is offset (90, 90) from the centre, inside the bounding box, but lies
        // about 127 along the square's own axis and so misses it.
        spinner.GetTransform().SetLocalRotation(Euler(0.f, 0.f, 45.f));
        Layout();
    }
    // Flips y, because canvas units grow upwards and screen pixels grow downwards: (-530, 950)
    // becomes (10, 10), near the top left corner.
    static Vector2 Screen(Vector2 canvasPoint) { return {540.f + canvasPoint.x, 960.f - canvasPoint.y}; }
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. An empty hit means that nothing is under the point.
struct RaycastCase {
    const char* name;
    Vector2 point;   // canvas units from the centre
    const char* hit;
};

// Each table row gets a fresh fixture, so SetUp builds the whole scene again for every case.
class Raycast : public RaycastScene, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(Raycast, TopmostTargetTakesThePointer) {
    EXPECT_EQ(HitName(Screen(GetParam().point)), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(UI, Raycast, ::testing::Values(
    RaycastCase{"child_over_parent_label_passes_through", {0.f, 0.f}, "Button"},
    RaycastCase{"parent_around_child", {-100.f, 150.f}, "Panel"},
    RaycastCase{"non_target_overlay_passes_through", {200.f, 200.f}, "Panel"},
    RaycastCase{"later_sibling_over_earlier", {-250.f, 0.f}, "Later"},
    RaycastCase{"group_not_blocking_passes_through", {0.f, -250.f}, "Panel"},
    RaycastCase{"inside_mask", {0.f, 600.f}, "Wide"},
    RaycastCase{"clipped_by_mask", {400.f, 600.f}, "Back"},
    RaycastCase{"inactive_object", {300.f, -600.f}, "Back"},
    RaycastCase{"disabled_image", {-300.f, -600.f}, "Back"},
    RaycastCase{"higher_sort_order_canvas_on_top", {250.f, -250.f}, "Popup"},
    RaycastCase{"rotated_inside", {360.f, 800.f}, "Spinner"},
    RaycastCase{"rotated_bounds_corner_outside", {390.f, 890.f}, "Back"},
    RaycastCase{"invisible_image_still_blocks", {-400.f, 400.f}, "Blocker"},
    RaycastCase{"background_far_corner", {-530.f, 950.f}, "Back"},
    RaycastCase{"off_screen", {-600.f, 0.f}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// No Layout follows the SetActive call, so Raycast has to skip a stale entry in a list built while
// the button was still active. Destroying Panel is checked after one frame.
TEST_F(RaycastScene, DestroyedAndDeactivatedTargetsStopTakingThePointerAtOnce) {
    GameObject* button = GetWorld().FindByName("Button");
    ASSERT_NE(button, nullptr);
    button->SetActive(false);
    EXPECT_EQ(HitName(Screen({0.f, 0.f})), "Panel");
    GetWorld().Destroy(*GetWorld().FindByName("Panel"));
    Frames(1);
    EXPECT_EQ(HitName(Screen({0.f, 0.f})), "Back");
}

class DrawListTest : public UITestWorld {};

// The elements are drawn in the order they are created: A, B, C, Banner, D, E. A new command is
// expected only where the texture or the clip changes, which gives four commands for six elements.
TEST_F(DrawListTest, SiblingOrderTexturesClipsAndGroupAlpha) {
    // The sprite has to be registered before the Find call below can return it.
    AddContent("banner", R"({"data": "Sprite", "values": {"size": [300, 20], "shapes": [{"rect": [0, 0, 300, 20]}]}})");
    Canvas& canvas = MakeCanvas({1080.f, 1920.f});
    ImageOn(Element("A", canvas, {0.f, 0.f}, {100.f, 100.f}), Color::Red());
    TextOn(Element("B", canvas, {0.f, 200.f}, {300.f, 60.f}), "Hi");
    ImageOn(Element("C", canvas, {0.f, -200.f}, {100.f, 100.f}))
        .SetSprite(AssetRef<Sprite>("ui/circle", Content().Find<Sprite>("ui/circle")));
    Image& banner = ImageOn(Element("Banner", canvas, {0.f, -400.f}, {300.f, 20.f}));
    banner.SetSprite(AssetRef<Sprite>("banner", Content().Find<Sprite>("banner")));
    RectTransform& faded = Element("D", canvas, {300.f, 0.f}, {100.f, 100.f});
    // The group's 0.5 times the image's 0.5 gives 0.25, and 0.25 of 255 is 63.75, which rounds to
    // the 64 expected below.
    faded.GetGameObject().AddComponent<CanvasGroup>().m_alpha = 0.5f;
    ImageOn(faded, Color(1.f, 1.f, 1.f, 0.5f));
    RectTransform& mask = Element("Mask", canvas, {-300.f, 0.f}, {50.f, 50.f});
    mask.GetGameObject().AddComponent<RectMask>();
    ImageOn(Element("E", mask, {0.f, 0.f}, {100.f, 100.f}));
    Layout();

    const DrawList2D& list = UI().GetDrawList();
    // A plain image, a text and a small sprite share the atlas; the banner is too wide for it and keeps its own
    // texture; D goes back to the atlas; E is clipped by the mask.
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].texture, &UI().Atlas().Texture());
    EXPECT_EQ(list.commands[0].firstIndex, 0u);
    EXPECT_EQ(list.commands[0].indexCount, 6u * 4u);   // a quad each for A and C, two glyphs
    EXPECT_EQ(list.commands[1].texture, &banner.m_sprite->Texture());
    EXPECT_EQ(list.commands[2].texture, &UI().Atlas().Texture());
    // The mask is 50 units wide around x = -300, so its clip runs from 215 to 265 in screen x, and
    // from 935 to 985 in y.
    EXPECT_EQ(list.commands[3].clip.x0, 540.f - 300.f - 25.f);
    EXPECT_EQ(list.commands[3].clip.y1, 960.f + 25.f);
    // The last command must end exactly at the end of the index buffer, so no indices are left
    // undrawn.
    EXPECT_EQ(list.commands[3].firstIndex + list.commands[3].indexCount, list.indices.size());

    // A's first vertex is its top-left corner, in red; D's alpha is the image's times the group's.
    EXPECT_EQ(list.vertices[0].x, 490.f);
    EXPECT_EQ(list.vertices[0].y, 910.f);
    // Colours are packed with alpha in the top byte and red in the lowest.
    EXPECT_EQ(list.vertices[0].color, 0xff0000ffu);
    // A command's firstIndex points into the indices, so the vertex has to be looked up through
    // them.
    const Vertex2D& d = list.vertices[list.indices[list.commands[2].firstIndex]];
    EXPECT_EQ(d.color >> 24, 64u);
}

TEST_F(DrawListTest, EveryFrameHandsTheListOn) {
    ImageOn(Element("A", MakeCanvas(), {0.f, 0.f}, {100.f, 100.f}));
    std::vector<size_t> sizes;
    Subscription s = UI().OnDrawList.Subscribe([&](const DrawList2D& list) { sizes.push_back(list.vertices.size()); });
    Frames(2);
    // One image is four vertices; a second value of 8 would mean that the list was not cleared
    // between frames.
    EXPECT_THAT(sizes, ::testing::ElementsAre(4u, 4u));
}

TEST_F(DrawListTest, UnchangedFramesRebuildNoMeshes) {
    Canvas& canvas = MakeCanvas();
    Text& text = TextOn(Element("T", canvas, {0.f, 0.f}, {400.f, 100.f}), "Score 10");
    ImageOn(Element("I", canvas, {0.f, 300.f}, {100.f, 100.f}));
    Layout();
    // The count covers one pass, not a running total: two new meshes here, then none when nothing
    // has changed.
    EXPECT_EQ(UI().LastStats().meshesRebuilt, 2);
    Layout();
    EXPECT_EQ(UI().LastStats().meshesRebuilt, 0);
    text.GetRectTransform().m_anchoredPosition.x = 50.f;   // a move maps the same mesh
    Layout();
    EXPECT_EQ(UI().LastStats().meshesRebuilt, 0);
    text.SetText("Score 11");
    // Two changes to one element before a single pass cost one rebuild, and the untouched image
    // costs none.
    text.SetColor(Color::Green());
    Layout();
    EXPECT_EQ(UI().LastStats().meshesRebuilt, 1);
}

}  // namespace
}  // namespace engine
