/*
 * Plays scripted pointer input through whole frames and checks which UI components react, in what
 * order and on which frame. Probe components write the events they receive to a shared journal,
 * which the sequence tests compare with an exact list. The button tests use real Button and Toggle
 * components and observe clicks, tints and values instead. Script frames count from 0 once the
 * source is set, so Frames(n) plays frames 0 to n - 1. Canvas positions have y up from the centre,
 * while script positions are screen pixels with y down.
 */
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// One list for all probes, so the order between objects is kept too. It outlives a single test,
// which is why PointerScene::SetUp clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// It handles no drag events, so a drag that starts on its object goes on up to a parent that does.
class ClickProbe final : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IPointerEnterHandler,
                         public IPointerExitHandler {
public:
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }

private:
    // Entries look like "Item:Down", the object's name and then the event.
    void Note(const char* what) { Journal().push_back(GetGameObject().Name() + ":" + what); }
};

// It handles no press or hover events, so the journal shows the list only when it is dragged.
class DragProbe final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData& e) override { Note("Drag"); lastDelta = e.delta; }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    Vector2 lastDelta {0.f, 0.f};

private:
    void Note(const char* what) { Journal().push_back(GetGameObject().Name() + ":" + what); }
};

// A draggable list holding an item (its label covers the item's left half) and a second element above.
// Screen: the item spans x 440..640, y 910..1010; "Other" is centred at (540, 360).
class PointerScene : public UITestWorld {
protected:
    void SetUp() override {
        Journal().clear();
        Canvas& canvas = MakeCanvas();
        RectTransform& list = Element("List", canvas, {0.f, 0.f}, {600.f, 600.f});
        ImageOn(list);
        list.GetGameObject().AddComponent<DragProbe>();
        RectTransform& item = Element("Item", list, {0.f, 0.f}, {200.f, 100.f});
        ImageOn(item);
        item.GetGameObject().AddComponent<ClickProbe>();
        // The label has no probe, so events on it must travel up to the item. It covers x 440 to
        // 540, which leaves the right half of the item to be hit directly.
        TextOn(Element("Label", item, {-50.f, 0.f}, {100.f, 100.f}), "Go");
        // 600 units above the centre is 960 - 600 = 360 on the screen.
        RectTransform& other = Element("Other", canvas, {0.f, 600.f}, {200.f, 200.f});
        ImageOn(other);
        other.GetGameObject().AddComponent<ClickProbe>();
    }
    void Play(std::unique_ptr<ScriptedInputSource> script) {
        // Runs one frame beyond the last scripted one, so a late or repeated event would also be
        // noticed.
        const int frames = script->LastFrame() + 2;
        GetInput().SetSource(std::move(script));
        Frames(frames);
    }
};

struct PointerCase {
    const char* name;
    std::function<void(ScriptedInputSource&)> script;
    std::vector<std::string> journal;
};

class PointerSequence : public PointerScene, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerSequence, DeliversEventsInOrder) {
    auto script = std::make_unique<ScriptedInputSource>();
    GetParam().script(*script);
    Play(std::move(script));
    // The whole list must match, so an extra event fails as well as a missing one.
    EXPECT_THAT(Journal(), ::testing::ElementsAreArray(GetParam().journal));
}

// kItem lies to the right of the label and kLabel on it; both are inside the item.
const Vector2 kItem {600.f, 960.f}, kLabel {470.f, 960.f}, kOther {540.f, 360.f};

