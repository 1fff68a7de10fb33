#include "game/characters/UIJoystick.h"

#include "core/TimeScaleManager.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {
namespace {

using engine::Vector2;

std::string ShippedJoystick() {
    const char* root = std::getenv("TALLOWMERE_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/content/ui/joystick.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped joystick on a 1080 × 1920 canvas at scale 1: a 300-pixel base, so the radius is 150 pixels and the
// base rests at (540, 1920 × 0.78).
class UIJoystickTest : public CharacterTestWorld {
protected:
    static constexpr float kRadius = 150.f;
    static constexpr Vector2 kRest {540.f, 1497.6f};

    UIJoystickTest() {
        m_ui->SetScreenSize({1080.f, 1920.f});
        engine::GameObject& canvas = Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        m_canvas = &canvas;
        AddTemplate("ui/joystick", ShippedJoystick());
        engine::GameObject& object = engine::Instantiate(*Content().FindTemplate("ui/joystick"), &canvas.GetTransform());
        m_joystick = object.GetComponent<UIJoystick>();
        Frames(2);   // laid out, then alive
    }

    // Runs the script from the next frame on, one frame per action frame, until its last action has been read.
    void Play(std::unique_ptr<engine::ScriptedInputSource> script) {
        const int frames = script->LastFrame() + 1;
        Script(std::move(script));
        Frames(frames);
    }

    static float Distance(Vector2 a, Vector2 b) { return glm::length(a - b); }

    engine::GameObject* m_canvas = nullptr;
    UIJoystick* m_joystick = nullptr;
};

TEST_F(UIJoystickTest, ComesAliveAtRestWithItsRadius) {
    ASSERT_TRUE(m_joystick->IsCreated());
    EXPECT_FLOAT_EQ(m_joystick->Radius(), kRadius);
    EXPECT_NEAR(Distance(m_joystick->DefaultPosition(), kRest), 0.f, 0.01f);
    EXPECT_EQ(m_joystick->Direction(), Vector2(0.f, 0.f));
}

struct Action {
    enum Kind { Press, Move, Release } kind;
    Vector2 at;
};

struct JoystickCase {
    const char* name;
    std::vector<Action> actions;   // one per frame
    Vector2 output;
    Vector2 unclamped;
    bool down;
};

class JoystickOutput : public UIJoystickTest, public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(JoystickOutput, GivesTheVectorOfTheLastFrame) {
    const JoystickCase& c = GetParam();
    auto script = std::make_unique<engine::ScriptedInputSource>();
    for (size_t i = 0; i < c.actions.size(); ++i) {
        const Action& a = c.actions[i];
        const int frame = static_cast<int>(i);
        if (a.kind == Action::Press) script->Press(frame, a.at);
        if (a.kind == Action::Move) script->Move(frame, a.at);
        if (a.kind == Action::Release) script->Release(frame, a.at);
    }
    Play(std::move(script));
    EXPECT_NEAR(m_joystick->Horizontal(), c.output.x, 1e-5f);
    EXPECT_NEAR(m_joystick->Vertical(), c.output.y, 1e-5f);
    EXPECT_NEAR(m_joystick->HorizontalUnclamped(), c.unclamped.x, 1e-5f);
    EXPECT_NEAR(m_joystick->VerticalUnclamped(), c.unclamped.y, 1e-5f);
    EXPECT_EQ(m_joystick->JoystickDown(), c.down);
    EXPECT_LE(glm::length(m_joystick->Direction()), 1.f + 1e-6f);
}

constexpr float kHalfSqrt2 = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(Joystick, JoystickOutput, ::testing::Values(
    // No dead zone: a pixel and a half off the touch-down point already steers, proportionally.
    JoystickCase{"one_and_a_half_pixels_steer", {{Action::Press, {300, 800}}, {Action::Move, {301.5f, 800}}},
                 {0.01f, 0}, {0.01f, 0}, true},
    JoystickCase{"press_without_moving_is_zero", {{Action::Press, {300, 800}}}, {0, 0}, {0, 0}, true},
    // The origin is wherever the pointer went down, not the resting place.
    JoystickCase{"origin_floats_to_the_press", {{Action::Press, {200, 300}}, {Action::Move, {275, 300}}},
                 {0.5f, 0}, {0.5f, 0}, true},
    JoystickCase{"drag_up_screen_steers_forward", {{Action::Press, {300, 800}}, {Action::Move, {300, 725}}},
                 {0, 0.5f}, {0, 0.5f}, true},
    JoystickCase{"twice_the_radius_clamps_to_one", {{Action::Press, {300, 800}}, {Action::Move, {600, 800}}},
                 {1, 0}, {2, 0}, true},
    JoystickCase{"diagonal_past_the_radius_has_length_one",
                 {{Action::Press, {300, 800}}, {Action::Move, {600, 500}}}, {kHalfSqrt2, kHalfSqrt2}, {2, 2}, true},
    JoystickCase{"release_zeroes_at_once",
                 {{Action::Press, {300, 800}}, {Action::Move, {375, 800}}, {Action::Release, {375, 800}}},
                 {0, 0}, {0, 0}, false},
    JoystickCase{"a_new_press_starts_from_its_own_point",
                 {{Action::Press, {300, 800}}, {Action::Move, {450, 800}}, {Action::Release, {450, 800}},
                  {Action::Press, {700, 1200}}, {Action::Move, {700, 1275}}},
                 {0, -0.5f}, {0, -0.5f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIJoystickTest, KnobGlidesBackAfterReleaseThenBaseJumpsHome) {
    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Press(0, {300, 800}).Move(1, {400, 800}).Release(2, {400, 800});
    Play(std::move(script));
    EXPECT_FALSE(m_joystick->JoystickDown());
    EXPECT_GT(Distance(m_joystick->KnobPosition(), m_joystick->CenterPosition()), 2.f);   // still gliding

    // Until the knob is within 2 pixels of the centre the base waits at the touch-down point; on that frame it
    // is home at once (reset speed 0), the knob and the centre with it.
    int framesAway = 0;
    while (Distance(m_joystick->BasePosition(), kRest) > 0.01f) {
        ASSERT_LT(framesAway, 300);
        EXPECT_NEAR(Distance(m_joystick->BasePosition(), {300, 800}), 0.f, 0.01f);
        Frames(1);
        ++framesAway;
    }
    EXPECT_LT(Distance(m_joystick->KnobPosition(), m_joystick->CenterPosition()), 2.f);
    EXPECT_NEAR(Distance(m_joystick->CenterPosition(), kRest), 0.f, 2.f);
    EXPECT_GT(framesAway, 10);   // the glide takes a while at 0.25 s smoothing
    Frames(2);                   // the rectangles follow on the next layout pass
    const auto* base = engine::RectTransform::Of(m_joystick->GetGameObject());
    EXPECT_NEAR(Distance(base->ScreenPosition(), kRest), 0.f, 0.5f);
}

struct ResizeCase {
    const char* name;
    Vector2 screen;     // pixels after the resize
    Vector2 rest;       // where the base then rests
    float radius;
    bool heldAcross;    // the finger is down (and off the resting place) while the window changes
};

class JoystickResize : public UIJoystickTest, public ::testing::WithParamInterface<ResizeCase> {};

// The canvas fits the width: its scale and so the base's size and place follow the screen.
TEST_P(JoystickResize, TheRestingPlaceAndRadiusFollowTheNewSize) {
    const ResizeCase& c = GetParam();
    if (c.heldAcross) {
        auto script = std::make_unique<engine::ScriptedInputSource>();
        script->Press(0, {300, 800}).Move(1, {360, 800});
        Play(std::move(script));
        ASSERT_TRUE(m_joystick->JoystickDown());
    }
    m_ui->SetScreenSize(c.screen);
    auto release = std::make_unique<engine::ScriptedInputSource>();
    release->Release(0, {360, 800});
    Play(std::move(release));
    Frames(120);   // glide home, then lay out
    ASSERT_TRUE(m_joystick->IsCreated());
    EXPECT_NEAR(Distance(m_joystick->DefaultPosition(), c.rest), 0.f, 0.5f);
    EXPECT_NEAR(Distance(m_joystick->BasePosition(), c.rest), 0.f, 0.5f);
    EXPECT_NEAR(m_joystick->Radius(), c.radius, 0.01f);
    const auto* base = engine::RectTransform::Of(m_joystick->GetGameObject());
    EXPECT_NEAR(Distance(base->ScreenPosition(), c.rest), 0.f, 0.5f) << "the rectangle is there too";

    // And it steers from its new radius.
    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Press(0, {100, 100}).Move(1, {100 + c.radius / 2, 100});
    Play(std::move(script));
    EXPECT_NEAR(m_joystick->Horizontal(), 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Joystick, JoystickResize, ::testing::Values(
    ResizeCase{"half_size_at_rest", {540, 960}, {270, 748.8f}, 75, false},
    ResizeCase{"wider_at_rest", {1440, 1920}, {720, 1497.6f}, 200, false},
    ResizeCase{"half_size_while_held", {540, 960}, {270, 748.8f}, 75, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIJoystickTest, NonZeroResetSpeedEasesTheBaseHome) {
    m_joystick->m_resetLerpSpeed = 5;   // 5 × 0.02 s: a tenth of the way per frame
    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Press(0, {300, 800}).Release(1, {300, 800});
    Play(std::move(script));
    // The knob never left the centre, so the base starts home on the release frame.
    const float expected = 0.9f * Distance({300, 800}, kRest);
    EXPECT_NEAR(Distance(m_joystick->BasePosition(), kRest), expected, 0.01f);
    Frames(1);
    EXPECT_NEAR(Distance(m_joystick->BasePosition(), kRest), 0.9f * expected, 0.01f);
}

TEST_F(UIJoystickTest, PausedJoystickRestsWhateverTheFingerDoes) {
    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Press(0, {300, 800}).Move(1, {400, 800}).Move(2, {420, 700}).Move(3, {440, 600});
    Script(std::move(script));
    Frames(2);
    ASSERT_NEAR(m_joystick->Horizontal(), 100.f / kRadius, 1e-5f);

    TimeScaleManager::Pause();
    Frames(2);
    EXPECT_NEAR(Distance(m_joystick->BasePosition(), kRest), 0.f, 0.01f);
    EXPECT_NEAR(Distance(m_joystick->KnobPosition(), m_joystick->CenterPosition()), 0.f, 1e-4f);
    EXPECT_NEAR(Distance(m_joystick->CenterPosition(), kRest), 0.f, 0.01f);
    EXPECT_TRUE(m_joystick->JoystickDown());   // kept from before the pause
    EXPECT_EQ(m_joystick->Direction(), Vector2(0.f, 0.f));

    TimeScaleManager::Unpause();
    auto next = std::make_unique<engine::ScriptedInputSource>();
    next->Press(0, {500, 1000}).Move(1, {530, 1000});
    Play(std::move(next));
    EXPECT_NEAR(m_joystick->Horizontal(), 30.f / kRadius, 1e-5f);
}

TEST_F(UIJoystickTest, PressOnAnotherElementIsNotTheJoysticks) {
    engine::GameObject& button = Create("Button", &m_canvas->GetTransform());
    auto& rect = button.AddComponent<engine::RectTransform>();
    rect.Place({0, 1}, {0, 1}, {0, 0}, {200, 200});   // the top-left corner of the screen
    button.AddComponent<engine::Image>();
    Frames(1);

    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Press(0, {100, 100}).Move(1, {400, 400}).Release(2, {400, 400}).Press(3, {600, 900}).Move(4, {660, 900});
    Script(std::move(script));
    Frames(2);
    EXPECT_FALSE(m_joystick->JoystickDown());   // dragged off the button: still the button's press
    EXPECT_EQ(m_joystick->Direction(), Vector2(0.f, 0.f));
    EXPECT_NEAR(Distance(m_joystick->BasePosition(), kRest), 0.f, 0.01f);
    Frames(3);
    EXPECT_TRUE(m_joystick->JoystickDown());
    EXPECT_NEAR(m_joystick->Horizontal(), 60.f / kRadius, 1e-5f);
}

TEST_F(UIJoystickTest, VisibleSwitchesEveryGraphic) {
    ASSERT_TRUE(m_joystick->Visible());
    m_joystick->SetVisible(false);
    EXPECT_FALSE(m_joystick->Visible());
    std::vector<engine::Graphic*> graphics;
    m_joystick->GetGameObject().GetComponentsInChildren(graphics, true);
    ASSERT_EQ(graphics.size(), 3u);
    for (const engine::Graphic* graphic : graphics) EXPECT_FALSE(graphic->Enabled());
}

}  // namespace
}  // namespace game
