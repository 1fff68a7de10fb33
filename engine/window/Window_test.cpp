/*
 * Feeds hand-built SDL events to a real hidden window and checks what arrives in the engine's Time
 * and Input, then runs DesktopLoop on the same window. Events mostly go straight to HandleEvent;
 * the pump and loop tests use SDL's own queue instead. Input is gathered per frame, so the tests
 * call Frames(1) between sending an event and reading pointer or key state, while Time's notices
 * can be read at once. Where no window can be opened, the tests are skipped.
 */
#include "engine/window/DesktopLoop.h"
#include "engine/window/Window.h"

#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

#include <SDL.h>

#include <functional>

namespace engine {
namespace {

// One hidden window for the whole suite: opening a GL context is the slow part.
class WindowTest : public TestWorld {
protected:
    // Ownership passes to the static pointer until TearDownTestSuite deletes it. Create returns
    // null on failure, which SetUp turns into a skip.
    static void SetUpTestSuite() { s_window = Window::Create({.offscreen = true}).release(); }
    // The parameterised fixtures below inherit this pair and are suites of their own, so each
    // opens and closes its own window; the null keeps a deleted one from being reused.
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }
    void SetUp() override {
        // The skip leaves SetUp and keeps the test body from running, so GetWindow never
        // dereferences null.
        if (!s_window) GTEST_SKIP() << "no OpenGL 3.3 window can be opened here (no display, no EGL)";
        m_input = &GetEngine().AddSystem(std::make_unique<Input>(std::make_unique<DesktopInputSource>()));
        // Opening a window queues events of its own, and an earlier test may leave some behind;
        // they would mix with those the pump and loop tests push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    Window& GetWindow() { return *s_window; }

    static Window* s_window;
    Input* m_input = nullptr;
};
Window* WindowTest::s_window = nullptr;

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

// The default `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event SDL made
// from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e {};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Here x and y are fractions of the window from 0 to 1, unlike the window units of MouseButton.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e {};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e {};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST_F(WindowTest, OpensPortraitCoreContext) {
    // The size is the WindowOptions default, and the finger cases further down count on these 540
    // x 960 pixels.
    EXPECT_EQ(GetWindow().DrawableSize(), (PixelSize {540, 960}));
    EXPECT_NE(GetWindow().GlVersion().find("Core"), std::string::npos) << GetWindow().GlVersion();
}

TEST_F(WindowTest, QuitNotifiesOnceAndRequestsQuit) {
    int quits = 0;
    auto subscription = GetTime().OnApplicationQuit.Subscribe([&] { ++quits; });
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    GetWindow().HandleEvent(quit, GetEngine());
    // By now QuitRequested is true, so the second event changes nothing and the count stays at 1.
    GetWindow().HandleEvent(quit, GetEngine());
    EXPECT_TRUE(GetEngine().QuitRequested());
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, FocusLossReachesTimeAndReleasesThePointer) {
    std::vector<bool> notices;
    auto subscription = GetTime().OnFocusChanged.Subscribe([&](bool focused) { notices.push_back(focused); });
    GetWindow().HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), GetEngine());
    // The press becomes held state only when a frame collects it; without this there would be
    // nothing for the focus loss to release.
    Frames(1);
    ASSERT_TRUE(m_input->PointerHeld());

    GetWindow().HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), GetEngine());
    Frames(1);
    EXPECT_FALSE(GetTime().HasFocus());
    // No button-up event was sent, so the release can only come from the focus loss.
    EXPECT_FALSE(m_input->PointerHeld());

    GetWindow().HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), GetEngine());
    EXPECT_TRUE(GetTime().HasFocus());
    EXPECT_EQ(notices, (std::vector<bool> {false, true}));
}

TEST_F(WindowTest, MinimiseAndRestorePauseTheApplication) {
    std::vector<bool> notices;
    auto subscription = GetTime().OnApplicationPause.Subscribe([&](bool paused) { notices.push_back(paused); });
    // A restore without a minimise before it (a maximised window put back) is no resume.
    GetWindow().HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), GetEngine());
    GetWindow().HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), GetEngine());
    EXPECT_TRUE(GetTime().IsApplicationPaused());
    GetWindow().HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), GetEngine());
    EXPECT_FALSE(GetTime().IsApplicationPaused());
    // Two notices for three events: the first restore found no minimise to undo and sent none.
    EXPECT_EQ(notices, (std::vector<bool> {true, false}));
}

// A scripted helper layered over the desktop source (an unattended consent tap) must not cut the person off.
TEST_F(WindowTest, MouseAndKeysReachTheDesktopSourceBeneathALayer) {
    // Beneath() lets the window find the desktop source under this layer, and Collect passes that
    // source's events up to Input. Both are needed for a press to arrive.
    class PassThrough final : public InputSource {
    public:
        explicit PassThrough(std::unique_ptr<InputSource> beneath) : m_beneath(std::move(beneath)) {}
        void Collect(int frame, std::vector<InputEvent>& out) override { m_beneath->Collect(frame, out); }
        InputSource* Beneath() override { return m_beneath.get(); }

    private:
        std::unique_ptr<InputSource> m_beneath;
    };
    // Replaces the plain desktop source that SetUp installed, so the only one left to find is the
    // one under the layer.
    m_input->SetSource(std::make_unique<PassThrough>(std::make_unique<DesktopInputSource>()));
    GetWindow().HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), GetEngine());
    GetWindow().HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_w), GetEngine());
    Frames(1);
    EXPECT_TRUE(m_input->PointerPressed());
    EXPECT_TRUE(m_input->KeyDown(Key::W));
}

