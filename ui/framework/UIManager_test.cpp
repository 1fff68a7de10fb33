/*
 * Drives a real UIManager through short scripts of opening and closing, then checks what a player
 * would notice: drawing order, which elements react, the popup count, the dimming background and
 * where the back key goes. The order tests are a table of cases run through one parameterised
 * body; the others are separate tests on small fixtures. Each test builds its own manager first
 * and registers the templates it opens by name, since opening goes through Content().FindTemplate.
 * Much of the state is checked right after a call, with Frames run only where an animation, a
 * scene change or a scripted key needs time to pass.
 */
#include "ui/framework/UIFrameworkTestWorld.h"

#include "ui/framework/UIEmptyElement.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// ------------------------------------------------------------------------------------------------ order and blocking

struct Step {
    // One scripted action. Closing goes by name alone, so layer, unique and block keep their
    // defaults in a Close step and are not read.
    enum Kind { Open, Close } kind;
    const char* name;   // template t/<name>
    int layer = 0;
    bool unique = true;
    bool block = false;
};
Step Open(const char* name, int layer, bool block = false) { return {Step::Open, name, layer, true, block}; }
// Differs from Open only in unique being false, which sends the step to AddUIElement: a second Add
// of the same name makes another copy, where a second Open would reuse the first.
Step Add(const char* name, int layer, bool block = false) { return {Step::Open, name, layer, false, block}; }
Step Close(const char* name) { return {Step::Close, name}; }

// One row of the table: the steps to run and the state expected after the last of them. Nothing is
// compared between the steps except that each opening gave an element.
struct OrderCase {
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> drawOrder;          // bottom first; closed unique windows stay in place, inactive
    std::set<std::string> nonInteractable;       // of the open elements
    int popupCount;
};

// The world fixture is already the test base, so the parameter comes in through WithParamInterface
// and not TestWithParam, which would bring a second test base.
class UIManagerOrder : public UIFrameworkTestWorld, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(UIManagerOrder, EndsWithExpectedOrderBlockingAndCount) {
    UIManager& manager = MakeManager();
    // Keyed by template name, so of several copies only the latest is remembered. With two "flyer"
    // steps the map ends with the second copy, while DrawOrder still has to list both.
    std::map<std::string, UIElement*> opened;
    for (const Step& step : GetParam().steps) {
        const std::string name = std::string("t/") + step.name;
        if (step.kind == Step::Open) {
            // The template is made at its first use only; later steps of the same name must find
            // the same one, or reopening would not count as the same unique element.
            if (!Content().FindTemplate(name)) Window(name);
            const engine::Template& source = *Content().FindTemplate(name);
            opened[name] = step.unique ? manager.ActivateUniqueUIElement(source, UILifeTime::Permanent, step.block, step.layer)
                                       : manager.AddUIElement(source, UILifeTime::Permanent, step.block, step.layer);
            // A null result ends the test here, before a later step or check could use the
            // pointer.
            ASSERT_NE(opened[name], nullptr) << name;
        } else {
            // at() throws when a row closes a name it never opened, so a mistyped step fails
            // loudly and does not pass as a close of nothing.
            manager.CloseUIElement(opened.at(name));
        }
        Frames(1);
    }
    std::vector<std::string> expected;
    for (const std::string& n : GetParam().drawOrder) expected.push_back("t/" + n);
    EXPECT_THAT(DrawOrder(), ElementsAreArray(expected));
    for (const auto& [name, element] : opened) {
        // Closed unique windows are still in the map but inactive, and their interactivity is not
        // part of the expectation, so only open elements go on to the checks.
        if (!element || !element->GetGameObject().ActiveInHierarchy() || element->GetGameObject().IsDestroyRequested()) continue;
        // Table names have no prefix: "t/popup" becomes "popup" before the lookup.
        const bool blocked = GetParam().nonInteractable.count(name.substr(2)) > 0;
        EXPECT_EQ(element->IsInteractable(), !blocked) << name;
        // The button inside is checked as well as the element, because blocking has to reach the
        // controls a player presses.
        EXPECT_EQ(OkButton(element)->IsInteractable(), !blocked) << name;
    }
    EXPECT_EQ(manager.PopupWindowCount(), GetParam().popupCount);
}

