/*
 * Opens windows from small templates through the UI manager, advances a fixed frame clock and
 * scripted touches, and checks when a window closes and what then becomes of its object. The
 * fixture makes a fresh manager before each test, and Open picks between the manager's unique and
 * non-unique path, which decides whether a close ends in deactivation or destruction. Tests that
 * expect destruction hold an engine::Ref, which turns false once the object is gone. Two
 * parameterised suites cover taps outside the window and the placement of spawned grids.
 */
#include "ui/framework/UIFrameworkTestWorld.h"

#include "ui/framework/UIWindowAnimator.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using ::testing::ElementsAre;

class UIWindowTest : public UIFrameworkTestWorld {
protected:
    void SetUp() override { MakeManager(); }
    // The result is null when the template's element is not a UIWindow, because of the cast.
    UIWindow* Open(const engine::Template& source, bool unique = true, int layer = 4) {
        UIElement* element = unique ? m_manager->ActivateUniqueUIElement(source, UILifeTime::Permanent, false, layer)
                                    : m_manager->AddUIElement(source, UILifeTime::Permanent, false, layer);
        return dynamic_cast<UIWindow*>(element);
    }
};

// 0.2 s to open, 0.2 s to close, 60 frames a second: a close asked for mid-way through the opening plays the
// whole closing animation from the window's resting pose and then deactivates it.
TEST_F(UIWindowTest, ClosingDuringTheOpeningAnimationPlaysTheCloseAndThenDisables) {
    WindowEventLog events;
    UIWindow* window = Open(AnimatedWindow("t/popup"));
    ASSERT_NE(window, nullptr);
    // 3 frames are 0.05 s, a quarter of the 0.2 s opening, so the close lands while the opening
    // still plays.
    Frames(3);
    ASSERT_TRUE(window->IsPlayingAnimation());
    m_manager->DeactivateUIElement(window);
    EXPECT_TRUE(window->IsClosing());
    EXPECT_EQ(window->WindowAnimator()->AnimationIndex(), 1);
    // The popup count drops when the close is asked for, not when its animation ends.
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    Frames(11);
    EXPECT_TRUE(window->GetGameObject().ActiveSelf()) << "12 frames are 0.2 s: the closing step has not ended";
    Frames(2);
    EXPECT_FALSE(window->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->IsClosing());
    EXPECT_EQ(window->PendingFinalAction(), FinalAction::None);
    // The log was made before the opening, so it holds both lines; the close is told once,
    // although the deactivation comes many frames later.
    EXPECT_THAT(events.lines, ElementsAre("open t/popup", "close t/popup"));
}

TEST_F(UIWindowTest, NonUniqueWindowIsDestroyedAfterItsCloseAndOnlyThen) {
    engine::Ref<UIWindow> window = Open(AnimatedWindow("t/toast"), false);
    m_manager->RemoveUIElement(window.Get());
    EXPECT_TRUE(window->IsRemoved());
    // 5 frames are about 0.08 s, well inside the 0.2 s close; the 20 that follow bring the total
    // to about 0.42 s, past its end.
    Frames(5);
    EXPECT_TRUE(window);
    Frames(20);
    EXPECT_FALSE(window);
}

TEST_F(UIWindowTest, WithoutAnimationTheFinalActionRunsInsideStartClose) {
    UIWindow* window = Open(Window("t/plain"));
    m_manager->DeactivateUIElement(window);
    // No frame runs between the request and these checks, so the deactivation has to happen inside
    // the call itself.
    EXPECT_FALSE(window->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->IsClosing());
}

TEST_F(UIWindowTest, ClosingAnInactiveNonUniqueWindowDestroysItAtOnce) {
    engine::Ref<UIWindow> window = Open(AnimatedWindow("t/toast"), false);
    // Switched off directly, not through the manager, so that the removal meets a window that is
    // not showing and has no close to play.
    window->GetGameObject().SetActive(false);
    // Made after the opening, so the "open" line is not in it and an empty log means that the
    // removal told nothing.
    WindowEventLog events;
    m_manager->RemoveUIElement(window.Get());
    EXPECT_TRUE(window->GetGameObject().IsDestroyRequested());
    EXPECT_THAT(events.lines, ElementsAre()) << "no closing to tell";
    Frames(1);
    EXPECT_FALSE(window);
}

TEST_F(UIWindowTest, StartCloseTwiceKeepsTheFirstRequest) {
    UIWindow* window = Open(AnimatedWindow("t/popup"));
    int started = 0;
    engine::Subscription subscription = window->OnStartClose.Subscribe([&] { ++started; });
    // The template has to be an animated one: a plain window would finish the first close inside
    // this call and leave no pending action for the second call to meet.
    window->StartClose(FinalAction::DisableSelf);
    window->StartClose(FinalAction::DestroySelf);
    EXPECT_EQ(window->PendingFinalAction(), FinalAction::DisableSelf);
    EXPECT_EQ(started, 1);
}

// ------------------------------------------------------------------------------------------------ a tap outside

struct TapCase {
    const char* name;
    engine::Vector2 press, release;   // screen pixels of a 540 × 960 screen; the window spans 170..370 × 405..555
    WndOutOfBoundsReaction reaction;
    bool closes;
};

