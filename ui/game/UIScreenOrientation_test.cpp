/*
 * Checks that turning the screen swaps the canvas' fit and an element's place in both directions,
 * and that an element created afterwards is placed at once. The fixture builds a canvas template
 * that holds the element's template as a child; the test then changes the screen size and runs a
 * frame for the turn to be noticed.
 */
#include "engine/ui/UITestWorld.h"
#include "ui/game/UIGameComponents.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A canvas made for a portrait phone with one element that has a landscape place.
class ScreenOrientationTest : public engine::UITestWorld {
protected:
    ScreenOrientationTest() {
        RegisterUIGameContent(Content());
        // The two places differ in both anchors and position, so a field left unmoved fails the
        // check.
        AddTemplate("stick", R"({"object": {"name": "Stick", "components": [
            {"type": "RectTransform", "m_anchorMin": [0.5, 0.2], "m_anchorMax": [0.5, 0.2], "m_anchoredPosition": [0, 10]},
            {"type": "UILandscapePlacement", "m_anchorMin": [0, 0], "m_anchorMax": [0, 0], "m_anchoredPosition": [300, 300]}]}})");
        m_ui = AddTemplate("ui", R"({"object": {"name": "UI", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "m_matchWidthOrHeight": 0.5}, {"type": "UIScreenOrientation"}],
            "children": [{"template": "stick", "name": "Stick"}]}})");
    }
    engine::GameObject& Build() { return engine::Instantiate(*m_ui); }
    static void ExpectPlaced(const engine::GameObject& stick, bool landscape) {
        const auto& rect = *stick.GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect.m_anchorMin, landscape ? engine::Vector2(0.f, 0.f) : engine::Vector2(0.5f, 0.2f));
        // Both places have equal minimum and maximum anchors, so comparing with the minimum
        // checked above is enough.
        EXPECT_EQ(rect.m_anchorMax, rect.m_anchorMin);
        EXPECT_EQ(rect.m_anchoredPosition, landscape ? engine::Vector2(300.f, 300.f) : engine::Vector2(0.f, 10.f));
    }

    std::shared_ptr<const engine::Template> m_ui;
};

TEST_F(ScreenOrientationTest, AWindowTurnedEitherWaySwapsTheCanvasFitAndThePlacedElements) {
    // Set before the canvas is built, so that its Awake already meets a landscape screen; no frame
    // runs before the first checks.
    UI().SetScreenSize({1280.f, 720.f});
    engine::GameObject& ui = Build();
    const engine::Canvas& canvas = *ui.GetComponent<engine::Canvas>();
    engine::GameObject& stick = ui.GetTransform().Find("Stick")->GetGameObject();
    EXPECT_FLOAT_EQ(canvas.m_matchWidthOrHeight, 1.f) << "a landscape screen fits the height from the start";
    ExpectPlaced(stick, true);

    UI().SetScreenSize({540.f, 960.f});
    // The turn is noticed in Update, so one frame has to pass.
    Frames(1);
    EXPECT_FLOAT_EQ(canvas.m_matchWidthOrHeight, 0.5f) << "portrait keeps the canvas' own fit";
    ExpectPlaced(stick, false);

    UI().SetScreenSize({1920.f, 1080.f});
    Frames(1);
    ExpectPlaced(stick, true);
    // An element created later, while the screen lies on its side, takes its landscape place before any layout.
    engine::GameObject& late = engine::Instantiate(*Content().FindTemplate("stick"), &ui.GetTransform());
    // No frame runs between creation and this check, and the screen has not turned, so the element
    // must have placed itself.
    ExpectPlaced(late, true);
}

}  // namespace
}  // namespace game
