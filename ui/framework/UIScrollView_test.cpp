/*
 * Checks a scroll view against geometry that can be worked out by hand. MakeView builds the view
 * from two JSON templates; the tests then move it by setting its content position, by calling its
 * drag handlers through Drag, or by a scripted pointer that passes through the input system.
 * Animated motion is judged after a fixed number of frames. Scrolling on by one element in a row
 * lowers the content's x by 300, which is where the expected positions come from.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestWorld.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/framework/UIScrollView.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector2;

// A 800 × 400 view in the middle of a 1920 × 1080 screen (the reference resolution, so pointer pixels are canvas
// units) with 200 × 200 elements 300 apart; the first element starts at the view's centre.
class UIScrollViewTest : public engine::UITestWorld {
protected:
    UIScrollViewTest() { RegisterUIFrameworkContent(Content()); }

    // The text in extra is pasted into the JSON straight after the m_maxHorizontalElements number,
    // so it must be empty or begin with a comma. Both templates are registered before the view is
    // instantiated, and the view's template refers to the other one by its name.
    UIScrollView& MakeView(int elements, int maxHorizontal = 0, const std::string& extra = "") {
        AddContent("element", R"({"object": {"name": "Element", "components": [
            {"type": "RectTransform", "m_sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "UIPropagateEvents"}]}]}})");
        AddContent("view", R"({"object": {"name": "View", "components": [
            {"type": "RectTransform", "m_sizeDelta": [800, 400]}, {"type": "Image", "m_raycastTarget": true},
            {"type": "UIScrollView", "m_elementPrefab": "element", "m_topLeftOffset": [400, -200],
             "m_maxHorizontalElements": )" + std::to_string(maxHorizontal) + extra + "}]}}");
        engine::Canvas& canvas = MakeCanvas({1920.f, 1080.f});
        UIScrollView& view = *engine::Instantiate(*Content().FindTemplate("view"), &canvas.GetTransform())
                                  .GetComponent<UIScrollView>();
        for (int i = 0; i < elements; ++i) view.AddElement();
        Layout();
        return view;
    }
    // One drag straight through the handlers: `frames` steps of `step` pixels, then the release.
    void Drag(UIScrollView& view, Vector2 step, int frames) {
        engine::PointerEventData event;
        event.position = event.pressPosition = {960.f, 540.f};
        view.OnPointerDown(event);
        view.OnBeginDrag(event);
        for (int i = 0; i < frames; ++i) {
            event.delta = step;
            event.position += step;
            view.OnDrag(event);
            // A frame between the steps spreads the drag over time instead of making it one jump.
            Frames(1);
        }
        view.OnEndDrag(event);
    }
};

struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique among the cases.
    const char* name;
    int maxHorizontal;
    int index;
    Vector2 position;
};
class UIScrollViewLayout : public UIScrollViewTest, public ::testing::WithParamInterface<LayoutCase> {};

// Columns are 300 apart and rows 225. With three per row, index 4 is column 1 of row 1: 400 + 300
// = 700 and -200 - 225 = -425. With -1, index 2 lies two rows up: -200 + 2 × 225 = 250.
TEST_P(UIScrollViewLayout, PlacesElementsByRowsAndColumns) {
    UIScrollView& view = MakeView(7, GetParam().maxHorizontal);
    const engine::RectTransform& rect = *engine::RectTransform::Of(*view.GetElement(GetParam().index));
    EXPECT_EQ(rect.AnchoredPosition(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(UIScrollView, UIScrollViewLayout, ::testing::Values(
    LayoutCase{"row_first", 0, 0, {400.f, -200.f}},
    LayoutCase{"row_last", 0, 6, {2200.f, -200.f}},
    LayoutCase{"column_goes_up_by_negated_rows", -1, 2, {400.f, 250.f}},
    LayoutCase{"grid_wraps", 3, 4, {700.f, -425.f}},
    LayoutCase{"grid_third_row", 3, 6, {400.f, -650.f}}),
    [](const auto& i) { return std::string(i.param.name); });

// The last centre is at 400 + 4 × 300 = 1600. The view is 800 wide, so the furthest scroll is 2000
// - 800 = 1200, which brings element 4 to 1600 - 1200 = 400, the middle of the view.
TEST_F(UIScrollViewTest, ContentGrowsToReachTheLastElementAndNeverScrollsPastIt) {
    UIScrollView& view = MakeView(5);
    EXPECT_EQ(view.ContentSize(), Vector2(2000.f, 400.f));   // 1600 + 400 of margin
    view.SetContentPosition({-5000.f, 0.f});
    EXPECT_EQ(view.ContentPosition().x, -1200.f);
    EXPECT_EQ(view.ElementIndexHorizontalCenter(), 4);
    view.SetContentPosition({300.f, 0.f});
    EXPECT_EQ(view.ContentPosition().x, 0.f);
}

// The index is -x / 300 rounded half to even: 450 gives 1.5 and 750 gives 2.5, both 2, while 150
// gives 0.5 and so 0. The values one unit off a half show that ordinary rounding holds elsewhere.
TEST_F(UIScrollViewTest, HalfWayBetweenTwoElementsCountsForTheEvenOne) {
    UIScrollView& view = MakeView(5);
    for (const auto& [x, index] : {std::pair{-450.f, 2}, {-750.f, 2}, {-449.f, 1}, {-151.f, 1}, {-150.f, 0}}) {
        view.SetContentPosition({x, 0.f});
        EXPECT_EQ(view.ElementIndexHorizontalCenter(), index) << "at " << x;
    }
}

TEST_F(UIScrollViewTest, SlowReleaseSnapsToTheNearestElement) {
    UIScrollView& view = MakeView(10);
    Drag(view, {-10.f, 0.f}, 20);   // 200 units in 20 frames: a flick of 200, below nothing
    Frames(1);
    EXPECT_FALSE(view.IsDragging());
    Frames(240);
    // The drag covered 200 of the 300 units to element 1, so the nearest rest position is -300 and
    // not 0.
    EXPECT_NEAR(view.ContentPosition().x, -300.f, 1.f);
    EXPECT_EQ(view.ElementIndexHorizontalCenter(), 1);
}

TEST_F(UIScrollViewTest, FastFlickCarriesOnThenSnaps) {
    UIScrollView& view = MakeView(30, 0, R"(, "m_endDragSpeed": 5)");
    Drag(view, {-60.f, 0.f}, 3);   // 180 units dragged, flicked at 180 × 5
    const float released = view.ContentPosition().x;
    EXPECT_LT(view.ScrollVelocity().x, -500.f);
    Frames(240);
    EXPECT_LT(view.ContentPosition().x, released - 600.f);
    const int index = view.ElementIndexHorizontalCenter();
    // At rest the content must sit on a multiple of 300, whichever element the flick ended on; the
    // index is read back because the test does not fix it.
    EXPECT_NEAR(view.ContentPosition().x, -300.f * static_cast<float>(index), 1.f);
    EXPECT_LT(std::abs(view.ScrollVelocity().x), 1.f);
}

// Three elements make the content 400 + 2 × 300 + 400 = 1400 wide, so scrolling ends at -600. The
// velocity must be exactly 0 there, or the view would go on pushing against the edge.
TEST_F(UIScrollViewTest, HittingTheEdgeStopsTheFlick) {
    UIScrollView& view = MakeView(3, 0, R"(, "m_endDragSpeed": 20)");
    Drag(view, {-60.f, 0.f}, 3);
    Frames(30);
    EXPECT_EQ(view.ContentPosition().x, -600.f);
    EXPECT_EQ(view.ScrollVelocity().x, 0.f);
}

TEST_F(UIScrollViewTest, SingleRowIgnoresVerticalFlicksAndDrags) {
    UIScrollView& view = MakeView(5);
    Drag(view, {0.f, -60.f}, 3);
    EXPECT_EQ(view.ScrollVelocity(), Vector2(0.f, 0.f));
    EXPECT_EQ(view.ContentPosition(), Vector2(0.f, 0.f));
}

// Four elements reach to 1300 + 400 = 1700. After the removal three would need only 1400, yet the
// width stays; removing all of them is what brings the content back to the view's own size.
TEST_F(UIScrollViewTest, RemovingTheFirstMovesTheOthersOneSlotBack) {
    UIScrollView& view = MakeView(4);
    engine::GameObject* second = view.GetElement(1);
    view.RemoveElement(0);
    ASSERT_EQ(view.NumElements(), 3);
    EXPECT_EQ(view.GetElement(0), second);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::RectTransform::Of(*view.GetElement(i))->AnchoredPosition().x, 400.f + 300.f * i);
    }
    EXPECT_EQ(view.ContentSize().x, 1700.f);   // the content does not shrink
    view.RemoveAllElements();
    EXPECT_EQ(view.ContentSize(), Vector2(800.f, 400.f));
}

TEST_F(UIScrollViewTest, ElementsGrowTowardTheCentre) {
    UIScrollView& view = MakeView(3);
    Frames(1);
    EXPECT_FLOAT_EQ(view.GetElement(0)->GetTransform().LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(view.GetElement(1)->GetTransform().LocalScale().x, 0.5f);   // 300 away: the smallest
    // Half way still counts as element 0, so index 1 at the end proves that the animated move
    // really took place.
    view.SetContentPosition({-150.f, 0.f});
    view.SetTargetPositionByIndex(1, 0, true);
    Frames(1);
    EXPECT_TRUE(view.IsAnimating());
    Frames(120);
    EXPECT_FALSE(view.IsAnimating());
    EXPECT_EQ(view.ElementIndexHorizontalCenter(), 1);
}

// The press lands on the label, a child of the element, and has to travel up to the view. The
// pointer moves 500 units left, more than one element's spacing, so the centre must change at
// least once.
TEST_F(UIScrollViewTest, DragOnAnElementsLabelReachesTheViewThroughThePointer) {
    UIScrollView& view = MakeView(6);
    int changes = 0;
    auto counted = view.OnElementAtHorizontalCenterChangedEvent.Subscribe([&] { ++changes; });
    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Drag(1, {960.f, 540.f}, {460.f, 540.f}, 10);
    GetInput().SetSource(std::move(script));
    Frames(120);
    EXPECT_LE(view.ContentPosition().x, -299.f);
    EXPECT_GE(view.ElementIndexHorizontalCenter(), 1);
    EXPECT_GE(changes, 1);
}

}  // namespace
}  // namespace game
