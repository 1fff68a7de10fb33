/*
 * Checks how the player's input combines the joystick with the keyboard and when it must report
 * zero. The fixture builds a HUD joystick and a hero from templates; a parameterized test then
 * feeds scripted keys and touches, changes one game condition and reads the resulting vector. A
 * last test follows a key press through to the hero's velocity and facing.
 */
#include "game/characters/PlayerInput.h"

#include "engine/content/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterTestWorld.h"
#include "game/characters/KeyboardInput.h"
#include "game/characters/UIJoystick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {
namespace {

using engine::Key;
using engine::Vector2;

// Reads the real content file, so the tests depend on its values. The root comes from the
// environment or else is the working directory; a file that cannot be opened yields an empty
// string.
std::string ShippedJoystickText() {
    const char* root = std::getenv("TALLOWMERE_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/content/ui/joystick.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped joystick (radius 150 pixels) on the HUD, and a player object with the keyboard beside its input.
class PlayerInputTest : public CharacterTestWorld {
protected:
    // The joystick must be on the HUD before the frames run, and the template must be added before
    // it is instantiated.
    PlayerInputTest() {
        m_ui->SetScreenSize({1080.f, 1920.f});
        engine::GameObject& canvas = Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        AddTemplate("ui/joystick", ShippedJoystickText());
        m_joystick = engine::Instantiate(*Content().FindTemplate("ui/joystick"), &canvas.GetTransform())
                         .GetComponent<UIJoystick>();
        m_hud->m_joystick = m_joystick;

        // KeyboardInput stands before PlayerInput here, so a lookup that simply took the first
        // input component would pick the wrong one.
        AddTemplate("hero", R"({"object": {"name": "Hero", "tag": "Player", "components": [
            {"type": "Rigidbody", "m_useGravity": false, "m_freezeRotationX": true, "m_freezeRotationY": true,
             "m_freezeRotationZ": true},
            {"type": "SphereCollider"}, {"type": "KeyboardInput"}, {"type": "PlayerInput"},
            {"type": "CharacterTransform"}, {"type": "CharacterMovement", "m_footstepSoundId": ""}]}})");
        m_hero = &engine::Instantiate(*Content().FindTemplate("hero"));
        m_input = m_hero->GetComponent<PlayerInput>();
        // Lets the hero's Start run, which is where PlayerInput collects the keyboard as an extra
        // input.
        Frames(2);
    }

    engine::GameObject* m_hero = nullptr;
    PlayerInput* m_input = nullptr;
    UIJoystick* m_joystick = nullptr;
};

// The keyboard must appear once in the list although the template never names it there.
TEST_F(PlayerInputTest, TheKeyboardFeedsThePlayersInputRatherThanSteeringByItself) {
    EXPECT_EQ(ICharacterInput::Of(*m_hero), m_input);
    ASSERT_EQ(m_input->m_extraInputs.size(), 1u);
    EXPECT_EQ(m_input->m_extraInputs[0].Get(), m_hero->GetComponent<KeyboardInput>());
}

// The defaults describe a level in normal play, so a case expecting zero differs from them in a
// single condition.
struct InputCase {
    const char* name;
    std::vector<Key> keys;
    float joystickDrag;    // pixels to the right of the touch-down point; 0 for no touch
    bool hud = true;
    int popups = 0;
    bool level = true;
    bool playing = true;
    bool enabled = true;
    Vector2 expected {0.f, 0.f};
};

class PlayerInputVector : public PlayerInputTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(PlayerInputVector, CombinesJoystickAndKeysWhenThePlayerMayMove) {
    const InputCase& c = GetParam();
    auto script = std::make_unique<engine::ScriptedInputSource>();
    // The keys go down at frame 0 and are never released, so they are still held when the vector
    // is read.
    for (Key key : c.keys) script->KeyDown(0, key);
    // The touch goes down at frame 0 and is dragged at frame 1, which is why two frames are run
    // below.
    if (c.joystickDrag != 0) script->Press(0, {400, 900}).Move(1, {400 + c.joystickDrag, 900});
    Script(std::move(script));
    Frames(2);
    // The conditions change only after the input is held, so a zero result comes from the input
    // being refused, not from input that never arrived.
    m_hud->SetPresent(c.hud);
    m_hud->m_popupWindowCount = c.popups;
    if (!c.playing) Level().CompleteLevel();
    if (!c.level) RemoveLevel();
    m_input->SetEnabled(c.enabled);
    const Vector2 v = m_input->GetInputVector();
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
}

// Two keys give (1, -1), whose length is the square root of 2; divided by it, each part is about
// 0.7071 in size.
constexpr float kDiagonal = 0.70710678f;
// Half a joystick push plus W gives (0.5, 1), with length about 1.118. Scaled to length 1 that is
// about (0.447, 0.894), or 1 and 2 over the square root of 5.
const float kTwoOverSqrt5 = 2.f / std::sqrt(5.f);

// After the drag the values are HUD present, popup count, level present, level playing and input
// enabled. A drag of 75 on the 150 pixel radius gives 0.5, which stays unscaled because only
// vectors longer than 1 are shortened.
INSTANTIATE_TEST_SUITE_P(PlayerInput, PlayerInputVector, ::testing::Values(
    InputCase{"joystick_alone", {}, 75, true, 0, true, true, true, {0.5f, 0}},
    InputCase{"w_walks_forward", {Key::W}, 0, true, 0, true, true, true, {0, 1}},
    InputCase{"arrows_too", {Key::Left}, 0, true, 0, true, true, true, {-1, 0}},
    InputCase{"diagonal_keys_have_length_one", {Key::S, Key::D}, 0, true, 0, true, true, true, {kDiagonal, -kDiagonal}},
    InputCase{"opposite_keys_cancel", {Key::A, Key::D}, 0, true, 0, true, true, true, {0, 0}},
    InputCase{"joystick_and_keys_sum_to_length_one", {Key::W}, 75, true, 0, true, true, true,
              {kTwoOverSqrt5 / 2, kTwoOverSqrt5}},
    InputCase{"popup_window_open", {Key::W}, 75, true, 1, true, true, true, {0, 0}},
    InputCase{"level_not_being_played", {Key::W}, 75, true, 0, true, false, true, {0, 0}},
    InputCase{"no_level", {Key::W}, 75, true, 0, false, true, true, {0, 0}},
    InputCase{"no_hud", {Key::W}, 75, false, 0, true, true, true, {0, 0}},
    InputCase{"input_disabled", {Key::W}, 75, true, 0, true, true, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInputTest, ArrowKeysWalkTheHero) {
    auto script = std::make_unique<engine::ScriptedInputSource>();
    // The release is set at frame 100, the number of frames run, so the key is held throughout the
    // walk.
    script->KeyDown(0, Key::Up).KeyUp(100, Key::Up);
    Script(std::move(script));
    Frames(100);
    const auto* body = m_hero->GetComponent<engine::Rigidbody>();
    // The template sets no speed, so this value rests on the defaults of CharacterMovement.
    EXPECT_NEAR(body->Velocity().z, 10.f, 0.1f);
    EXPECT_NEAR(body->Velocity().x, 0.f, 1e-4f);
    // A forward z above 0.999 means the hero has turned to within about 2.6 degrees of the walking
    // direction.
    EXPECT_GT(m_hero->GetTransform().Forward().z, 0.999f);
}

}  // namespace
}  // namespace game