// A release elsewhere still sends Up to the element that took the press, but no Click. The wobble
// moves about 5.8 pixels, too little to start a drag. The long drag goes 100 pixels down in five
// steps of 20: BeginDrag on the list comes first, then the item's press ends with Up and no Click.
// The item's lower edge is 50 pixels below the start, so Exit comes at the third step, at 60
// pixels.
INSTANTIATE_TEST_SUITE_P(UI, PointerSequence, ::testing::Values(
    PointerCase{"tap_clicks", [](ScriptedInputSource& s) { s.Tap(1, kItem); },
                {"Item:Enter", "Item:Down", "Item:Up", "Item:Click"}},
    PointerCase{"tap_on_label_reaches_its_parent", [](ScriptedInputSource& s) { s.Tap(1, kLabel); },
                {"Item:Enter", "Item:Down", "Item:Up", "Item:Click"}},
    PointerCase{"release_over_another_element_does_not_click",
                [](ScriptedInputSource& s) { s.Press(1, kOther).Move(2, kItem).Release(3, kItem); },
                {"Other:Enter", "Other:Down", "Other:Exit", "Item:Enter", "Other:Up"}},
    PointerCase{"wobble_under_the_drag_threshold_still_clicks",
                [](ScriptedInputSource& s) { s.Press(1, kItem).Move(2, kItem + Vector2(5.f, 3.f)).Release(3, kItem + Vector2(5.f, 3.f)); },
                {"Item:Enter", "Item:Down", "Item:Up", "Item:Click"}},
    PointerCase{"dragging_the_list_cancels_the_item_press",
                [](ScriptedInputSource& s) { s.Drag(1, kItem, kItem + Vector2(0.f, 100.f), 5); },
                {"Item:Enter", "Item:Down", "List:BeginDrag", "Item:Up", "List:Drag", "List:Drag", "Item:Exit",
                 "List:Drag", "List:Drag", "List:Drag", "List:EndDrag"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer over UI blocks world input, also while a press that began on the UI is held off it.
TEST_F(PointerScene, PointerOverUIMarksInputForTheWholePress) {
    auto script = std::make_unique<ScriptedInputSource>();
    // The point (20, 20) lies outside the list and both elements. The first press begins on the
    // item and is held off it; the second begins on empty screen and must not count as UI.
    script->Move(1, {20.f, 20.f}).Press(2, kItem).Move(3, {20.f, 20.f}).Release(4, {20.f, 20.f});
    script->Press(6, {20.f, 20.f}).Release(7, {20.f, 20.f});
    GetInput().SetSource(std::move(script));
    std::vector<bool> overUI;
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        overUI.push_back(GetInput().PointerOverUI());
        EXPECT_EQ(UI().IsPointerOverUI(), overUI.back());
    }
    // Frames 3 and 4 are off the UI but belong to the press from frame 2, and the release frame
    // still counts. Frame 5 is the first free one.
    EXPECT_THAT(overUI, ::testing::ElementsAre(false, false, true, true, true, false, false, false));
}

class ButtonTest : public UITestWorld {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        // Centred at (540, 960) on the screen, the button spans x 390 to 690 and y 900 to 1020.
        m_rect = &Element("Button", canvas, {0.f, 0.f}, {300.f, 120.f});
        m_image = &ImageOn(*m_rect);
        m_button = &m_rect->GetGameObject().AddComponent<Button>();
        m_clicks = m_button->OnClick.Subscribe([this] { ++m_count; });
    }
    void Play(std::unique_ptr<ScriptedInputSource> script) {
        const int frames = script->LastFrame() + 2;
        GetInput().SetSource(std::move(script));
        Frames(frames);
    }
    RectTransform* m_rect = nullptr;
    Image* m_image = nullptr;
    Button* m_button = nullptr;
    Subscription m_clicks;
    int m_count = 0;
};

TEST_F(ButtonTest, PressAndReleaseClicksOnTheReleaseFrame) {
    auto script = std::make_unique<ScriptedInputSource>();
    // The release is 20 pixels right of the press and 10 below it, still on the button, so it has
    // to click.
    script->Press(2, {540.f, 960.f}).Release(5, {560.f, 970.f});
    GetInput().SetSource(std::move(script));
    // Plays frames 0 to 4, with the button still held at the end; the next call plays the release
    // in frame 5.
    Frames(5);
    EXPECT_EQ(m_count, 0);
    Frames(1);
    EXPECT_EQ(m_count, 1);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableHereOrThroughAGroup) {
    m_button->SetInteractable(false);
    auto script = std::make_unique<ScriptedInputSource>();
    script->Tap(1, {540.f, 960.f});
    Play(std::move(script));
    EXPECT_EQ(m_count, 0);

    m_button->SetInteractable(true);
    // The group goes on the button's parent, so the button is switched off from above while its
    // own flag stays on.
    CanvasGroup& group = m_rect->GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>();
    group.m_interactable = false;
    auto again = std::make_unique<ScriptedInputSource>();
    again->Tap(1, {540.f, 960.f});
    Play(std::move(again));
    EXPECT_EQ(m_count, 0);
    EXPECT_EQ(m_button->State(), SelectionState::Disabled);
    group.m_interactable = true;
    Frames(1);
    m_button->Press();
    // Press() clicks without a pointer. The total of 1 also shows that neither earlier tap was
    // counted late.
    EXPECT_EQ(m_count, 1);
}

TEST_F(ButtonTest, TintFollowsStates) {
    // Without a fade the tint reaches its target in the same frame, so each sample shows the
    // current state's colour.
    m_button->m_colors.fadeDuration = 0.f;
    m_button->m_colors.highlighted = Color(0.9f, 0.9f, 0.9f);
    m_button->m_colors.pressed = Color(0.5f, 0.5f, 0.5f);
    auto script = std::make_unique<ScriptedInputSource>();
    script->Move(1, {540.f, 960.f}).Press(2, {540.f, 960.f}).Release(3, {540.f, 960.f}).Move(4, {10.f, 10.f});
    GetInput().SetSource(std::move(script));
    std::vector<float> tints;
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        tints.push_back(m_image->Tint().r);
    }
    // Frame by frame: idle, hovered, pressed, released but still hovered, and moved away.
    EXPECT_THAT(tints, ::testing::ElementsAre(1.f, 0.9f, 0.5f, 0.9f, 1.f));
}

TEST_F(ButtonTest, TintFadesOnUnscaledTimeWhileTheGameIsPaused) {
    // At 1/60 second a frame, 0.2 seconds take 12 frames, so white to black drops by 1/12 each
    // frame.
    m_button->m_colors.fadeDuration = 0.2f;
    m_button->m_colors.highlighted = Color(0.f, 0.f, 0.f);
    // A fade driven by scaled time would stay at white.
    GetTime().SetTimeScale(0.f);
    auto script = std::make_unique<ScriptedInputSource>();
    script->Move(1, {540.f, 960.f});
    GetInput().SetSource(std::move(script));
    Frames(2);   // the hover in frame 1 starts the fade; that frame's LateFrame takes its first step
    EXPECT_FLOAT_EQ(m_image->Tint().r, 1.f - 1.f / 12.f);
    Frames(6);
    EXPECT_NEAR(m_image->Tint().r, 1.f - 7.f / 12.f, 1e-4f);
    Frames(6);
    // This would be the thirteenth step of twelve, so the fade must stop at its target and not
    // overshoot.
    EXPECT_FLOAT_EQ(m_image->Tint().r, 0.f);
}

TEST_F(ButtonTest, ToggleFlipsShowsItsCheckAndTells) {
    // 400 units above the centre puts the toggle at (540, 560) on the screen. The check lies over
    // its middle, so a tap there has to reach the toggle through its child.
    RectTransform& rect = Element("Toggle", *m_rect->GetTransform().Parent(), {0.f, 400.f}, {100.f, 100.f});
    ImageOn(rect);
    Image& check = ImageOn(Element("Check", rect, {0.f, 0.f}, {80.f, 80.f}));
    Toggle& toggle = rect.GetGameObject().AddComponent<Toggle>();
    toggle.m_graphic = &check;
    std::vector<bool> changes;
    Subscription s = toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    auto script = std::make_unique<ScriptedInputSource>();
    script->Tap(1, {540.f, 560.f}).Tap(4, {540.f, 560.f});
    GetInput().SetSource(std::move(script));
    // Frames 0 to 3 hold the first tap alone. It turns the toggle off, so the toggle starts on.
    Frames(4);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.Enabled());
    Frames(3);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    // Without notification the value and the check still change, but the list keeps just the two
    // entries from the taps.
    toggle.SetIsOn(false, /*notify=*/false);
    EXPECT_THAT(changes, ::testing::ElementsAre(false, true));
    EXPECT_FALSE(check.Enabled());
}

}  // namespace
}  // namespace engine
