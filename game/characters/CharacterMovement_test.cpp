/*
 * Runs CharacterMovement in a small physics world and checks speeds, facing, knockback, kill
 * height and footsteps against values worked out by hand. The tests spawn a character from an
 * inline JSON template, set the vector of its FixedInput, advance whole frames of 0.02 s and then
 * read the body or the animator. With drag 5 a step removes a tenth of the horizontal speed, and
 * most expected numbers follow from that factor of 0.9. The footstep tests extend the same fixture
 * with an audio system and count the sounds played.
 */
#include "game/characters/CharacterMovement.h"

#include "audio/AudioManager.h"
#include "audio/GameAudio.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Instantiate.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTestWorld.h"
#include "game/characters/CharacterTransform.h"
#include "game/shared/StatType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// A character floating in the air without gravity, so only its own forces move it: acceleration 50, drag 5, top
// speed 10 (the defaults).
class MovementTest : public CharacterTestWorld {
protected:
    // The extraStatus text is spliced into the CharacterStatus object right after a value, so it
    // has to start with a comma, as in FallenEnemyDies. The footstep sound is left empty here,
    // which keeps audio out of these tests.
    engine::GameObject& Spawn(const std::string& tag, const std::string& extraStatus = "") {
        AddTemplate("character", R"({"object": {"name": "Character", "tag": ")" + tag + R"(",
            "components": [
                {"type": "Rigidbody", "m_useGravity": false, "m_freezeRotationX": true, "m_freezeRotationY": true,
                 "m_freezeRotationZ": true},
                {"type": "SphereCollider", "m_radius": 0.5},
                {"type": "FixedInput"},
                {"type": "CharacterTransform"},
                {"type": "CharacterStatus", "m_takeDamageSoundId": "")" + extraStatus + R"(},
                {"type": "CharacterMovement", "m_footstepSoundId": "", "m_charAnimator": {"ref": "Model"}}],
            "children": [{"name": "Model", "components": [{"type": "CharacterAnimator"}]}]}})");
        engine::GameObject& character = engine::Instantiate(*Content().FindTemplate("character"), Vector3(0, 10, 0),
                                                            engine::Quaternion(1, 0, 0, 0));
        m_body = character.GetComponent<engine::Rigidbody>();
        m_inputSource = character.GetComponent<FixedInput>();
        m_movement = character.GetComponent<CharacterMovement>();
        m_status = character.GetComponent<CharacterStatus>();
        m_animator = character.GetComponentInChildren<CharacterAnimator>();
        m_turning = character.GetComponent<CharacterTransform>();
        // Lets the components finish starting while the body is still at (0, 10, 0), so that is
        // the start position a later rescue returns to.
        Frames(1);
        return character;
    }

    float HorizontalSpeed() const {
        const Vector3 v = m_body->Velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    // Steps until the body stops speeding up; the largest horizontal speed seen on the way.
    float Settle(int steps = 250) {
        // The loop runs the full count without testing for convergence. The gap to the final speed
        // shrinks by 0.9 per step, so 100 steps leave less than 0.01 percent of it and the default
        // 250 far less.
        float highest = 0;
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            highest = std::max(highest, HorizontalSpeed());
        }
        return highest;
    }
    // Reads the rotation the body really has, not the target that CharacterMovement asked for.
    Vector3 Facing() const { return m_body->GetTransform().Forward(); }

    engine::Rigidbody* m_body = nullptr;
    FixedInput* m_inputSource = nullptr;
    CharacterMovement* m_movement = nullptr;
    CharacterStatus* m_status = nullptr;
    CharacterAnimator* m_animator = nullptr;
    CharacterTransform* m_turning = nullptr;
};

// One row of the settled speed table. The expected value is 50 * s * |input| / 5, where s is the
// stat plus the buff: level 1 gives 1.5, a buff of 0.5 makes it 2, and full input then settles at
// 20.
struct SpeedCase {
    const char* name;
    Vector2 input;
    int movementSpeedLevel;            // row of the player's stats table: speed 1, 1.5, 2
    std::optional<float> speedBuff;    // value of a MovementSpeed buff
    float settledSpeed;
};

class SettledSpeed : public MovementTest, public ::testing::WithParamInterface<SpeedCase> {};

