/*
 * Checks where a VerticalLayoutGroup puts its children and how tall it makes itself, by comparing
 * rects after a layout pass with sums worked out by hand. The fixture builds one padded list, and
 * the tests add children, change the group's switches and call Layout() before reading a rect.
 */
#include "engine/ui/UITestWorld.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

class LayoutGroupTest : public UITestWorld {
protected:
    // A 400 x 600 group at the centre of a 1080 x 1920 canvas: its top-left corner is screen (340, 660).
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        m_rect = &Element("List", canvas, {0.f, 0.f}, {400.f, 600.f});
        m_group = &m_rect->GetGameObject().AddComponent<VerticalLayoutGroup>();
        m_group->m_padding = {10.f, 20.f, 30.f, 40.f};
        m_group->m_spacing = 5.f;
    }
    RectTransform& Child(const std::string& name, Vector2 size) {
        // The position given here is arbitrary: the group owns its children's positions, so no
        // expected rect contains it.
        RectTransform& child = Element(name, *m_rect, {123.f, 456.f}, size);
        ImageOn(child);
        return child;
    }
    RectTransform* m_rect = nullptr;
    VerticalLayoutGroup* m_group = nullptr;
};

TEST_F(LayoutGroupTest, StacksActiveChildrenWithPaddingAndSpacing) {
    RectTransform& a = Child("A", {50.f, 100.f});
    RectTransform& hidden = Child("Hidden", {50.f, 500.f});
    RectTransform& b = Child("B", {50.f, 50.f});
    b.m_pivot = {0.f, 0.f};   // a pivot changes nothing about where the child goes
    hidden.GetGameObject().SetActive(false);
    Layout();
    // Left is 340 + 10, top is 660 + 30, and the width is 400 - 10 - 20 = 370 in place of the
    // child's own 50.
    EXPECT_EQ(a.ScreenRect(), (UIRect{350.f, 690.f, 370.f, 100.f}));
    EXPECT_EQ(b.ScreenRect(), (UIRect{350.f, 795.f, 370.f, 50.f}));
    hidden.GetGameObject().SetActive(true);
    Layout();
    // Once active, the middle child takes the slot at 690 + 100 + 5 = 795 and pushes the last one
    // to 795 + 500 + 5 = 1300.
    EXPECT_EQ(hidden.ScreenRect().y, 795.f);
    EXPECT_EQ(b.ScreenRect().y, 1300.f);
}

TEST_F(LayoutGroupTest, AlignsChildrenItDoesNotSize) {
    m_group->m_controlChildWidth = false;
    m_group->m_childAlignment = TextAnchor::LowerRight;
    RectTransform& a = Child("A", {100.f, 100.f});
    RectTransform& b = Child("B", {200.f, 60.f});
    Layout();
    // 165 units of content sit on the bottom padding: the block starts 600 - 40 - 165 from the top.
    EXPECT_EQ(a.ScreenRect(), (UIRect{620.f, 660.f + 395.f, 100.f, 100.f}));
    // The right edge is 340 + 400 - 20 = 720, so a width of 200 starts at 520; the top is 395 +
    // 100 + 5 = 500 below the group's.
    EXPECT_EQ(b.ScreenRect(), (UIRect{520.f, 660.f + 500.f, 200.f, 60.f}));
}

TEST_F(LayoutGroupTest, TextHeightsAndFitToContent) {
    m_group->m_controlChildHeight = true;
    m_group->m_fitHeight = true;
    RectTransform& title = Element("Title", *m_rect, {0.f, 0.f}, {0.f, 0.f});
    Text& text = TextOn(title, "one two three four five six seven eight");
    RectTransform& bar = Child("Bar", {0.f, 20.f});
    m_group->m_controlChildHeight = true;
    Layout();
    const float textHeight = text.PreferredHeight(370.f);
    EXPECT_GT(textHeight, 2.f * 40.f);   // it wraps in 370 units
    EXPECT_NEAR(title.Rect().height, textHeight, 1e-3f);
    EXPECT_NEAR(m_rect->Rect().height, 30.f + textHeight + 5.f + 20.f + 40.f, 1e-3f);
    // The last child must end on the bottom padding of the fitted height, not of the 600 the list
    // started with.
    EXPECT_NEAR(bar.ScreenRect().YMax(), m_rect->ScreenRect().YMax() - 40.f, 1e-3f);
    // Shorter text shrinks the list the same frame.
    text.SetText("one");
    Layout();
    EXPECT_NEAR(m_rect->Rect().height, 30.f + text.PreferredHeight(370.f) + 5.f + 20.f + 40.f, 1e-3f);
}

}  // namespace
}  // namespace engine
