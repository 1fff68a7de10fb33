/*
 * Checks layout results against hand-worked numbers: anchors at two screen sizes, the canvas scale
 * formula, parent scale and rotation, Transform moves and point conversions. The tests with a
 * canvas build elements, set their fields and call Layout before reading, since the screen getters
 * return the last pass's results. The scale cases call Canvas::ComputeScale directly and need no
 * canvas.
 */
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

void ExpectRect(const UIRect& actual, const UIRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// One element laid out on a 1080 x 1920 reference canvas that fits the width, seen on a portrait screen at half
// the reference size and on a square screen (which shows more canvas height than the reference).
struct AnchorCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold just letters,
    // digits and underscores.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UIRect onHalf;     // screen rect at 540 x 960 (scale 0.5)
    UIRect onSquare;   // screen rect at 1080 x 1080 (scale 1, canvas 1080 x 1080 units)
};

class Anchoring : public UITestWorld, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchoring, ScreenRectFollowsAnchorsAtBothScreenSizes) {
    const AnchorCase& c = GetParam();
    Canvas& canvas = MakeCanvas({540.f, 960.f});
    RectTransform& rect = Element("E", canvas, {0.f, 0.f}, {0.f, 0.f});
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.m_pivot = c.pivot;
    rect.m_anchoredPosition = c.position;
    rect.m_sizeDelta = c.sizeDelta;
    Layout();
    ExpectRect(rect.ScreenRect(), c.onHalf);
    // The element's own fields stay as they were, so the second check fails if a pass misses a
    // change of screen size alone.
    UI().SetScreenSize({1080.f, 1080.f});
    Layout();
    ExpectRect(rect.ScreenRect(), c.onSquare);
}

// The right column on the half-size screen: its anchors span half of 1920, so it is 960 units high
// with its pivot at 960 + 20 = 980. Its top is 980 + 480 = 1460 units up, or 460 down from the
// canvas top, which at scale 0.5 is y 230. Its left is (1080 - 10 - 300) * 0.5 = 385.
INSTANTIATE_TEST_SUITE_P(UI, Anchoring, ::testing::Values(
    AnchorCase{"centred_fixed_size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 100.f},
               {220.f, 455.f, 100.f, 50.f}, {440.f, 490.f, 200.f, 100.f}},
    AnchorCase{"stretched_with_margins", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-40.f, -40.f},
               {10.f, 10.f, 520.f, 940.f}, {20.f, 20.f, 1040.f, 1040.f}},
    AnchorCase{"top_left_corner", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {30.f, -40.f}, {200.f, 80.f},
               {15.f, 20.f, 100.f, 40.f}, {30.f, 40.f, 200.f, 80.f}},
    AnchorCase{"bottom_bar_stretched_across", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 50.f}, {0.f, 120.f},
               {0.f, 875.f, 540.f, 60.f}, {0.f, 910.f, 1080.f, 120.f}},
    AnchorCase{"right_column_pivot_offsets", {1.f, 0.25f}, {1.f, 0.75f}, {1.f, 0.5f}, {-10.f, 20.f}, {300.f, 0.f},
               {385.f, 230.f, 150.f, 480.f}, {770.f, 250.f, 300.f, 540.f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    Vector2 screen;
    float match;
    float scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, BlendsWidthAndHeightOnALogScale) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ComputeScale(CanvasScaleMode::ScaleWithScreenSize, c.screen, {1080.f, 1920.f}, c.match, 1.f),
                c.scale, 1e-4f);
}

