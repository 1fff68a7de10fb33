// The shadow map's view: it covers what the camera sees of the play area, reaches back to casters towards the
// light, and stays put on the texel grid while the camera moves.

#include "engine/render/ShadowFrustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace engine {
namespace {

// A camera as the levels place theirs: above and behind the player, looking down at `pitch` degrees.
Matrix4 LevelCamera(Vector3 position, float pitchDegrees, float aspect, float fieldOfView = 50.f) {
    const Quaternion rotation = Euler(pitchDegrees, 0.f, 0.f);
    const Matrix4 view = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Matrix4(1.f), -position);
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, 0.3f, 1000.f) * view;
}

Vector3 ToMap(const ShadowFrustum& f, const Vector3& world) {
    const Vector4 p = f.viewProjection * Vector4(world, 1.f);
    return Vector3(p) / p.w;
}

bool InsideMap(const ShadowFrustum& f, const Vector3& world) {
    const Vector3 p = ToMap(f, world);
    return std::fabs(p.x) <= 1.f && std::fabs(p.y) <= 1.f && std::fabs(p.z) <= 1.f;
}

// Where the screen point (in -1..1) meets the ground plane y = 0; nullopt above the horizon.
std::optional<Vector3> GroundUnder(const Matrix4& viewProjection, float x, float y) {
    const Matrix4 inverse = glm::inverse(viewProjection);
    const auto at = [&](float z) {
        const Vector4 p = inverse * Vector4(x, y, z, 1.f);
        return Vector3(p) / p.w;
    };
    const Vector3 a = at(-1.f), b = at(1.f);
    if (b.y >= a.y) return std::nullopt;
    return a + (b - a) * (a.y / (a.y - b.y));
}

struct CameraCase {
    const char* name;
    Vector3 position;
    float pitch;
    float aspect;
};

class ShadowFrustumCover : public ::testing::TestWithParam<CameraCase> {};

TEST_P(ShadowFrustumCover, EveryGroundPointInViewAndTheCastersAboveItAreInTheMap) {
    const CameraCase& c = GetParam();
    const Matrix4 camera = LevelCamera(c.position, c.pitch, c.aspect);
    const Vector3 towardsLight = -Forward(Euler(50.f, -30.f, 0.f));
    const ShadowFrustum fit = FitShadowFrustum(camera, towardsLight, 1024);
    for (float x = -1.f; x <= 1.f; x += 0.25f) {
        for (float y = -1.f; y <= 1.f; y += 0.25f) {
            const std::optional<Vector3> seen = GroundUnder(camera, x, y);
            if (!seen || Magnitude(*seen - c.position) > 60.f) continue;   // sky, or past the shadowed distance
            const Vector3 ground = *seen;
            EXPECT_TRUE(InsideMap(fit, ground)) << c.name << ": ground at " << ground.x << ", " << ground.z;
            // So is what casts onto it from up to 9 m above (a tree's crown, perhaps outside the view).
            EXPECT_TRUE(InsideMap(fit, ground + towardsLight * (9.f / towardsLight.y))) << c.name;
        }
    }
    // Metres per texel small enough for a character's feet (a few centimetres).
    EXPECT_LT(fit.texelMetres, 0.1f) << c.name;
    EXPECT_GT(fit.texelMetres, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, ShadowFrustumCover,
                         ::testing::Values(CameraCase {"portrait", {0, 15, -22}, 50.f, 540.f / 960.f},
                                           CameraCase {"landscape", {0, 15, -22}, 50.f, 960.f / 540.f},
                                           CameraCase {"close and steep", {3, 9, -8}, 60.f, 540.f / 960.f},
                                           CameraCase {"shallow, seeing the horizon", {0, 4, -20}, 12.f, 960.f / 540.f}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(ShadowFrustum, NearerTheLightIsShallowerInTheMap) {
    const Matrix4 camera = LevelCamera({0, 15, -22}, 50.f, 0.5625f);
    const Vector3 towardsLight = Normalized(Vector3(0.3f, 1.f, -0.4f));
    const ShadowFrustum fit = FitShadowFrustum(camera, towardsLight, 1024);
    const Vector3 ground {0, 0, 0};
    EXPECT_LT(ToMap(fit, ground + towardsLight * 3.f).z, ToMap(fit, ground).z);
    // Along the light, a point and its shadow land on the same texel.
    const Vector3 a = ToMap(fit, ground), b = ToMap(fit, ground + towardsLight * 3.f);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(ShadowFrustum, MovingTheCameraShiftsTheMapByWholeTexels) {
    const Vector3 towardsLight = -Forward(Euler(50.f, -30.f, 0.f));
    const ShadowFrustum a = FitShadowFrustum(LevelCamera({0, 15, -22}, 50.f, 0.5625f), towardsLight, 1024);
    const ShadowFrustum b = FitShadowFrustum(LevelCamera({0.37f, 15, -21.71f}, 50.f, 0.5625f), towardsLight, 1024);
    ASSERT_FLOAT_EQ(a.texelMetres, b.texelMetres) << "the same view shape keeps the same texel size";
    // A fixed world point moves by a whole number of texels in the map, so edges do not crawl.
    const Vector3 p {2.f, 0.f, 3.f};
    const float texelsX = (ToMap(b, p).x - ToMap(a, p).x) * 512.f;
    const float texelsY = (ToMap(b, p).y - ToMap(a, p).y) * 512.f;
    EXPECT_NEAR(texelsX, std::round(texelsX), 0.02f);
    EXPECT_NEAR(texelsY, std::round(texelsY), 0.02f);
}

TEST(ShadowFrustum, LookingAtTheSkyStillGivesAUsableMap) {
    const Matrix4 camera = LevelCamera({0, 2, 0}, -60.f, 0.5625f);   // looking up, the ground out of view
    const ShadowFrustum fit = FitShadowFrustum(camera, Vectors::Up, 1024);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(fit.viewProjection[i][j]));
    }
}

}  // namespace
}  // namespace engine
