/*
 * Runs a small test world frame by frame and reads back where the camera rig stands, how it is
 * turned and how many steps its shake has made. The fixture puts a player and a rig at known
 * places, so the expected positions can be worked out by hand; the tests then move the player,
 * hand over another target, change the level or hurt a character. A table of screen shapes checks
 * the field-of-view formula without a world, and the last test sends it through a camera and a
 * backend whose screen size changes.
 */
#include "game/characters/CameraMovement.h"

#include "core/TimeScaleManager.h"
#include "engine/content/Instantiate.h"
#include "game/characters/CameraScreenShake.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector3;

// A player at the origin and a rig 10 m up and 8 m behind it, looking down at 45 degrees.
class CameraTest : public CharacterTestWorld {
protected:
    CameraTest() {
        m_player = &Create("Player");
        m_player->SetTag(engine::Tag::Of("Player"));
        StartLevel(m_player);
        m_rig = &Create("Rig");
        m_rig->GetTransform().SetPositionAndRotation(kRigStart, engine::Euler(45, 0, 0));
        m_shake = &m_rig->AddComponent<CameraScreenShake>();
        m_camera = &m_rig->AddComponent<CameraMovement>();
    }
    // Rounds, because a quotient such as 0.3 / 0.02 can come out in float just below 15, and a
    // plain cast would then drop a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }
    Vector3 RigPosition() const { return m_rig->GetTransform().Position(); }
    // Counts the lines whose whole text equals the message; a comparison adds 0 or 1.
    int LinesSaying(const std::string& text) const {
        int n = 0;
        for (const engine::LogLine& line : m_log.Lines()) n += line.message == text;
        return n;
    }

    static constexpr Vector3 kRigStart {0, 10, -8};
    engine::GameObject* m_player = nullptr;
    engine::GameObject* m_rig = nullptr;
    CameraMovement* m_camera = nullptr;
    CameraScreenShake* m_shake = nullptr;
};

TEST_F(CameraTest, FollowsThePlayerAtTheMeasuredOffsetAndAngle) {
    Frames(1);
    EXPECT_NEAR(glm::length(m_camera->Offset() - kRigStart), 0.f, 1e-4f);
    m_player->GetTransform().SetPosition({5, 0, 3});
    Seconds(0.3f);
    // The goal is the new player position plus the offset: (5, 0, 3) + (0, 10, -8) = (5, 10, -5).
    // The rig starts about 5.8 m away from it and after 15 frames must still be more than half a
    // metre short.
    const float halfway = glm::length(RigPosition() - Vector3(5, 10, -5));
    EXPECT_GT(halfway, 0.5f);   // smoothed, not snapped
    Seconds(3);
    EXPECT_NEAR(glm::length(RigPosition() - Vector3(5, 10, -5)), 0.f, 1e-3f);
    EXPECT_NEAR(engine::Angle(m_rig->GetTransform().Rotation(), engine::Euler(45, 0, 0)), 0.f, 0.01f);
}

TEST_F(CameraTest, CustomOffsetIgnoresWhereTheRigWasPlaced) {
    m_camera->useCustomOffset = true;
    m_player->GetTransform().SetPosition({-4, 1, 2});
    Seconds(4);
    EXPECT_NEAR(glm::length(RigPosition() - (Vector3(-4, 1, 2) + Vector3(-0.17f, 10.17f, -8.43f))), 0.f, 1e-3f);
}

TEST_F(CameraTest, AnotherTargetIsFollowedWithoutOffsetAndItsOwnRotation) {
    Frames(1);
    engine::GameObject& bridge = Create("Bridge");
    bridge.GetTransform().SetPositionAndRotation({20, 4, 20}, engine::Euler(30, 90, 0));
    // For a target other than the player the goal is the target's own position and rotation, so
    // the rig ends at (20, 4, 20) itself and not 10 m above it.
    m_camera->SetTarget(bridge, 0.5f);
    Seconds(4);
    EXPECT_FALSE(m_camera->TargetIsPlayer());
    EXPECT_NEAR(glm::length(RigPosition() - Vector3(20, 4, 20)), 0.f, 1e-3f);
    EXPECT_NEAR(engine::Angle(m_rig->GetTransform().Rotation(), engine::Euler(30, 90, 0)), 0.f, 0.05f);
    EXPECT_FLOAT_EQ(m_camera->SmoothTime(), 0.5f);   // kept while the target is not the player
}