// The position is in framebuffer pixels and is compared only when a press is expected, so the
// ignored cases leave it empty.
struct PointerCase {
    const char* name;
    std::vector<SDL_Event> events;
    bool pressed;
    Vector2 position;
};

class WindowPointer : public WindowTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(WindowPointer, ReachesInput) {
    // The whole list is sent before one frame runs, so both fingers of the two-finger case land in
    // the same frame.
    for (const SDL_Event& e : GetParam().events) GetWindow().HandleEvent(e, GetEngine());
    Frames(1);
    EXPECT_EQ(m_input->PointerPressed(), GetParam().pressed);
    if (GetParam().pressed) {
        EXPECT_FLOAT_EQ(m_input->PointerPosition().x, GetParam().position.x);
        EXPECT_FLOAT_EQ(m_input->PointerPosition().y, GetParam().position.y);
    }
}

// Finger positions scale by the 540 x 960 framebuffer: 0.5 and 0.25 give 270 and 240. With two
// fingers the pointer stays with the first at 54, 96; the second would have put it at 486, 864.
INSTANTIATE_TEST_SUITE_P(Window, WindowPointer, ::testing::Values(
    PointerCase {"left_button", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)}, true, {100, 200}},
    PointerCase {"right_button_ignored", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200)}, false, {}},
    PointerCase {"mouse_made_from_touch_ignored",
                 {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID)}, false, {}},
    PointerCase {"finger_in_window_pixels", {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}, true, {270, 240}},
    PointerCase {"second_finger_does_not_steal",
                 {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)}, true, {54, 96}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    SDL_Keycode code;
    Key key;
};

class WindowKey : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Follows one key through press, auto-repeat and release, with a frame after each, since KeyDown
// and KeyUp tell of a change in the latest frame and KeyHeld of the lasting state.
TEST_P(WindowKey, MapsToEngineKey) {
    GetWindow().HandleEvent(KeyEvent(SDL_KEYDOWN, GetParam().code), GetEngine());
    Frames(1);
    EXPECT_TRUE(m_input->KeyDown(GetParam().key));
    // An auto-repeat is not a new press, and the key stays held until its release arrives.
    GetWindow().HandleEvent(KeyEvent(SDL_KEYDOWN, GetParam().code, true), GetEngine());
    Frames(1);
    EXPECT_FALSE(m_input->KeyDown(GetParam().key));
    EXPECT_TRUE(m_input->KeyHeld(GetParam().key));
    GetWindow().HandleEvent(KeyEvent(SDL_KEYUP, GetParam().code), GetEngine());
    Frames(1);
    EXPECT_TRUE(m_input->KeyUp(GetParam().key));
}

// The cases cover the three routes in KeyFromSdl: named keys, the ASCII range, and both ends of
// the function key range, where F12 is F1 + 11.
INSTANTIATE_TEST_SUITE_P(Window, WindowKey, ::testing::Values(
    KeyCase {"letter", SDLK_w, Key::W},
    KeyCase {"digit", SDLK_7, Key::Digit7},
    KeyCase {"arrow", SDLK_LEFT, Key::Left},
    KeyCase {"escape_is_back", SDLK_ESCAPE, Key::Escape},
    KeyCase {"phone_back_is_escape", SDLK_AC_BACK, Key::Escape},
    KeyCase {"keypad_enter", SDLK_KP_ENTER, Key::Enter},
    KeyCase {"first_function_key", SDLK_F1, Key::F1},
    KeyCase {"last_function_key", SDLK_F12, Key::F12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, PumpDrainsQueuedEvents) {
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    GetWindow().PumpEvents(GetEngine());
    Frames(1);
    EXPECT_TRUE(m_input->PointerPressed());
    // With a null pointer SDL_PollEvent only reports whether something is waiting and removes
    // nothing; 0 means the queue is empty.
    EXPECT_EQ(SDL_PollEvent(nullptr), 0);
}

TEST_F(WindowTest, LoopRunsFramesUntilQuit) {
    DesktopLoop loop(GetEngine(), GetWindow());
    // Each frame, the first included, is given the fixed 0.1 seconds, so three add up to 0.3
    // whatever the machine's speed.
    EXPECT_EQ(loop.Run({.maxFrames = 3, .fixedDelta = 0.1f}), 3);
    EXPECT_NEAR(GetTime().UnscaledTime(), 0.3, 1e-6);

    // The real clock: whatever passed, it is more than nothing.
    EXPECT_EQ(loop.Run({.maxFrames = 2}), 2);
    EXPECT_GT(GetTime().UnscaledTime(), 0.3);

    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The loop pumps events before it runs a frame, so the queued quit ends it with a count of 0.
    // This comes last because the quit request stays set and would end later runs at once.
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_TRUE(GetEngine().QuitRequested());
}

}  // namespace
}  // namespace engine