class UIWindowTap : public UIWindowTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UIWindowTap, ClosesOnlyForATapThatStartsOutside) {
    UI().SetScreenSize({540.f, 960.f});
    const std::string reaction(engine::EnumToName(GetParam().reaction));
    engine::Ref<UIWindow> window =
        Open(Window("t/settings", R"({"type": "UIWindow", "m_outOfBoundsReaction": ")" + reaction + R"("})"),
             GetParam().reaction == WndOutOfBoundsReaction::Disable);
    Frames(1);
    Script().Press(0, GetParam().press).Release(3, GetParam().release);
    Frames(6);
    // The reference is tested first because the Destroy case may have freed the window by now.
    // Gone, inactive or waiting for destruction all count as closed.
    const bool open = window && window->GetGameObject().ActiveSelf() && !window->GetGameObject().IsDestroyRequested();
    EXPECT_EQ(open, !GetParam().closes);
}

// The press decides, not the release: (20, 20) lies outside 170..370 × 405..555, so releasing at
// (270, 480) inside still closes, while a press at (270, 480) released at (20, 20) does not. (20,
// 900) is outside because 900 is beyond 555.
INSTANTIATE_TEST_SUITE_P(
    UIWindow, UIWindowTap,
    ::testing::Values(TapCase{"outside_released_inside", {20, 20}, {270, 480}, WndOutOfBoundsReaction::Disable, true},
                      TapCase{"outside_released_outside", {20, 900}, {30, 900}, WndOutOfBoundsReaction::Disable, true},
                      TapCase{"inside_released_outside", {270, 480}, {20, 20}, WndOutOfBoundsReaction::Disable, false},
                      TapCase{"inside_released_inside", {200, 420}, {300, 500}, WndOutOfBoundsReaction::Disable, false},
                      TapCase{"destroy_reaction", {20, 20}, {20, 20}, WndOutOfBoundsReaction::Destroy, true},
                      TapCase{"no_reaction", {20, 20}, {20, 20}, WndOutOfBoundsReaction::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWindowTest, ATapOutsideIsIgnoredWhileBlockedByAModal) {
    UI().SetScreenSize({540.f, 960.f});
    UIWindow* settings = Open(Window("t/settings", R"({"type": "UIWindow", "m_outOfBoundsReaction": "Disable"})"));
    // The box sits on layer 6, above the settings window on Open's default 4. A press at (20, 20)
    // closes a Disable window in the tap cases above, so staying open here is owed to the box.
    m_manager->ActivateUniqueUIElement(Window("t/box"), UILifeTime::Permanent, true, 6);
    Script().Tap(0, {20, 20});
    Frames(4);
    EXPECT_TRUE(settings->GetGameObject().ActiveSelf());
}

// ------------------------------------------------------------------------------------------------ spawned grids

struct GridCase {
    const char* name;
    // perRowOverwrite counts when optimal is false, and a value below two gives one element per
    // row; the optimal cases pass 0 and take the row length from the window width.
    int count, perRowOverwrite;
    bool optimal;
    // A positive y offset moves the rows down: from -20 with an offset of 50 the next row is at
    // -70.
    engine::Vector2 offset;
    std::vector<engine::Vector2> positions;   // origin (10, -20)
};

class UIWindowGrid : public UIWindowTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(UIWindowGrid, PlacesRowAfterRow) {
    UIWindow* window = Open(Window("t/grid"));
    Frames(1);   // laid out: the window is 400 units wide
    const auto item = AddTemplate("t/item", R"({"object": {"name": "Item", "components": [{"type": "RectTransform"}]}})");
    const GridCase& c = GetParam();
    window->SpawnUIElements(*item, {10.f, -20.f}, c.offset, c.count, c.perRowOverwrite, c.optimal, nullptr, false);
    std::vector<engine::Vector2> positions;
    for (const auto& spawned : window->SpawnedElements()) {
        positions.push_back(engine::RectTransform::Of(*spawned)->AnchoredPosition());
    }
    EXPECT_EQ(positions, c.positions);
}

// For the optimal cases the width is 400: two steps of 150 fit and a third does not, so four
// elements make two rows of two. A step of 500 does not fit even once and all three stay in one
// row, while a step of 0 gives a column.
INSTANTIATE_TEST_SUITE_P(
    UIWindow, UIWindowGrid,
    ::testing::Values(
        GridCase{"three_per_row", 5, 3, false, {100, 50}, {{10, -20}, {110, -20}, {210, -20}, {10, -70}, {110, -70}}},
        GridCase{"fewer_than_two_is_one_per_row", 3, 0, false, {100, 50}, {{10, -20}, {10, -70}, {10, -120}}},
        GridCase{"optimal_fits_the_window_width", 4, 0, true, {150, 50}, {{10, -20}, {160, -20}, {10, -70}, {160, -70}}},
        GridCase{"optimal_without_horizontal_offset_is_a_column", 2, 0, true, {0, 50}, {{10, -20}, {10, -70}}},
        GridCase{"optimal_wider_than_the_window_is_one_row", 3, 0, true, {500, 50}, {{10, -20}, {510, -20}, {1010, -20}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWindowTest, SpawnedElementsGoWhenTheWindowCloses) {
    UIWindow* window = Open(Window("t/grid"));
    const auto item = AddTemplate("t/item", R"({"object": {"name": "Item", "components": [{"type": "RectTransform"}]}})");
    window->SpawnUIElements(*item, {0.f, 0.f}, {10.f, 10.f}, 3, 3, false, nullptr, false);
    // Taken before the close, since the window's list is empty afterwards and could no longer lead
    // to the element.
    engine::Ref<engine::GameObject> first = window->SpawnedElements().front();
    m_manager->DeactivateUIElement(window);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(window->SpawnedElements().empty());
}

}  // namespace
}  // namespace game