// Layers 4 to 7 count as popups in these rows; -2 to 3 and 8 do not. In
// second_modal_keeps_the_first_blocking_on_close, box2 blocks hud and box1; closing it frees box1
// only, as box1 is itself modal and still holds hud, so hud stays blocked and the count goes 1, 2,
// 1. In modal_leaves_higher_layers_alone, hud opens after the box and stays interactive: a modal
// blocks what is below it when it opens, not what arrives there later.
INSTANTIATE_TEST_SUITE_P(
    UIManager, UIManagerOrder,
    ::testing::Values(
        OrderCase{"higher_layers_draw_above_lower", {Open("a", 0), Open("popup", 4), Open("hud", -2)},
                  {"hud", "a", "popup"}, {}, 1},
        OrderCase{"newest_of_a_layer_on_top", {Open("a", 4), Open("b", 4)}, {"a", "b"}, {}, 2},
        OrderCase{"reactivated_unique_goes_to_the_top_of_its_layer", {Open("a", 4), Open("b", 4), Open("a", 4)},
                  {"b", "a"}, {}, 2},
        OrderCase{"new_element_without_higher_layer_is_last_child", {Open("a", 0), Open("debug", 8), Open("c", 8)},
                  {"a", "debug", "c"}, {}, 0},
        OrderCase{"lower_layer_goes_below_higher_ones", {Open("loading", 7), Open("popup", 4), Open("hud", -2)},
                  {"hud", "popup", "loading"}, {}, 2},
        OrderCase{"non_unique_copies_stack_in_creation_order", {Add("flyer", 3), Add("flyer", 3), Open("hud", -2)},
                  {"hud", "flyer", "flyer"}, {}, 0},
        OrderCase{"modal_blocks_everything_below", {Open("hud", -2), Open("popup", 4), Open("box", 6, true)},
                  {"hud", "popup", "box"}, {"hud", "popup"}, 2},
        OrderCase{"closing_the_modal_restores_below",
                  {Open("hud", -2), Open("popup", 4), Open("box", 6, true), Close("box")},
                  {"hud", "popup", "box"}, {}, 1},
        OrderCase{"modal_leaves_higher_layers_alone", {Open("loading", 7), Open("box", 6, true), Open("hud", -2)},
                  {"hud", "box", "loading"}, {}, 2},
        OrderCase{"second_modal_keeps_the_first_blocking_on_close",
                  {Open("hud", -2), Open("box1", 6, true), Open("box2", 6, true), Close("box2")},
                  {"hud", "box1", "box2"}, {"hud"}, 1},
        OrderCase{"both_modals_closed_restore_all",
                  {Open("hud", -2), Open("box1", 6, true), Open("box2", 6, true), Close("box2"), Close("box1")},
                  {"hud", "box1", "box2"}, {}, 0},
        OrderCase{"layers_outside_popup_range_are_not_counted",
                  {Open("npc", -1), Open("default", 0), Open("flyer", 3), Open("debug", 8), Open("popup", 4)},
                  {"npc", "default", "flyer", "popup", "debug"}, {}, 1},
        OrderCase{"closing_a_popup_counts_down", {Open("a", 4), Open("b", 5), Close("a")}, {"a", "b"}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------ unique elements and the background

class UIManagerPopups : public UIFrameworkTestWorld {
protected:
    void SetUp() override {
        AddTemplate("t/background", R"({"object": {"name": "Dim", "components": [{"type": "RectTransform"},
            {"type": "Image", "m_color": "#00000099"}, {"type": "UIEmptyElement"}]}})");
        // The background template has to exist before this call, which hands its name to the
        // manager.
        MakeManager(true, "t/background");
        // The popups are animated so that a test can catch them halfway through opening or
        // closing; the HUD element has no window behaviour at all.
        AnimatedWindow("t/popup");
        AnimatedWindow("t/second");
        Window("t/hud", R"({"type": "UIEmptyElement"})");
    }
    UIElement* Popup(const char* name = "t/popup", int layer = 4) {
        return m_manager->ActivateUniqueUIElement(*Content().FindTemplate(name), UILifeTime::Permanent, false, layer);
    }
    // The background is not registered until it is first needed, so a missing element and an
    // inactive one both mean "not shown".
    bool BackgroundShown() const {
        UIElement* background = m_manager->GetUIElement("t/background");
        return background && background->GetGameObject().ActiveSelf();
    }
};

