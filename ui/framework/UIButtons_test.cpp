/*
 * Checks two button helpers on one template: the tint that follows the button's disabled state,
 * and the press and hold reports of the pointer handler. SetUp builds the button and runs one
 * frame; each test then changes state or scripts the pointer and steps frames before it looks at
 * the result.
 */
#include "ui/framework/UIMultipleImageButton.h"
#include "ui/framework/UIPointerEventHandler.h"

#include "ui/framework/UIFrameworkTestWorld.h"

namespace game {
namespace {

// A 400 × 120 button in the middle of a 540 × 960 screen, with an icon, a masked image and a label.
class UIButtonsTest : public UIFrameworkTestWorld {
protected:
    void SetUp() override {
        AddTemplate("t/button", R"({"object": {"name": "Buy", "components": [
            {"type": "RectTransform", "m_sizeDelta": [400, 120]}, {"type": "Image", "m_color": "#ffffff"},
            {"type": "Button", "m_colors": {"disabled": "#80808080", "fadeDuration": 0.1}},
            {"type": "UIMultipleImageButton"}, {"type": "UIPointerEventHandler"}],
            "children": [
              {"name": "Icon", "components": [{"type": "RectTransform", "m_sizeDelta": [80, 80]}, {"type": "Image", "m_color": "#ffcc00"}]},
              {"name": "Masked", "components": [{"type": "RectTransform"}, {"type": "Image", "m_color": "#00ff00"}, {"type": "RectMask"}]},
              {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "m_text": "Buy", "m_color": "#ffffff80"}]}]}})");
        engine::Canvas& canvas = MakeCanvas({540.f, 960.f});
        m_root = &engine::Instantiate(*Content().FindTemplate("t/button"), &canvas.GetTransform());
        Frames(1);
    }
    // The child and its graphic must exist, as neither lookup is checked.
    engine::Color ColorOf(const char* child) const {
        return m_root->GetTransform().Find(child)->GetGameObject().GetComponent<engine::Graphic>()->GetColor();
    }
    engine::GameObject* m_root = nullptr;
};

// The tint multiplies the authored colour: the icon's green is cc, 204 / 255 = 0.8, so disabled it
// becomes 0.8 * 128 / 255, about 0.40.
TEST_F(UIButtonsTest, DisabledButtonTintsAllItsImagesAndTextsTogether) {
    m_root->GetComponent<engine::Button>()->SetInteractable(false);
    Frames(8);   // past the 0.1 s fade
    const engine::Color grey(128 / 255.f, 128 / 255.f, 128 / 255.f, 128 / 255.f);
    EXPECT_NEAR(ColorOf("Icon").r, 1.f * grey.r, 0.01f);
    EXPECT_NEAR(ColorOf("Icon").g, 0.8f * grey.g, 0.01f);
    EXPECT_NEAR(ColorOf("Icon").a, grey.a, 0.01f);
    // The label is authored at alpha 80, yet the result is about 0.5 and not 0.25, because the
    // authored alpha is dropped before the tint.
    EXPECT_NEAR(ColorOf("Label").a, grey.a, 0.01f) << "texts start from opaque";
    // The child with a RectMask keeps its colour.
    EXPECT_EQ(ColorOf("Masked"), engine::Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(m_root->GetComponent<engine::Image>()->GetColor(), engine::Color::White()) << "its own image is left out";
    m_root->GetComponent<engine::Button>()->SetInteractable(true);
    Frames(8);
    EXPECT_NEAR(ColorOf("Icon").g, 0.8f, 0.01f);
    // Enabling brings the label back to full opacity, not to its authored half.
    EXPECT_NEAR(ColorOf("Label").a, 1.f, 0.01f);
}

TEST_F(UIButtonsTest, PointerHandlerReportsPressAndHold) {
    auto& handler = *m_root->GetComponent<UIPointerEventHandler>();
    int downs = 0, ups = 0;
    engine::Subscription down = handler.OnPointerDownEvent.Subscribe([&](const engine::PointerEventData&) { ++downs; });
    engine::Subscription up = handler.OnPointerUpEvent.Subscribe([&](const engine::PointerEventData&) { ++ups; });
    // The checks fall after 3, 7 and 10 frames: within the first press, after the release at 5,
    // and within the second press at 8.
    Script().Press(0, {270.f, 480.f}).Release(5, {270.f, 480.f}).Press(8, {270.f, 480.f});
    Frames(3);
    EXPECT_TRUE(handler.IsHolding());
    EXPECT_EQ(downs, 1);
    Frames(4);
    EXPECT_FALSE(handler.IsHolding());
    EXPECT_EQ(ups, 1);
    Frames(3);
    EXPECT_TRUE(handler.IsHolding());
    // The second press has no scripted release, so only the deactivation can end the hold.
    m_root->SetActive(false);
    EXPECT_FALSE(handler.IsHolding()) << "disabling lets go";
}

}  // namespace
}  // namespace game