// Drag balances the acceleration exactly at the cap, so the cap never has to act on the way up.
TEST_P(SettledSpeed, DragBalancesAccelerationWithoutTheCap) {
    const SpeedCase& c = GetParam();
    Record().m_statLevels->Set(static_cast<int>(StatType::MovementSpeed), c.movementSpeedLevel);
    if (c.speedBuff) Record().m_buffs->Set(static_cast<int>(BuffType::MovementSpeed), BuffData{*c.speedBuff, 100.f});
    Spawn("Player");
    m_inputSource->m_vector = c.input;
    const float highest = Settle();
    EXPECT_NEAR(HorizontalSpeed(), c.settledSpeed, 0.01f * c.settledSpeed);
    // The speed climbs toward its limit from below, so a peak clearly above the settled value
    // would mean an overshoot.
    EXPECT_LE(highest, c.settledSpeed * 1.001f);
    const Vector3 v = m_body->Velocity();
    // The cross product of velocity and input is zero when the two are parallel: for the diagonal
    // case 7.07 * -0.707 - (-7.07) * 0.707 = 0.
    EXPECT_NEAR(v.x * c.input.y - v.z * c.input.x, 0.f, 1e-3f);   // along the input
}

// The lambda at the end builds the test names from the name field, so names must be unique within
// the suite and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Movement, SettledSpeed, ::testing::Values(
    SpeedCase{"full_deflection_reaches_top_speed", {1, 0}, 0, std::nullopt, 10},
    SpeedCase{"half_deflection_half_speed", {0, 0.5f}, 0, std::nullopt, 5},
    SpeedCase{"diagonal_full_deflection", {0.70710678f, -0.70710678f}, 0, std::nullopt, 10},
    SpeedCase{"speed_stat_scales_acceleration_and_cap", {1, 0}, 1, std::nullopt, 15},
    SpeedCase{"speed_buff_adds_to_the_stat", {1, 0}, 1, 0.5f, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, ReleasedCharacterComesToRestFacingWhereItWent) {
    Spawn("Player");
    m_inputSource->m_vector = {1, 0};
    Settle(100);
    m_inputSource->m_vector = {0, 0};
    // 150 steps cut 10 m/s to about 10 * 0.9^150, far below 0.01. On the way the speed passes 0.1
    // m/s, from where the target rotation is simply the body's own.
    Settle(150);
    EXPECT_LT(HorizontalSpeed(), 0.01f);
    EXPECT_NEAR(Facing().x, 1.f, 1e-3f);   // turned toward +X while walking, and kept it
    // Target and body agree at rest, so nothing is left that would turn the standing character.
    EXPECT_NEAR(engine::Angle(m_turning->TargetRotation(), m_body->Rotation()), 0.f, 0.1f);
}

// One step from a horizontal speed of 20 with no input: the cap sets 10, then the drag of that step (computed
// from the 20 read before it) takes 20 × 5 × 0.02 = 2 more.
TEST_F(MovementTest, CapActsOnlyAboveTopSpeedAndKeepsTheVerticalSpeed) {
    Spawn("Player");
    // The upward 4 must come through unchanged: gravity is off, the drag is horizontal and the
    // clamp writes the old vertical speed back.
    m_body->SetVelocity({20, 4, 0});
    Frames(1);
    EXPECT_NEAR(m_body->Velocity().x, 8.f, 1e-3f);
    EXPECT_NEAR(m_body->Velocity().y, 4.f, 1e-3f);   // going up a slope is not slowed by the cap
}

TEST_F(MovementTest, KnockbackSuspendsCapAndTurning) {
    Spawn("Player");
    m_inputSource->m_vector = {0, 1};
    // Brings the body to about 10 m/s along +Z, so the later push along X leaves it sliding at an
    // angle to its facing.
    Settle(100);
    ASSERT_NEAR(Facing().z, 1.f, 1e-3f);
    m_inputSource->m_vector = {0, 0};
    m_movement->AddKnockBackForce({20, 0, 0}, 0.5f);   // 1 kg: +20 m/s along X at once
    Frames(1);
    EXPECT_GT(HorizontalSpeed(), 15.f);
    EXPECT_NEAR(Facing().z, 1.f, 1e-3f);
    Frames(20);   // 0.42 s into the knockback
    EXPECT_TRUE(m_movement->IsKnockedBack());
    EXPECT_NEAR(Facing().z, 1.f, 1e-3f);
    // 31 steps of 0.02 s make 0.62 s, past the 0.5 s of the knockback.
    Frames(10);
    EXPECT_FALSE(m_movement->IsKnockedBack());
    // Gives the character time to turn while it still slides faster than 0.1 m/s; below that the
    // facing would stay where it is.
    Frames(30);
    const Vector3 v = m_body->Velocity();
    EXPECT_GT(glm::dot(Facing(), glm::normalize(Vector3(v.x, 0, v.z))), 0.999f);   // turned toward its slide
    // Drag shrinks both components by the same factor, so the slide keeps the direction of (20,
    // 10), which is about 0.89 along X.
    EXPECT_GT(Facing().x, 0.8f);
}

