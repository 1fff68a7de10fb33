/*
 * Feeds scripted and desktop input to an engine one frame at a time and checks what Input reports
 * after each. A test fills a source, moves it into Input through AddInput, then steps with Frames
 * or Trace and compares short codes such as "PH-" with an expected list. A script has to be
 * complete before it is handed over; the layer test, which feeds events between frames, keeps a
 * raw pointer instead. The primary pointer choice and the key name mapping are tested without an
 * engine.
 */
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/testing/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// One frame of pointer state as three letters: P(ressed) H(eld) R(eleased), '-' where false.
std::string PointerCode(const Input& input) {
    return {input.PointerPressed() ? 'P' : '-', input.PointerHeld() ? 'H' : '-', input.PointerReleased() ? 'R' : '-'};
}
// The same for one key: D on the frame it goes down, H while it is held, U on the frame it goes
// up. A fresh press reads "DH-".
std::string KeyCode(const Input& input, Key key) {
    return {input.KeyDown(key) ? 'D' : '-', input.KeyHeld(key) ? 'H' : '-', input.KeyUp(key) ? 'U' : '-'};
}

class InputTest : public TestWorld {
protected:
    Input& AddInput(std::unique_ptr<InputSource> source) {
        return GetEngine().AddSystem(std::make_unique<Input>(std::move(source)));
    }
    // Runs one engine frame per expected entry and returns what `code` read on each.
    std::vector<std::string> Trace(size_t frames, const std::function<std::string(const Input&)>& code) {
        std::vector<std::string> trace;
        for (size_t i = 0; i < frames; ++i) {
            Frames(1);
            // Input must already have been added, since the result of Find is dereferenced.
            // Reading after the frame makes entry i the state of source frame i, as long as the
            // source was attached just before.
            trace.push_back(code(*Input::Find()));
        }
        return trace;
    }
};

struct PointerCase {
    const char* name;
    std::function<void(ScriptedInputSource&)> script;
    // Its length is also the number of frames run, so a trailing "---" proves that the release
    // lasted one frame only.
    std::vector<std::string> expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one InputTest already has.
class ScriptedPointer : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ScriptedPointer, LatchesPressHoldRelease) {
    auto source = std::make_unique<ScriptedInputSource>();
    GetParam().script(*source);
    AddInput(std::move(source));
    EXPECT_EQ(Trace(GetParam().expected.size(), PointerCode), GetParam().expected);
}

const Vector2 kAt {100.f, 200.f};