// The square screen has ratios 1 by width and 0.5625 by height. Halfway on a log scale is their
// geometric mean, sqrt(0.5625) = 0.75, where a plain average would give 0.78125. A zero screen has
// no finite logarithm and is expected to give 1.
INSTANTIATE_TEST_SUITE_P(UI, CanvasScale, ::testing::Values(
    ScaleCase{"reference_size", {1080.f, 1920.f}, 0.f, 1.f},
    ScaleCase{"half_size_either_way", {540.f, 960.f}, 0.7f, 0.5f},
    ScaleCase{"square_by_width", {1080.f, 1080.f}, 0.f, 1.f},
    ScaleCase{"square_by_height", {1080.f, 1080.f}, 1.f, 0.5625f},
    ScaleCase{"square_halfway", {1080.f, 1080.f}, 0.5f, 0.75f},
    ScaleCase{"zero_screen_keeps_one", {0.f, 0.f}, 0.f, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public UITestWorld {};

TEST_F(RectTransformTest, ChildrenFollowParentRectAndTransformScale) {
    Canvas& canvas = MakeCanvas({1080.f, 1920.f});
    RectTransform& panel = Element("Panel", canvas, {0.f, 0.f}, {400.f, 200.f});
    RectTransform& child = Element("Child", panel, {0.f, 0.f}, {0.f, 0.f});
    child.Stretch();
    panel.GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    Layout();
    // The centred 400 x 200 panel doubles about its pivot to 800 x 400, so its left is 540 - 400 =
    // 140 and its top 960 - 200 = 760; the stretched child covers it.
    ExpectRect(child.ScreenRect(), {140.f, 760.f, 800.f, 400.f});
    EXPECT_EQ(child.GetCanvas(), &canvas);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas({540.f, 960.f});
    RectTransform& rect = Element("E", canvas, {10.f, 20.f}, {100.f, 100.f});
    Layout();
    // The UI's world space is screen pixels with y up, so a world move of 50 pixels is 100 canvas units here.
    Transform& t = rect.GetTransform();
    t.SetPosition(t.Position() + Vector3(50.f, -25.f, 0.f));
    // The getter must count the move before a pass runs: 10 + 100 = 110 and 20 - 50 = -30. The
    // field itself is checked after the pass folds the move in.
    EXPECT_NEAR(rect.AnchoredPosition().x, 110.f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -30.f, 1e-3f);
    Layout();
    EXPECT_NEAR(rect.m_anchoredPosition.x, 110.f, 1e-3f);
    EXPECT_NEAR(rect.ScreenPosition().x, 270.f + 55.f, 1e-3f);
    EXPECT_NEAR(rect.ScreenPosition().y, 480.f + 15.f, 1e-3f);
    // Setting the anchored position wins over a pending transform move.
    t.SetLocalPosition(t.LocalPosition() + Vector3(500.f, 0.f, 0.f));
    rect.SetAnchoredPosition({0.f, 0.f});
    Layout();
    EXPECT_NEAR(rect.ScreenPosition().x, 270.f, 1e-3f);
}

TEST_F(RectTransformTest, ScreenAndCanvasConversionsAgree) {
    Canvas& canvas = MakeCanvas({540.f, 960.f});
    RectTransform& parent = Element("Parent", canvas, {100.f, -200.f}, {600.f, 400.f});
    RectTransform& marker = Element("Marker", parent, {0.f, 0.f}, {20.f, 20.f}, {0.f, 0.f});
    // The quarter turn makes the parent's axes differ from the screen's, so a conversion that
    // ignored rotation would miss the point.
    parent.GetTransform().SetLocalRotation(Euler(0.f, 0.f, 90.f));
    Layout();
    ASSERT_TRUE(marker.MoveToScreenPoint({123.f, 456.f}));
    Layout();
    EXPECT_NEAR(marker.ScreenPosition().x, 123.f, 1e-3f);
    EXPECT_NEAR(marker.ScreenPosition().y, 456.f, 1e-3f);
    const Vector2 c = canvas.ScreenToCanvas({123.f, 456.f});
    // At scale 0.5, x is 123 / 0.5 = 246; y is flipped first, (960 - 456) / 0.5 = 1008.
    EXPECT_NEAR(c.x, 246.f, 1e-3f);
    EXPECT_NEAR(c.y, 1008.f, 1e-3f);
    const Vector2 back = canvas.CanvasToScreen(c);
    EXPECT_NEAR(back.x, 123.f, 1e-3f);
    EXPECT_NEAR(back.y, 456.f, 1e-3f);
    Vector2 local;
    ASSERT_TRUE(parent.ScreenToLocal(parent.LocalToScreen({30.f, -70.f}), local));
    EXPECT_NEAR(local.x, 30.f, 1e-3f);
    EXPECT_NEAR(local.y, -70.f, 1e-3f);
}

}  // namespace
}  // namespace engine
