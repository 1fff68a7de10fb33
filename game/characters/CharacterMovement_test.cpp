#include "game/characters/CharacterMovement.h"

#include "engine/content/Instantiate.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTestWorld.h"
#include "game/characters/CharacterTransform.h"
#include "game/shared/StatType.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// A character floating in the air without gravity, so only its own forces move it: acceleration 50, drag 5, top
// speed 10 (the defaults).
class MovementTest : public CharacterTestWorld {
protected:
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
        Frames(1);
        return character;
    }

    float HorizontalSpeed() const {
        const Vector3 v = m_body->Velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    // Steps until the body stops speeding up; the largest horizontal speed seen on the way.
    float Settle(int steps = 250) {
        float highest = 0;
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            highest = std::max(highest, HorizontalSpeed());
        }
        return highest;
    }
    Vector3 Facing() const { return m_body->GetTransform().Forward(); }

    engine::Rigidbody* m_body = nullptr;
    FixedInput* m_inputSource = nullptr;
    CharacterMovement* m_movement = nullptr;
    CharacterStatus* m_status = nullptr;
    CharacterAnimator* m_animator = nullptr;
    CharacterTransform* m_turning = nullptr;
};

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
    EXPECT_LE(highest, c.settledSpeed * 1.001f);
    const Vector3 v = m_body->Velocity();
    EXPECT_NEAR(v.x * c.input.y - v.z * c.input.x, 0.f, 1e-3f);   // along the input
}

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
    Settle(150);
    EXPECT_LT(HorizontalSpeed(), 0.01f);
    EXPECT_NEAR(Facing().x, 1.f, 1e-3f);   // turned toward +X while walking, and kept it
    EXPECT_NEAR(engine::Angle(m_turning->TargetRotation(), m_body->Rotation()), 0.f, 0.1f);
}

// One step from a horizontal speed of 20 with no input: the cap sets 10, then the drag of that step (computed
// from the 20 read before it) takes 20 × 5 × 0.02 = 2 more.
TEST_F(MovementTest, CapActsOnlyAboveTopSpeedAndKeepsTheVerticalSpeed) {
    Spawn("Player");
    m_body->SetVelocity({20, 4, 0});
    Frames(1);
    EXPECT_NEAR(m_body->Velocity().x, 8.f, 1e-3f);
    EXPECT_NEAR(m_body->Velocity().y, 4.f, 1e-3f);   // going up a slope is not slowed by the cap
}

TEST_F(MovementTest, KnockbackSuspendsCapAndTurning) {
    Spawn("Player");
    m_inputSource->m_vector = {0, 1};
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
    Frames(10);
    EXPECT_FALSE(m_movement->IsKnockedBack());
    Frames(30);
    const Vector3 v = m_body->Velocity();
    EXPECT_GT(glm::dot(Facing(), glm::normalize(Vector3(v.x, 0, v.z))), 0.999f);   // turned toward its slide
    EXPECT_GT(Facing().x, 0.8f);
}

TEST_F(MovementTest, WalkSpeedIsTheSquareOfTheSpeedRatio) {
    Spawn("Player");
    m_inputSource->m_vector = {0.5f, 0};
    Settle();
    EXPECT_NEAR(m_animator->WalkSpeed(), 0.25f, 0.005f);
}

TEST_F(MovementTest, DisablingStopsAtOnceWhileTheInputIsHeld) {
    Spawn("Player");
    m_inputSource->m_vector = {1, 0};
    Settle(100);
    m_movement->SetMovementEnabled(false);
    Frames(1);
    EXPECT_LT(glm::length(m_body->Velocity()), 1e-4f);
    Frames(10);
    EXPECT_LT(glm::length(m_body->Velocity()), 1e-4f);
    m_movement->SetMovementEnabled(true);
    Frames(10);
    EXPECT_GT(HorizontalSpeed(), 1.f);
}

TEST_F(MovementTest, FallenPlayerReappearsAtItsStartWithItsFallingSpeed) {
    Level().m_killY = -5;
    Spawn("Player");
    m_body->SetPosition({3, -6, 2});
    m_body->SetVelocity({0, -7, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(m_body->Position() - Vector3(0, 10, 0)), 7.f * kStep, 1e-3f);
    EXPECT_NEAR(m_body->Velocity().y, -7.f, 1e-3f);
}

TEST_F(MovementTest, FallenEnemyDies) {
    Level().m_killY = -5;
    Spawn("Enemy", R"(, "m_stats": {"maxHealth": 30})");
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
    m_body->SetPosition({0, -60, 0});
    Frames(1);
    EXPECT_LT(m_body->Position().y, -59.f);
}

}  // namespace
}  // namespace game
