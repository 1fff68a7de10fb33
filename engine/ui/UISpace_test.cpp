/*
 * Checks the conversions against a known camera: where world points land, that a screen ray passes
 * back through its point, and how the canvas scale enters.
 */
#include "engine/ui/UISpace.h"
#include "engine/ui/UITestWorld.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A camera 10 m behind the origin looking along +Z, on a 540 x 960 portrait screen.
class UISpaceTest : public UITestWorld {
protected:
    const Vector2 m_screen {540.f, 960.f};
    const Matrix4 m_viewProjection = glm::perspectiveLH_NO(glm::radians(60.f), 540.f / 960.f, 0.1f, 100.f) *
                                     glm::lookAtLH(Vector3(0.f, 0.f, -10.f), Vector3(0.f), Vector3(0.f, 1.f, 0.f));
};

TEST_F(UISpaceTest, WorldPointsLandOnTheScreenTheWayTheCameraSeesThem) {
    const auto centre = UISpace::WorldToScreen(m_viewProjection, m_screen, Vector3(0.f));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270.f, 1e-3f);
    EXPECT_NEAR(centre->y, 480.f, 1e-3f);
    const auto upRight = UISpace::WorldToScreen(m_viewProjection, m_screen, Vector3(1.f, 1.f, 0.f));
    ASSERT_TRUE(upRight);
    EXPECT_GT(upRight->x, 270.f);   // +X is right
    EXPECT_LT(upRight->y, 480.f);   // +Y is up, screen y grows downwards
    // The camera stands at z = -10, so this point lies 10 units behind it.
    EXPECT_FALSE(UISpace::WorldToScreen(m_viewProjection, m_screen, Vector3(0.f, 0.f, -20.f)));

    const Vector3 point(2.f, 1.f, 5.f);
    const Ray ray = UISpace::ScreenToWorldRay(m_viewProjection, m_screen,
                                              *UISpace::WorldToScreen(m_viewProjection, m_screen, point));
    const Vector3 toPoint = point - ray.origin;
    // Taking away the part along the ray leaves the point's distance from it, which needs a
    // direction of unit length.
    EXPECT_NEAR(Magnitude(toPoint - ray.direction * Dot(toPoint, ray.direction)), 0.f, 1e-3f);
    // The point must also lie ahead of the ray's origin, which the distance alone would not show.
    EXPECT_GT(Dot(toPoint, ray.direction), 0.f);
}

TEST_F(UISpaceTest, WorldToCanvasThroughTheCanvasScale) {
    Canvas& canvas = MakeCanvas(m_screen);
    Layout();
    const auto c = UISpace::WorldToCanvas(canvas, m_viewProjection, Vector3(0.f));
    ASSERT_TRUE(c);
    // The screen's centre, pixel (270, 480), becomes (540, 960) because the canvas scale is 0.5
    // here.
    EXPECT_NEAR(c->x, 540.f, 1e-2f);
    EXPECT_NEAR(c->y, 960.f, 1e-2f);
    EXPECT_FALSE(UISpace::ScreenPointToCanvas(canvas, {10.f, 10.f, -1.f}));
    // Ten pixels below the top are 20 canvas units, and the canvas is 1920 high with y up: 1920 -
    // 20 = 1900.
    EXPECT_NEAR(UISpace::ScreenPointToCanvas(canvas, {10.f, 10.f, 3.f})->y, 1900.f, 1e-3f);
}

}  // namespace
}  // namespace engine