TEST_F(UIManagerPopups, SameUniqueWindowTwiceReplaysItsOpeningButCountsOnce) {
    // Has to exist before the first opening, or the log would hold only the second of the two
    // lines expected below.
    WindowEventLog events;
    UIElement* first = Popup();
    // Lets the first opening animation run out, so that a playing animation later can only come
    // from the second call.
    Frames(20);
    auto* window = dynamic_cast<UIWindow*>(first);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsPlayingAnimation());
    UIElement* second = Popup();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(window->IsPlayingAnimation()) << "the opening animation plays again";
    EXPECT_THAT(events.lines, ElementsAre("open t/popup", "open t/popup"));
    EXPECT_EQ(m_manager->PopupWindowCount(), 1);
}

TEST_F(UIManagerPopups, ReopeningWhileClosingCountsItAgainAndCancelsTheDisable) {
    UIElement* popup = Popup();
    Frames(15);
    m_manager->DeactivateUIElement(popup);
    EXPECT_TRUE(popup->IsClosing());
    // The count drops when the close begins, not when its animation ends. That is why reopening
    // halfway has to count the popup again, giving 1, 0, 1.
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    Frames(2);
    Popup();
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(m_manager->PopupWindowCount(), 1);
    // Long enough for the cancelled close to have finished, had it still been running; its last
    // act would have switched the object off.
    Frames(30);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf()) << "the close's final action no longer runs";
}

TEST_F(UIManagerPopups, BackgroundShowsWithTheFirstPopupAndHidesWithTheLast) {
    Window("t/hud_elem", R"({"type": "UIEmptyElement"})");
    m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/hud_elem"), UILifeTime::Permanent, false, -2);
    EXPECT_FALSE(BackgroundShown());
    UIElement* a = Popup("t/popup");
    UIElement* b = Popup("t/second", 6);
    EXPECT_TRUE(BackgroundShown());
    EXPECT_THAT(DrawOrder(), ElementsAre("t/background", "t/hud_elem", "t/popup", "t/second"))
        << "created after the HUD, the background still goes below it: it dims the world, not the interface";
    m_manager->DeactivateUIElement(a);
    Frames(1);
    EXPECT_TRUE(BackgroundShown());
    m_manager->DeactivateUIElement(b);
    // No frame runs between the close and this check: the background goes in the same call that
    // brings the count to 0, without waiting for the window's closing animation.
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
}

// Layers 8 and 3 are the nearest neighbours of the counted range 4 to 7, so this pins both of its
// ends.
TEST_F(UIManagerPopups, LayersBelowPopupsAndDebugNeverTouchTheBackground) {
    Popup("t/popup", 8);
    Popup("t/second", 3);
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
}

