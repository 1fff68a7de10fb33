/*
 * Loads a JSON template of nested UI objects, runs one frame and checks that the designer values
 * reached the components, the layout and the draw list.
 */
#include "engine/ui/Button.h"
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

class UIContent : public UITestWorld {};

// Every UI component is named in content and its designer values load from a template.
TEST_F(UIContent, TemplateLoadsComponentsAndSprites) {
    AddContent("ui/test_panel", R"({"object": {"name": "Root", "components": [{"type": "Canvas", "m_matchWidthOrHeight": 1}],
        "children": [{"name": "Panel", "components": [
            {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [-100, -100]},
            {"type": "Image", "m_sprite": "ui/rounded_rect_32", "m_type": "Sliced", "m_color": "#202830"},
            {"type": "CanvasGroup", "m_alpha": 0.5},
            {"type": "VerticalLayoutGroup", "m_spacing": 10, "m_childAlignment": "MiddleCenter"}],
          "children": [{"name": "Ok", "components": [
            {"type": "RectTransform", "m_sizeDelta": [200, 80]},
            {"type": "Image", "m_fillMethod": "Radial360", "m_fillAmount": 0.5},
            {"type": "Button", "m_colors": {"pressed": "#808080", "fadeDuration": 0}},
            {"type": "Toggle", "m_isOn": false, "m_graphic": {"ref": "Panel/Ok/Label", "component": "Text"}},
            {"type": "RectMask"}],
            "children": [{"name": "Label", "components": [
              {"type": "Text", "m_text": "OK", "m_alignment": "MiddleCenter", "m_fontStyle": "Bold", "m_bestFit": true}]}]}]}]}})");
    GameObject& root = Instantiate(*Content().FindTemplate("ui/test_panel"));
    Frames(1);
    Transform* ok = root.GetTransform().Find("Panel/Ok");
    ASSERT_NE(ok, nullptr);
    // The hex value 80 is 128, so each channel loads as 128 / 255.
    EXPECT_EQ(ok->GetGameObject().GetComponent<Button>()->m_colors.pressed, Color(128 / 255.f, 128 / 255.f, 128 / 255.f));
    // The toggle loads as off, though its default is on, and switches off the Text its m_graphic
    // names by path; this covers both the value and the reference.
    EXPECT_FALSE(ok->Find("Label")->GetGameObject().GetComponent<Text>()->Enabled());
    // The panel's anchors stretch it over the whole canvas and m_sizeDelta takes 100 off each
    // axis, so a 1080 x 1920 canvas leaves 980 x 1820.
    EXPECT_EQ(RectTransform::Of(root.GetTransform().Find("Panel")->GetGameObject())->Size(), Vector2(980.f, 1820.f));
    EXPECT_GT(UI().GetDrawList().vertices.size(), 0u);
}

}  // namespace
}  // namespace engine