// The first number in each script call is a frame, which is also the index into the expected list.
// Drag(0, ..., 3) presses on 0, moves on 1 to 3 and releases on 4, hence three "-H-" in between.
INSTANTIATE_TEST_SUITE_P(Input, ScriptedPointer, ::testing::Values(
    PointerCase {"tap", [](auto& s) { s.Tap(1, kAt); }, {"---", "PH-", "--R", "---"}},
    PointerCase {"drag_holds_between", [](auto& s) { s.Drag(0, kAt, kAt * 2.f, 3); },
                 {"PH-", "-H-", "-H-", "-H-", "--R", "---"}},
    PointerCase {"release_in_press_frame_waits_a_frame", [](auto& s) { s.Press(1, kAt).Release(1, kAt); },
                 {"---", "PH-", "--R", "---"}},
    PointerCase {"two_taps_in_one_frame_keep_order", [](auto& s) {
                     // All four events fall on frame 0, but a release is not to share a frame with
                     // its own press. So frame 0 shows the first down, frame 1 the first up and
                     // the second down, and frame 2 the second up.
                     s.Press(0, kAt).Release(0, kAt).Press(0, kAt).Release(0, kAt);
                 },
                 {"PH-", "PHR" /* up, then the second down */, "--R", "---"}},
    PointerCase {"release_without_press_is_ignored", [](auto& s) { s.Release(1, kAt); }, {"---", "---", "---"}},
    PointerCase {"second_press_while_held_is_ignored", [](auto& s) { s.Press(0, kAt).Press(1, kAt).Release(2, kAt); },
                 {"PH-", "-H-", "--R", "---"}},
    PointerCase {"focus_loss_releases", [](auto& s) { s.Press(0, kAt).FocusLost(2); },
                 {"PH-", "-H-", "--R", "---"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, DragMovesThePointerInEqualSteps) {
    auto source = std::make_unique<ScriptedInputSource>();
    // Each step is a third of the way, (30, 10). The press gives (0, 0) on frame 0 and the release
    // on frame 4 repeats the end point, so (90, 30) appears twice.
    source->Drag(0, {0.f, 0.f}, {90.f, 30.f}, 3);
    Input& input = AddInput(std::move(source));
    std::vector<Vector2> positions;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        positions.push_back(input.PointerPosition());
    }
    EXPECT_EQ(positions, (std::vector<Vector2> {{0, 0}, {30, 10}, {60, 20}, {90, 30}, {90, 30}}));
}

TEST_F(InputTest, KeysLatchDownHeldUpPerKey) {
    auto source = std::make_unique<ScriptedInputSource>();
    source->KeyDown(0, Key::Left).KeyDown(1, Key::Space).KeyUp(1, Key::Space).KeyUp(2, Key::Left);
    // KeyPress lifts Escape on frame 4, the frame Left goes down again. Left gets no KeyUp after
    // that, so its U on frame 5 can only come from FocusLost.
    source->KeyPress(3, Key::Escape).KeyDown(4, Key::Left).FocusLost(5);
    AddInput(std::move(source));
    auto trace = Trace(7, [](const Input& in) {
        return KeyCode(in, Key::Left) + " " + KeyCode(in, Key::Space) + " " + (in.BackPressed() ? "B" : "-");
    });
    EXPECT_EQ(trace, (std::vector<std::string> {
        "DH- --- -",
        "-H- DH- -",
        "--U --U -",   // Space went up in its down frame: the release waited a frame
        "--- --- B",
        "DH- --- -",
        "--U --- -",   // focus lost
        "--- --- -",
    }));
}

TEST_F(InputTest, SettingASourceRestartsFramesAndReleasesHeldState) {
    auto first = std::make_unique<ScriptedInputSource>();
    first->Press(0, kAt).KeyDown(0, Key::W);
    Input& input = AddInput(std::move(first));
    Frames(3);
    ASSERT_TRUE(input.PointerHeld());
    auto second = std::make_unique<ScriptedInputSource>();
    second->Tap(0, kAt);
    input.SetSource(std::move(second));
    // Read before another frame runs: the release has to come from SetSource itself, not from the
    // next poll.
    EXPECT_FALSE(input.KeyHeld(Key::W));
    Frames(1);
    // Had the old press survived, the new one would be ignored as a second press and read "-H-".
    // It shows on the very next frame because that is frame 0 of the new script.
    EXPECT_EQ(PointerCode(input), "PH-");
    EXPECT_EQ(input.Frame(), 1);
}

TEST_F(InputTest, PointerOverUIIsClearedEachFrame) {
    Input& input = AddInput(std::make_unique<ScriptedInputSource>());
    Frames(1);
    input.MarkPointerOverUI();
    EXPECT_TRUE(input.PointerOverUI());
    Frames(1);
    EXPECT_FALSE(input.PointerOverUI());
}

// A layer over the desktop source: it adds a key press of its own on frame 0 and steps aside after `doneAfter`
// frames, the way the scripted consent tap does.
class KeyLayer final : public InputSource {
public:
    KeyLayer(std::unique_ptr<InputSource> beneath, int doneAfter) : m_beneath(std::move(beneath)), m_doneAfter(doneAfter) {}
    void Collect(int frame, std::vector<InputEvent>& out) override {
        m_beneath->Collect(frame, out);
        if (frame == 0) out.push_back({InputEvent::Type::KeyDown, {}, Key::Enter});
        // The number of frames collected so far. With doneAfter 2 it is 1 after frame 0 and 2
        // after frame 1, which is when StepAside hands over.
        m_frames = frame + 1;
    }
    InputSource* Beneath() override { return m_beneath.get(); }
    std::unique_ptr<InputSource> StepAside() override {
        // Handing over leaves m_beneath null, and Collect dereferences it, so this layer must not
        // be polled again afterwards.
        return m_frames >= m_doneAfter ? std::move(m_beneath) : nullptr;
    }

private:
    std::unique_ptr<InputSource> m_beneath;
    int m_doneAfter;
    int m_frames = 0;
};

TEST_F(InputTest, ALayerPassesTheDesktopEventsThroughAndStepsAsideWithoutReleasingThem) {
    auto desktop = std::make_unique<DesktopInputSource>();
    // Taken before the move below. Ownership later passes from the layer to Input, but the object
    // itself stays where it is, so the pointer remains valid.
    DesktopInputSource* person = desktop.get();
    Input& input = AddInput(std::make_unique<KeyLayer>(std::move(desktop), 2));
    ASSERT_EQ(input.SourceOfType<DesktopInputSource>(), person) << "the window's pump finds the desktop beneath";

    person->OnPointerDown(10, 20);
    person->OnKey(Key::W, true);
    Frames(1);
    EXPECT_EQ(PointerCode(input), "PH-");
    EXPECT_EQ(KeyCode(input, Key::W), "DH-");
    EXPECT_EQ(KeyCode(input, Key::Enter), "DH-") << "the layer's own event";
    Frames(1);
    EXPECT_EQ(input.Source(), person) << "done, the layer stepped aside";

    person->OnPointerUp(30, 40);
    Frames(1);
    EXPECT_EQ(PointerCode(input), "--R") << "the press made under the layer is released after it left";
    EXPECT_EQ(input.PointerPosition(), Vector2(30, 40));
    EXPECT_EQ(KeyCode(input, Key::W), "-H-");
    // Unlike SetSource, which restarts the count and drops held keys, stepping aside keeps both.
    EXPECT_EQ(input.Frame(), 3) << "frames keep counting";
}

// The desktop source picks the primary pointer from the mouse and the fingers the window reports.
struct DesktopCase {
    const char* name;
    std::function<void(DesktopInputSource&)> feed;
    std::vector<InputEvent::Type> expected;
};

class DesktopSource : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopSource, ChoosesThePrimaryPointer) {
    DesktopInputSource source;
    GetParam().feed(source);
    std::vector<InputEvent> events;
    source.Collect(0, events);
    std::vector<InputEvent::Type> types;
    for (const InputEvent& e : events) types.push_back(e.type);
    EXPECT_EQ(types, GetParam().expected);
    events.clear();
    source.Collect(1, events);
    EXPECT_TRUE(events.empty()) << "Collect drains the queue";
}

using T = InputEvent::Type;
// In first_finger_only finger 7 touches first, so the three calls for finger 8 add nothing and six
// calls give three events. In the focus case the late OnTouchUp gives nothing, and the mouse is
// accepted again because no finger is tracked any more. OnFocus(true) queues no event.
INSTANTIATE_TEST_SUITE_P(Input, DesktopSource, ::testing::Values(
    DesktopCase {"mouse", [](auto& s) { s.OnPointerMove(1, 1); s.OnPointerDown(1, 1); s.OnPointerUp(2, 2); },
                 {T::PointerMove, T::PointerDown, T::PointerUp}},
    DesktopCase {"first_finger_only", [](auto& s) {
                     s.OnTouchDown(7, 1, 1); s.OnTouchDown(8, 5, 5); s.OnTouchMove(8, 6, 6);
                     s.OnTouchMove(7, 2, 2); s.OnTouchUp(8, 6, 6); s.OnTouchUp(7, 2, 2);
                 },
                 {T::PointerDown, T::PointerMove, T::PointerUp}},
    DesktopCase {"mouse_ignored_while_touching", [](auto& s) {
                     s.OnTouchDown(1, 1, 1); s.OnPointerDown(3, 3); s.OnPointerUp(3, 3); s.OnTouchUp(1, 1, 1);
                 },
                 {T::PointerDown, T::PointerUp}},
    DesktopCase {"focus_loss_forgets_the_finger", [](auto& s) {
                     s.OnTouchDown(1, 1, 1); s.OnFocus(false); s.OnTouchUp(1, 1, 1); s.OnPointerDown(2, 2);
                 },
                 {T::PointerDown, T::FocusLost, T::PointerDown}},
    DesktopCase {"keys", [](auto& s) { s.OnKey(Key::A, true); s.OnKey(Key::A, false); s.OnFocus(true); },
                 {T::KeyDown, T::KeyUp}}),
    [](const auto& info) { return std::string(info.param.name); });

// KeyFromName returns the first match, so a name listed twice in the table would fail here for the
// later key.
TEST(Key, NamesAndCharactersRoundTrip) {
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromChar('q'), Key::Q);
    EXPECT_EQ(KeyFromChar('Q'), Key::Q);
    EXPECT_EQ(KeyFromChar('7'), Key::Digit7);
    EXPECT_EQ(KeyFromChar(27), Key::Escape);
    EXPECT_EQ(KeyFromChar('-'), std::nullopt);
    EXPECT_EQ(KeyFromName("Tab"), std::nullopt);
}

}  // namespace
}  // namespace engine