TEST_F(MovementTest, WalkSpeedIsTheSquareOfTheSpeedRatio) {
    Spawn("Player");
    m_inputSource->m_vector = {0.5f, 0};
    Settle();
    // Half input settles at 5 m/s under a cap of 10, and (5 / 10)² is 0.25 with the default
    // animation factor of 1.
    EXPECT_NEAR(m_animator->WalkSpeed(), 0.25f, 0.005f);
}

TEST_F(MovementTest, DisablingStopsAtOnceWhileTheInputIsHeld) {
    Spawn("Player");
    m_inputSource->m_vector = {1, 0};
    Settle(100);
    m_movement->SetMovementEnabled(false);
    Frames(1);
    EXPECT_LT(glm::length(m_body->Velocity()), 1e-4f);
    // The velocity is cleared anew in each step, so the held input must not build up speed over
    // several frames either.
    Frames(10);
    EXPECT_LT(glm::length(m_body->Velocity()), 1e-4f);
    m_movement->SetMovementEnabled(true);
    Frames(10);
    // With the input still held the speed restarts from zero and reaches 10 * (1 - 0.9^10), about
    // 6.5 m/s, in ten steps.
    EXPECT_GT(HorizontalSpeed(), 1.f);
}

TEST_F(MovementTest, FallenPlayerReappearsAtItsStartWithItsFallingSpeed) {
    Level().m_killY = -5;
    Spawn("Player");
    // Off in X and Z as well as below the kill height, so the check covers the return of the whole
    // position.
    m_body->SetPosition({3, -6, 2});
    m_body->SetVelocity({0, -7, 0});
    Frames(1);
    // The rescue happens in FixedUpdate, before the physics of the same step moves the body, so it
    // ends 7 * 0.02 = 0.14 metres from its start.
    EXPECT_NEAR(glm::length(m_body->Position() - Vector3(0, 10, 0)), 7.f * kStep, 1e-3f);
    EXPECT_NEAR(m_body->Velocity().y, -7.f, 1e-3f);
}

TEST_F(MovementTest, FallenEnemyDies) {
    Level().m_killY = -5;
    Spawn("Enemy", R"(, "m_stats": {"maxHealth": 30})");
    // A far-off starting value, so the check on the position below fails if the death event never
    // arrives.
    Vector3 attacker {1e9f};
    auto death = m_status->OnDeath.Subscribe([&](Vector3 at) { attacker = at; });
    ASSERT_EQ(m_status->GetHealth(), 30);
    m_body->SetPosition({0, -6, 0});
    Frames(1);
    EXPECT_TRUE(m_status->IsDead());
    EXPECT_NEAR(attacker.y, -6.f, 1e-3f);   // its own position
    EXPECT_LT(m_body->Position().y, -5.f);  // not rescued
}

TEST_F(MovementTest, WithoutALevelNothingIsRescued) {
    RemoveLevel();
    Spawn("Player");
    // With no LevelManager there is no kill height to compare with, and without gravity the body
    // stays at -60.
    m_body->SetPosition({0, -60, 0});
    Frames(1);
    EXPECT_LT(m_body->Position().y, -59.f);
}

// ------------------------------------------------------------------------------------------------ footsteps

std::string ShippedContent(const std::string& name) {
    // Without the environment variable the content folder is looked up below the working
    // directory.
    const char* root = std::getenv("TALLOWMERE_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/content/" + name + ".json");
    std::stringstream text;
    // A file that cannot be opened adds nothing here, so the function returns an empty string
    // instead of reporting an error.
    text << file.rdbuf();
    return text.str();
}

struct FootstepCase {
    const char* name;
    Vector2 input;
    float animationSpeed;   // the animator's playback rate
    bool animated;          // with the shipped hero's animation driver
    float stepsPerSecond;
};