// Each frame the gap to the default shrinks by the fraction dt × 1, which over a second at a steady rate is a
// factor of about e.
TEST_F(CameraTest, HandedOverSmoothingFadesBackToTheDefault) {
    Frames(1);
    engine::GameObject& bridge = Create("Bridge");
    m_camera->SetTarget(bridge, 1.f);
    Frames(5);
    m_camera->SetTargetToPlayer();
    ASSERT_TRUE(m_camera->TargetIsPlayer());
    ASSERT_FLOAT_EQ(m_camera->SmoothTime(), 1.f);
    Seconds(1);
    const float gap = m_camera->SmoothTime() - m_camera->DefaultSmoothTime();
    // The gap starts at 1 - 0.3 = 0.7. Fifty frames of 0.02 s keep 98% of it each, which leaves
    // 0.7 × 0.98^50, about 0.255, against 0.7 ÷ e, about 0.258; the tolerance has to cover that
    // difference.
    EXPECT_NEAR(gap, 0.7f / 2.71828f, 0.01f);
    Seconds(1);
    EXPECT_NEAR(m_camera->SmoothTime() - m_camera->DefaultSmoothTime(), gap / 2.71828f, 0.005f);
}

TEST_F(CameraTest, WithoutAPlayerTheRigWaitsAndSaysSoEveryFrame) {
    m_player->GetTransform().SetParent(nullptr);
    StartLevel();   // one without the player
    Frames(3);
    // One line per frame means that the rig looks for the player anew each time, which is what
    // lets it pick one up in the next level.
    EXPECT_EQ(LinesSaying("Not found player for first update call!"), 3);
    EXPECT_NEAR(glm::length(RigPosition() - kRigStart), 0.f, 1e-5f);
    StartLevel(m_player);
    Frames(1);
    EXPECT_EQ(m_camera->GetTarget(), m_player);
}

// ---------------------------------------------------------------------------------------------- shake

TEST_F(CameraTest, JoltsShrinkAsOneOverTheStepAndRunOnUnscaledTime) {
    Frames(1);
    const CameraScreenShakeParams params {0.3f, 1.f, 0.1f, 30.f, 30.f};
    TimeScaleManager::Pause();   // the follow stands still, the shake does not
    m_shake->StartShake(params);
    int steps = 0;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        if (m_shake->StepCount() != steps) {
            steps = m_shake->StepCount();
            const engine::Vector2 jolt = m_shake->CurrentOffset();
            EXPECT_LE(std::abs(jolt.x), params.amount / static_cast<float>(steps));
            EXPECT_LE(std::abs(jolt.y), params.amount / static_cast<float>(steps));
        }
    }
    // Steps at the first update, then each time more than 0.1 s has passed: 0.02, 0.14, 0.26 s.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(m_shake->IsShaking());
    // m_lerpPositionBack is off by default and the follow stands still while time is paused, so
    // the displacement stays after the shake and can be measured.
    EXPECT_GT(glm::length(RigPosition() - kRigStart), 1e-4f);
    EXPECT_NEAR(RigPosition().z, kRigStart.z, 1e-5f);   // jolts move X and Y only
}

struct OverwriteCase {
    const char* name;
    bool allowOverwrite;
    float secondDuration;
    bool restarts;
};

class ShakeOverwrite : public CameraTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(ShakeOverwrite, SecondShakeDuringTheFirst) {
    const OverwriteCase& c = GetParam();
    m_shake->m_allowCurrentShakeOverwrite = c.allowOverwrite;
    Frames(1);
    m_shake->StartShake({0.5f, 1.f, 0.1f, 30.f, 30.f});
    // Eight frames are 0.16 s: steps fall at 0.02 and 0.14 s, and the next is due at 0.26 s. The
    // frame after the second call can therefore only leave the count at 2, or show 1 if a new
    // shake began.
    Frames(8);
    ASSERT_EQ(m_shake->StepCount(), 2);
    m_shake->StartShake({c.secondDuration, 1.f, 0.1f, 30.f, 30.f});
    Frames(1);
    EXPECT_EQ(m_shake->StepCount(), c.restarts ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Camera, ShakeOverwrite, ::testing::Values(
    OverwriteCase{"kept_without_overwrite", false, 0.5f, false},
    OverwriteCase{"replaced_with_overwrite", true, 0.5f, true},
    OverwriteCase{"zero_duration_ignored_even_with_overwrite", true, 0.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two bodies differ in nothing but their tag, so the tag must decide. The enemy is hit first,
// while no shake is running that could hide a wrong one.
TEST_F(CameraTest, OnlyAHitOnThePlayerShakes) {
    for (const char* tag : {"Enemy", "Player"}) {
        AddTemplate(tag, std::string(R"({"object": {"name": "Body", "tag": ")") + tag + R"(", "components": [
            {"type": "Rigidbody", "m_useGravity": false}, {"type": "SphereCollider"}, {"type": "CharacterTransform"},
            {"type": "CharacterStatus", "m_takeDamageSoundId": ""}]}})");
    }
    engine::GameObject& enemy = engine::Instantiate(*Content().FindTemplate("Enemy"));
    Frames(1);
    ASSERT_TRUE(enemy.GetComponent<CharacterStatus>()->TakeDamage(1, {}, false));
    Frames(1);
    EXPECT_FALSE(m_shake->IsShaking());

    engine::GameObject& hero = engine::Instantiate(*Content().FindTemplate("Player"));
    Frames(1);
    ASSERT_TRUE(hero.GetComponent<CharacterStatus>()->TakeDamage(1, {}, false));
    Frames(1);
    EXPECT_TRUE(m_shake->IsShaking());
    // Together with the frame before, 21 frames or 0.42 s have passed since the hit.
    Frames(20);
    EXPECT_FALSE(m_shake->IsShaking());   // the tuning's 0.4 s
}

}  // namespace
}  // namespace game