TEST_F(UIManagerPopups, ClosingAnAlreadyClosingOrInactiveElementDoesNothing) {
    UIElement* popup = Popup();
    m_manager->DeactivateUIElement(popup);
    // Hits the element while it is still closing; the call after the 30 frames hits it inactive.
    // Counting down again would give -1, which is clamped back to 0, so the count alone could not
    // show it and the log is checked too.
    m_manager->DeactivateUIElement(popup);
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    EXPECT_FALSE(m_log.Contains(engine::LogLevel::Error, "popup window count"));
    Frames(30);
    m_manager->DeactivateUIElement(popup);
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
}

TEST_F(UIManagerPopups, NegativeCountIsReportedAndClamped) {
    // Opened on an uncounted layer, moved to a popup layer while open (not an opening), then closed.
    Popup("t/popup", 0);
    // The window is already open, so this only changes its layer from 0 to 4 and the count stays
    // 0. Closing it from layer 4 then counts down to -1, which is logged and set back to 0.
    UIElement* popup = Popup("t/popup", 4);
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    m_manager->DeactivateUIElement(popup);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "popup window count < 0"));
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    Popup("t/second");
    // Without the clamp the count would go from -1 to 0 here, and an open popup would look like
    // none.
    EXPECT_EQ(m_manager->PopupWindowCount(), 1) << "counting goes on from 0";
}

TEST_F(UIManagerPopups, RegistryKeepsOnlyTheFirstCopyOfANonUniqueTemplate) {
    UIElement* first = m_manager->AddUIElement(*Content().FindTemplate("t/hud"), UILifeTime::Permanent, false, 3);
    UIElement* second = m_manager->AddUIElement(*Content().FindTemplate("t/hud"), UILifeTime::Permanent, false, 3);
    EXPECT_EQ(m_manager->GetUIElement("t/hud"), first);
    // Removing the later copy must not take away the registry entry, which belongs to the first
    // copy although both share the name.
    m_manager->RemoveUIElement(second);
    EXPECT_EQ(m_manager->GetUIElement("t/hud"), first);
    m_manager->RemoveUIElement(first);
    // A repeated removal of the same copy, before any frame has run, must change nothing.
    m_manager->RemoveUIElement(first);
    EXPECT_EQ(m_manager->GetUIElement("t/hud"), nullptr);
    Frames(1);
    EXPECT_THAT(DrawOrder(), ElementsAre());
}

TEST_F(UIManagerPopups, CloseAllOfALayerSkipsTheIgnoredOnes) {
    UIElement* a = Popup("t/popup");
    UIElement* b = Popup("t/second");
    UIElement* hud = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/hud"), UILifeTime::Permanent, false, -2);
    // The same list filters both the lookup and the closing: a and b share layer 4, so only a is
    // left to close, and hud is spared by its layer.
    UIElement* keep[] = {b};
    EXPECT_EQ(m_manager->GetAllUIElements(4, keep), std::vector<UIElement*>{a});
    m_manager->CloseAllUIElements(4, keep);
    EXPECT_TRUE(a->IsClosing());
    EXPECT_FALSE(b->IsClosing());
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
}

TEST_F(UIManagerPopups, SceneChangeDropsSceneBoundElementsOnly) {
    UIElement* bound = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/popup"), UILifeTime::CurrentScene,
                                                          false, 0);
    UIElement* kept = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/hud"), UILifeTime::Permanent, false, -2);
    // The raw pointer must not be used once the scene has changed; the Ref turns false when its
    // element is destroyed and can be tested safely.
    engine::Ref<UIElement> boundRef = bound;
    GetWorld().LoadScene("Next");
    Frames(1);
    EXPECT_FALSE(boundRef);
    EXPECT_EQ(m_manager->GetUIElement("t/popup"), nullptr);
    EXPECT_EQ(m_manager->GetUIElement("t/hud"), kept);
    // The registry entry has to go along with the element, so that this call builds a new one and
    // does not reach for the destroyed one.
    EXPECT_NE(m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/popup"), UILifeTime::CurrentScene, false, 0),
              nullptr)
        << "opens afresh";
}

// ------------------------------------------------------------------------------------------------ back key

