/*
 * Loads small catalogs and checks the error text each one produces. The fixture registers one
 * working template and several with a single flaw; a table then pairs catalog entries with the
 * message they must cause. Further tests cover a valid catalog, whose layers must be resolved, and
 * an animation asset with a negative duration.
 */
#include "ui/framework/UIWindowCatalog.h"

#include "ui/framework/UIFrameworkTestWorld.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using ::testing::HasSubstr;

class UIWindowCatalogTest : public UIFrameworkTestWorld {
protected:
    UIWindowCatalogTest() {
        AnimatedWindow("t/good");
        // The animator has its data, but the window's close index 3 is not in it, so the fault is
        // reported on the UIWindow and not on the animator.
        Window("t/no_close_anim", R"({"type": "UIWindow", "m_animationType": "WindowAnimator",
            "m_windowAnimatorCloseAnimIndex": 3}, {"type": "UIWindowAnimator", "m_animationData": "test/anim"})");
        // The reverse case: the window asks for an animator, and the animator has no data.
        Window("t/animator_without_data",
               R"({"type": "UIWindow", "m_animationType": "WindowAnimator"}, {"type": "UIWindowAnimator"})");
        AddTemplate("t/not_an_element", R"({"object": {"name": "Plain", "components": [{"type": "RectTransform"}]}})");
        // The Image sets no type, while UIFillImage needs a Filled one. The flaw sits on a child,
        // so the check has to look below the root.
        AddTemplate("t/fill_on_simple_image", R"({"object": {"name": "Bar", "components": [{"type": "RectTransform"},
            {"type": "UIEmptyElement"}], "children": [{"name": "Fill", "components": [{"type": "RectTransform"},
            {"type": "Image"}, {"type": "UIFillImage"}]}]}})");
        // Sets the other references and leaves out only m_buttonAccept. Sharing the objects T and
        // B between several references keeps the template small.
        AddTemplate("t/consent_without_accept", R"({"object": {"name": "Consent", "components": [{"type": "RectTransform"},
            {"type": "UIConsentWindow", "m_textTitle": {"ref": "T"}, "m_textBody": {"ref": "T"},
             "m_textAccept": {"ref": "T"}, "m_buttonDecline": {"ref": "B"}, "m_textDecline": {"ref": "T"}}],
            "children": [{"name": "T", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                         {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}})");
    }
    // Wraps the entries in a catalog and returns the load error, which is empty when the catalog
    // is accepted.
    std::string Error(const std::string& entries) {
        return ContentErrorOf("ui/catalog", R"({"data": "UIWindowCatalog", "values": {"m_windows": [)" + entries + "]}}");
    }
};

// The expected text is matched as a part of the message, so a case may leave out the path or the
// label.
struct BadCatalogCase {
    const char* name;
    const char* entries;
    const char* expected;
};

class UIWindowCatalogBad : public UIWindowCatalogTest, public ::testing::WithParamInterface<BadCatalogCase> {};

TEST_P(UIWindowCatalogBad, IsAContentErrorNamingTheWindow) {
    EXPECT_THAT(Error(GetParam().entries), HasSubstr(GetParam().expected));
}

// The two pair checks are kept apart: duplicate_name uses different templates, and
// unique_template_twice uses different names with unique left at its default of true. Cases that
// set no layer use the default PopupWindow, so they get past the layer check. The lambda uses the
// first field as the test's name.
INSTANTIATE_TEST_SUITE_P(
    UIWindowCatalog, UIWindowCatalogBad,
    ::testing::Values(
        BadCatalogCase{"missing_required_reference", R"({"name": "consent", "window": "t/consent_without_accept"})",
                       "window template \"t/consent_without_accept\": Consent (UIConsentWindow): m_buttonAccept is not set"},
        BadCatalogCase{"unknown_layer", R"({"name": "good", "window": "t/good", "layer": "Popup"})",
                       "ui/catalog.json: /values/m_windows/0/layer: window \"good\" (t/good): unknown layer \"Popup\""},
        BadCatalogCase{"duplicate_name",
                       R"({"name": "good", "window": "t/good"}, {"name": "good", "window": "t/no_close_anim"})",
                       "window \"good\" (t/no_close_anim): the name \"good\" is used twice"},
        BadCatalogCase{"unique_template_twice",
                       R"({"name": "a", "window": "t/good"}, {"name": "b", "window": "t/good"})",
                       "window \"b\" (t/good): the unique window \"t/good\" is listed twice"},
        BadCatalogCase{"close_animation_missing", R"({"name": "w", "window": "t/no_close_anim"})",
                       "window template \"t/no_close_anim\": Root (UIWindow): m_windowAnimatorCloseAnimIndex 3 is not an "
                       "animation of \"test/anim\""},
        BadCatalogCase{"animator_without_data", R"({"name": "w", "window": "t/animator_without_data"})",
                       "Root (UIWindowAnimator): m_animationData is not set"},
        BadCatalogCase{"root_without_element", R"({"name": "w", "window": "t/not_an_element"})",
                       "window template \"t/not_an_element\": its root object has no UIElement component"},
        BadCatalogCase{"fill_image_needs_filled_type", R"({"name": "w", "window": "t/fill_on_simple_image"})",
                       "Fill (UIFillImage): the Image on the same object is not of the Filled type"},
        BadCatalogCase{"unknown_template", R"({"name": "w", "window": "t/none"})", "unknown template \"t/none\""},
        BadCatalogCase{"name_not_file_safe", R"({"name": "a/b", "window": "t/good"})", "expected a short file-safe name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWindowCatalogTest, GoodCatalogResolvesItsLayers) {
    // Both entries open the same template, which is accepted only because they are not unique. The
    // assertion stops the test here on an error, before the lookups below.
    ASSERT_EQ(Error(R"({"name": "good", "window": "t/good", "layer": "MessageBox", "unique": false},
                       {"name": "also", "window": "t/good", "layer": "HUD", "unique": false})"),
              "");
    const auto catalog = Content().Find<UIWindowCatalog>("ui/catalog");
    ASSERT_NE(catalog, nullptr);
    // Neither layer is the default PopupWindow, so an entry whose layer was never resolved would
    // fail here.
    EXPECT_EQ(catalog->Find("good")->Layer(), UILayer::MessageBox);
    EXPECT_EQ(catalog->Find("also")->Layer(), UILayer::HUD);
}

TEST_F(UIWindowCatalogTest, AnimationDataRejectsNegativeDurations) {
    // The bad duration is in the second step, after a valid one, so the index 1 in the path shows
    // that the error points at the right step.
    EXPECT_THAT(ContentErrorOf("test/bad_anim", R"({"data": "UIWindowAnimationData", "values": {"m_animations": [
                    {"m_steps": [{"duration": 0.2}, {"duration": -1}]}]}})"),
                HasSubstr("test/bad_anim.json: /values/m_animations/0/m_steps/1/duration: expected a duration"));
}

}  // namespace
}  // namespace game