#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace game {
namespace {

// tan of half the vertical field of view: the visible height per metre of distance.
float HalfHeight(float fov) { return std::tan(0.5f * fov * engine::kDeg2Rad); }

struct FramingCase {
    const char* name;
    float aspect;   // width ÷ height of the screen
    float match;
    // Degrees, for a 50 degree reference. Landscape with match 0.5: tan 25° is 0.4663, the shapes'
    // ratio is 0.3164 and its root 0.5625, so the new half height is 0.2623, a half angle of 14.70
    // and a view of 29.40.
    float expectedFov;
};

class CameraFraming : public ::testing::TestWithParam<FramingCase> {};

// A 50 degree view set for a 9:16 portrait phone.
TEST_P(CameraFraming, FramesThePlayAreaOnEveryScreenShape) {
    const FramingCase& c = GetParam();
    const float fov = CameraMovement::FramedFieldOfView(50.f, 9.f / 16.f, c.aspect, c.match);
    EXPECT_NEAR(fov, c.expectedFov, 0.01f);
    const float reference = HalfHeight(50.f), framed = HalfHeight(fov);
    // The sliver would need about 176 degrees to keep its width. The bound of 120 cuts that off,
    // so its width cannot match and the check is left out.
    if (c.match == 0.f && fov < 120.f) {
        EXPECT_NEAR(framed * c.aspect, reference * 9.f / 16.f, 1e-4f) << "same width";
    }
    if (c.match == 0.5f) {
        // Width is height × aspect, so the visible area goes with height² × aspect.
        EXPECT_NEAR(framed * framed * c.aspect, reference * reference * 9.f / 16.f, 1e-4f) << "same area";
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraFraming, ::testing::Values(
    FramingCase{"reference_portrait_unchanged", 9.f / 16.f, 0.5f, 50.f},
    // Landscape shows the portrait's area turned on its side: as wide as the portrait was deep.
    FramingCase{"landscape_keeps_the_area", 16.f / 9.f, 0.5f, 29.3950f},
    FramingCase{"taller_phone_sees_deeper", 9.f / 19.5f, 0.5f, 54.4779f},
    FramingCase{"width_match_keeps_the_width", 16.f / 9.f, 0.f, 16.7860f},
    FramingCase{"height_match_keeps_the_view", 16.f / 9.f, 1.f, 50.f},
    FramingCase{"sliver_of_a_window_is_bounded", 0.01f, 0.f, 120.f}),
    [](const auto& i) { return std::string(i.param.name); });

// The rig's camera follows the window's shape as it changes, and comes back to the designer's view.
TEST_F(CameraTest, TheCameraReframesWhenTheScreenTurns) {
    auto backend = std::make_unique<engine::NullRenderBackend>(engine::PixelSize {540, 960});
    engine::NullRenderBackend& screen = *backend;
    GetEngine().AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
    engine::Camera& camera = m_rig->AddComponent<engine::Camera>();
    camera.m_fieldOfView = 50.f;
    Frames(1);
    EXPECT_NEAR(camera.m_fieldOfView, 50.f, 1e-4f);
    screen.SetScreenSize({1280, 720});
    Frames(1);
    EXPECT_NEAR(camera.m_fieldOfView, CameraMovement::FramedFieldOfView(50.f, 9.f / 16.f, 1280.f / 720.f, 0.5f), 1e-4f);
    EXPECT_LT(camera.m_fieldOfView, 35.f) << "landscape is not zoomed out";
    screen.SetScreenSize({540, 960});
    Frames(1);
    // Coming back to 50 needs a framing that starts from the designer's value each time. Starting
    // from the last framed value would stay near 29.4, since the reference shape scales by 1.
    EXPECT_NEAR(camera.m_fieldOfView, 50.f, 1e-4f);
}

}  // namespace
}  // namespace game
