/*
 * Checks the camera's conversions against positions worked out by hand, then by round trips from
 * several poses, and last which camera counts as the main one. Most tests run on a null render
 * system with a fixed screen, so the pixel values are known; the final one builds an engine
 * without a renderer to reach the fallbacks.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

class CameraTest : public TestWorld {
protected:
    // 300 by 600 gives an aspect of 0.5, which the expected values below depend on.
    void SetUp() override { GetEngine().AddSystem(RenderSystem::CreateNull({300, 600})); }

    Camera& AddCamera(Vector3 position, Quaternion rotation, float fov = 60.f) {
        GameObject& object = Create("Camera");
        object.GetTransform().SetPositionAndRotation(position, rotation);
        Camera& camera = object.AddComponent<Camera>();
        camera.m_fieldOfView = fov;
        return camera;
    }
};

TEST_F(CameraTest, ScreenSpaceRunsFromTheTopLeftLikeThePointer) {
    // With no rotation the camera looks along +Z, so from z = -10 the origin is 10 metres ahead
    // and lands mid-screen at 150, 300.
    Camera& camera = AddCamera({0, 0, -10}, {});
    const Vector3 ahead = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(ahead.x, 150.f, 1e-3f);
    EXPECT_NEAR(ahead.y, 300.f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-4f);   // metres in front of the camera
    const Vector3 upRight = camera.WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(upRight.x, 150.f);
    EXPECT_LT(upRight.y, 300.f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0.f);   // behind the camera

    // The top edge of the view is half the vertical field of view above the axis.
    const float top = 10.f * std::tan(30.f * kDeg2Rad);
    EXPECT_NEAR(camera.WorldToViewportPoint({0, top, 0}).y, 0.f, 1e-4f);
    // The screen is half as wide as tall, so its right edge is half as far out as its top.
    EXPECT_NEAR(camera.WorldToViewportPoint({top * 0.5f, -top, 0}).x, 1.f, 1e-4f);
    // The point lies as far below the axis as the top edge is above it, so y is 1, the bottom of
    // the screen.
    EXPECT_NEAR(camera.WorldToViewportPoint({top * 0.5f, -top, 0}).y, 1.f, 1e-4f);
}

// One camera pose and lens with a world point in front of it, which must come back unchanged.
struct RoundTripCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    float fov;
    Vector3 world;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBack) {
    const auto& c = GetParam();
    Camera& camera = AddCamera(c.cameraPosition, Euler(c.cameraEuler), c.fov);
    const Vector3 screen = camera.WorldToScreenPoint(c.world);
    const Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(Distance(back, c.world), 0.f, 1e-3f) << "screen " << screen.x << ", " << screen.y;

    // The ray through that pixel passes through the point.
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    const Vector3 toPoint = c.world - ray.origin;
    // The cross product's length is the two lengths times the sine of the angle between them, so
    // the tolerance grows with the distance to the point.
    EXPECT_NEAR(Magnitude(Cross(ray.direction, toPoint)), 0.f, 1e-3f * Magnitude(toPoint));
    // The cross product is also zero for a ray pointing the opposite way; the positive dot product
    // rules that out.
    EXPECT_GT(Dot(ray.direction, toPoint), 0.f);
    // It starts on the near plane.
    const Transform& eye = camera.GetTransform();
    // Measured along the forward axis and not along the ray, which is longer for points off
    // centre.
    EXPECT_NEAR(Dot(ray.origin - eye.Position(), eye.Forward()), camera.m_nearClipPlane, 1e-4f);

    const Vector3 viewport = camera.WorldToViewportPoint(c.world);
    EXPECT_NEAR(Distance(camera.ViewportToWorldPoint(viewport), c.world), 0.f, 1e-3f);
    const Vector3 viaScreen = camera.ScreenToViewportPoint(camera.ViewportToScreenPoint(viewport));
    EXPECT_NEAR(Distance(viaScreen, viewport), 0.f, 1e-5f);
}

// The poses add pitch, then yaw and roll, then a very narrow lens. In the last one the camera is
// 50 metres up with 5 degrees, so its half height on the ground is only about 2.2 metres.
INSTANTIATE_TEST_SUITE_P(Camera, CameraRoundTrip, ::testing::Values(
    RoundTripCase {"straight_ahead", {0, 0, 0}, {0, 0, 0}, 60.f, {0, 0, 5}},
    RoundTripCase {"game_view_down_at_ground", {0, 12, -9}, {50, 0, 0}, 50.f, {3, 0, 2}},
    RoundTripCase {"turned_and_rolled", {4, 2, 1}, {10, 120, 15}, 70.f, {8, 1, -2}},
    RoundTripCase {"near_the_edge", {0, 1, 0}, {0, 0, 0}, 40.f, {1.2f, 3.5f, 10}},
    RoundTripCase {"narrow_view_far_away", {0, 50, 0}, {90, 0, 0}, 5.f, {0.5f, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = AddCamera({}, {});
    Camera& second = AddCamera({}, {});
    EXPECT_EQ(Camera::Main(), &first);
    // Disabling takes the camera out of the render system's list, so the next one moves up.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second);   // re-enabled cameras queue behind
    // Destroying the object must remove its camera as well, or Main would return a dangling
    // pointer.
    GetWorld().DestroyImmediate(second.GetGameObject());
    EXPECT_EQ(Camera::Main(), &first);
}

TEST(CameraWithoutRenderer, UsesThePortraitDefaultScreen) {
    Engine engine;
    GameObject& object = engine.GetWorld().CreateGameObject("Camera");
    Camera& camera = object.AddComponent<Camera>();
    // Without a render system, Main falls back to searching the world.
    EXPECT_EQ(Camera::Main(), &camera);
    EXPECT_EQ(camera.ScreenSize(), (PixelSize {540, 960}));
    // A point straight ahead lands at half of the default width of 540.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 3}).x, 270.f, 1e-3f);
}

}  // namespace
}  // namespace engine