class UIManagerBackKey : public UIFrameworkTestWorld {};

TEST_F(UIManagerBackKey, GoesToTheTopmostWindowThatTakesIt) {
    MakeManager();
    Window("t/hud", R"({"type": "UIWindow", "m_backKeyReaction": "Close"})");
    Window("t/popup", R"({"type": "UIWindow", "m_backKeyReaction": "Close"})");
    Window("t/label", R"({"type": "UIWindow"})");
    UIElement* hud = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/hud"), UILifeTime::Permanent, false, -2);
    UIElement* popup = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/popup"), UILifeTime::Permanent, false, 4);
    m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/label"), UILifeTime::Permanent, false, 8);
    // The presses are set apart so that each can be judged alone: after 2 frames only the first
    // has been handed out, and the 4 frames further down take the run past the second. One press
    // closes one window.
    Script().KeyPress(0, engine::Key::Escape).KeyPress(4, engine::Key::Escape);
    Frames(2);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf()) << "the label above passes the key on";
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
    Frames(4);
    EXPECT_FALSE(hud->GetGameObject().ActiveSelf()) << "the next press reaches the one below";
}

TEST_F(UIManagerBackKey, BlockingWindowSwallowsItAndBlockedElementsNeverSeeIt) {
    MakeManager();
    Window("t/popup", R"({"type": "UIWindow", "m_backKeyReaction": "Close"})");
    Window("t/loading", R"({"type": "UIWindow", "m_backKeyReaction": "Block"})");
    Window("t/box", R"({"type": "UIWindow"})");
    UIElement* popup = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/popup"), UILifeTime::Permanent, false, 4);
    UIElement* loading = m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/loading"), UILifeTime::Permanent, false, 7);
    m_manager->HandleBackKey();
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    // The loading window has to go first. Left open on layer 7 it would still swallow the key, and
    // the second half would pass without testing the modal box.
    m_manager->DeactivateUIElement(loading);
    // The box names no back key reaction, so it lets the key pass; popup survives only because the
    // modal opening made it non-interactive.
    m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/box"), UILifeTime::Permanent, true, 6);
    m_manager->HandleBackKey();
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf()) << "non-interactive below a modal box";
}

// ------------------------------------------------------------------------------------------------ templates that cannot open

class UIManagerBadTemplates : public UIFrameworkTestWorld {};

TEST_F(UIManagerBadTemplates, OpeningReturnsNoneAndSaysWhy) {
    MakeManager();
    AddTemplate("t/plain", R"({"object": {"name": "Plain", "components": [{"type": "RectTransform"}]}})");
    Window("t/no_animator", R"({"type": "UIWindow", "m_animationType": "WindowAnimator"})");
    // Clears what the set-up logged, so the messages found below come from the openings.
    m_log.Clear();
    EXPECT_EQ(m_manager->ActivateUniqueUIElement(*Content().FindTemplate("t/plain"), UILifeTime::Permanent, false, 4), nullptr);
    EXPECT_EQ(m_manager->AddUIElement(*Content().FindTemplate("t/no_animator"), UILifeTime::Permanent, false, 4), nullptr);
    // An empty reference has no template to name, so its message differs from the two above, which
    // quote the template.
    EXPECT_EQ(m_manager->AddUIElement(engine::AssetRef<engine::Template>(), UILifeTime::Permanent, false, 4), nullptr);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error,
                               "UIManager: cannot open \"t/plain\": its root object has no UIElement component"));
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "UIManager: cannot open \"t/no_animator\": Root (UIWindow): "
                                                        "m_animationType is WindowAnimator but the object has no UIWindowAnimator"));
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "UIManager: cannot open an element: no template is set"));
    // A refused opening must leave nothing behind: no count, although layer 4 is a counted one,
    // and no half-built element among the children.
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    EXPECT_THAT(DrawOrder(), ElementsAre());
}

}  // namespace
}  // namespace game