// A floating character walking with the shipped hero's animation, and an audio manager whose footstep sound lasts
// longer than the test, so every footstep played is still among its one-shots at the end.
class Footsteps : public MovementTest, public ::testing::WithParamInterface<FootstepCase> {
protected:
    // Registers the audio components and data types before adding the content that names them, and
    // plays without a sound device. The sound table has to exist before the AudioManager that
    // refers to it is instantiated.
    Footsteps() {
        GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions {.useDevice = false, .capture = {}}));
        engine::RegisterAudioComponents(Content().Components());
        engine::RegisterAudioDataTypes(Content());
        RegisterGameAudioContent(Content());
        for (const char* clip : {"anim/hero_idle", "anim/hero_walk", "anim/hero_swing", "anim/hero_death", "anim/hero_rise", "anim/hero"}) {
            AddContent(clip, ShippedContent(clip));
        }
        // Sustains for 5 s, while a test runs 1 s of run-up and 3 s of counting, so no one-shot
        // ends before the final count.
        AddContent("clips/step", R"({"data": "AudioClip", "values": {"synth": {"wave": "Sine", "sustain": 5}}})");
        // The ID equals the default m_footstepSoundId, which the walker template leaves unset.
        AddContent("sounds", R"({"data": "SoundTable", "values": {"m_dataArray": [
            {"m_ID": "player_footstep", "m_clip": "clips/step"}]}})");
        AddTemplate("audio", R"({"object": {"name": "Audio", "components": [
            {"type": "AudioManager", "m_soundTable": "sounds"}]}})");
        m_sounds = engine::Instantiate(*Content().FindTemplate("audio")).GetComponent<AudioManager>();
    }

    // The animated flag adds two things together: the Animator on the model and the m_charAnimator
    // reference. Without the reference CharacterMovement counts metres, even though the model
    // still carries a CharacterAnimator. The walker has no CharacterStatus, so its movement speed
    // is 1 and its top speed 10 m/s.
    void SpawnWalker(bool animated) {
        const std::string model = animated ? R"({"type": "Animator", "m_controller": "anim/hero"}, )" : "";
        const std::string driver = animated ? R"(, "m_charAnimator": {"ref": "Model"})" : "";
        AddTemplate("walker", R"({"object": {"name": "Walker", "tag": "Player",
            "components": [
                {"type": "Rigidbody", "m_useGravity": false, "m_freezeRotationX": true, "m_freezeRotationY": true,
                 "m_freezeRotationZ": true},
                {"type": "SphereCollider", "m_radius": 0.5},
                {"type": "FixedInput"},
                {"type": "CharacterTransform"},
                {"type": "CharacterMovement")" + driver + R"(}],
            "children": [{"name": "Model", "components": [)" + model + R"({"type": "CharacterAnimator"}],
                          "children": [{"name": "LegL"}, {"name": "LegR"}, {"name": "Torso"}]}]}})");
        engine::GameObject& walker = engine::Instantiate(*Content().FindTemplate("walker"), Vector3(0, 10, 0),
                                                         engine::Quaternion(1, 0, 0, 0));
        m_inputSource = walker.GetComponent<FixedInput>();
        m_model = walker.GetTransform().Find("Model")->GetGameObject().GetComponent<engine::Animator>();
    }

    AudioManager* m_sounds = nullptr;
    engine::Animator* m_model = nullptr;
};

// The legs set the pace: two foot contacts per 0.6 s walk cycle, faster when the animation plays faster; a
// character without an animation driver steps every metre instead.
TEST_P(Footsteps, FollowTheWalkCycle) {
    const FootstepCase& c = GetParam();
    SpawnWalker(c.animated);
    // The model has an Animator only in the animated cases, hence the test for null.
    if (m_model) m_model->m_speed = c.animationSpeed;
    m_inputSource->m_vector = c.input;
    Frames(50);   // up to speed
    // Taken after the run-up, so steps played while accelerating are subtracted from the rate.
    const size_t before = m_sounds->OneShotCount();
    constexpr float kSeconds = 3.f;
    Frames(static_cast<int>(kSeconds / kStep));
    const float rate = static_cast<float>(m_sounds->OneShotCount() - before) / kSeconds;
    // Only whole steps are counted over 3 s, so the rate moves in thirds; the tolerance of 0.4
    // allows one step more or less.
    EXPECT_NEAR(rate, c.stepsPerSecond, 0.4f);
}

// At playback rate 1.5 the 0.6 s cycle takes 0.4 s, and two contacts per cycle make 5 steps a
// second. Input 0.2 settles at 2 m/s and gives a walk speed of only 0.04, for which no steps are
// expected. Without the driver, 10 m/s at one step a metre gives 10.
INSTANTIATE_TEST_SUITE_P(Movement, Footsteps, ::testing::Values(
    FootstepCase{"full_speed_walk", {1.f, 0.f}, 1.f, true, 2.f / 0.6f},
    FootstepCase{"faster_animation_faster_steps", {1.f, 0.f}, 1.5f, true, 3.f / 0.6f},
    FootstepCase{"too_slow_to_walk_is_silent", {0.2f, 0.f}, 1.f, true, 0.f},
    FootstepCase{"standing_is_silent", {0.f, 0.f}, 1.f, true, 0.f},
    FootstepCase{"without_animation_a_step_a_metre", {1.f, 0.f}, 1.f, false, 10.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
