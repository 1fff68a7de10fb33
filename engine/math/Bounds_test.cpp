/*
 * Tests the box and plane queries against results worked out by hand. Three parameterised suites
 * run their case tables against one shared constant box, so each case holds just the query and its
 * expected answer. Box growth and the plane queries use plain tests that build their own objects.
 * Computed points and distances are compared within 1e-5, while containment, overlap and
 * hit-or-miss must match exactly.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The checks are non-fatal, so a wrong x still lets y and z report, each labelled with its letter.
void ExpectPointNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << "z";
}

// A 2 x 4 x 6 box centred on (1, 2, 3): x in [0, 2], y in [0, 4], z in [0, 6].
const Bounds kBox(Vector3(1.f, 2.f, 3.f), Vector3(2.f, 4.f, 6.f));

struct PointCase {
    const char* name;
    Vector3 point;
    bool contained;
    Vector3 closest;
};
class BoundsPoint : public ::testing::TestWithParam<PointCase> {};
TEST_P(BoundsPoint, ContainsClosestPointAndDistanceAgree) {
    const PointCase& c = GetParam();
    EXPECT_EQ(kBox.Contains(c.point), c.contained);
    ExpectPointNear(kBox.ClosestPoint(c.point), c.closest);
    // The expected value comes from the case's own closest point, so the table needs no distance
    // column. For outside_corner the offset is (-1, -2, 2), giving 1 + 4 + 4 = 9; for contained
    // points it is 0.
    EXPECT_NEAR(kBox.SqrDistance(c.point), SqrMagnitude(c.point - c.closest), 1e-5f);
}
// The lambda turns each case's name into the test's suffix, so names must be unique within the
// suite and use letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundsPoint, ::testing::Values(
    PointCase{"centre", Vector3(1.f, 2.f, 3.f), true, Vector3(1.f, 2.f, 3.f)},
    PointCase{"on_face_counts_inside", Vector3(2.f, 1.f, 1.f), true, Vector3(2.f, 1.f, 1.f)},
    PointCase{"on_corner", Vector3(0.f, 0.f, 0.f), true, Vector3(0.f, 0.f, 0.f)},
    PointCase{"outside_one_axis", Vector3(5.f, 1.f, 1.f), false, Vector3(2.f, 1.f, 1.f)},
    PointCase{"outside_corner", Vector3(-1.f, -2.f, 8.f), false, Vector3(0.f, 0.f, 6.f)}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
    const char* name;
    Bounds other;
    bool intersects;
};
class BoundsOverlap : public ::testing::TestWithParam<OverlapCase> {};
TEST_P(BoundsOverlap, IntersectsIsSymmetric) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(kBox.Intersects(c.other), c.intersects);
    // The same pair with the roles swapped, so an answer that depends on which box is asked fails
    // here.
    EXPECT_EQ(c.other.Intersects(kBox), c.intersects);
}
// A shared face counts as overlap: x = 2 touches the box, x = 2.1 does not. The apart_on_y_only
// and apart_on_z_only boxes overlap kBox on the other two axes, so leaving out either axis check
// would turn their result to true.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundsOverlap, ::testing::Values(
    OverlapCase{"overlapping", Bounds(Vector3(2.f, 2.f, 3.f), Vector3(2.f)), true},
    OverlapCase{"inside", Bounds(Vector3(1.f, 2.f, 3.f), Vector3(0.5f)), true},
    OverlapCase{"touching_face", Bounds::FromMinMax(Vector3(2.f, 0.f, 0.f), Vector3(3.f, 1.f, 1.f)), true},
    OverlapCase{"apart_on_x", Bounds::FromMinMax(Vector3(2.1f, 0.f, 0.f), Vector3(3.f, 1.f, 1.f)), false},
    OverlapCase{"apart_on_y_only", Bounds::FromMinMax(Vector3(0.f, 4.5f, 0.f), Vector3(1.f, 5.f, 1.f)), false},
    OverlapCase{"apart_on_z_only", Bounds::FromMinMax(Vector3(0.f, 0.f, -2.f), Vector3(1.f, 1.f, -1.f)), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundsShape, EncapsulateAndExpandGrowTheBox) {
    // A zero-size box is still a point that belongs to the union, which is why the origin stays
    // inside the bounds after the first Encapsulate.
    Bounds b(Vectors::Zero, Vectors::Zero);
    b.Encapsulate(Vector3(2.f, -1.f, 0.f));
    ExpectPointNear(b.Min(), Vector3(0.f, -1.f, 0.f));
    ExpectPointNear(b.Max(), Vector3(2.f, 0.f, 0.f));
    // This box spans -1..1 in x and y and 4..6 in z, so it moves some sides and leaves others,
    // such as max x = 2, alone.
    b.Encapsulate(Bounds(Vector3(0.f, 0.f, 5.f), Vector3(2.f)));
    ExpectPointNear(b.Min(), Vector3(-1.f, -1.f, 0.f));
    ExpectPointNear(b.Max(), Vector3(2.f, 1.f, 6.f));
    // The amount is added to the full size, not to each side: (3, 2, 6) becomes (5, 4, 8).
    b.Expand(2.f);
    ExpectPointNear(b.Size(), Vector3(5.f, 4.f, 8.f));
    // Shrinking by more than the size stops at zero instead of turning the box inside out.
    b.Expand(-100.f);
    ExpectPointNear(b.Size(), Vectors::Zero);
    // A negative size component counts by its magnitude, so -2 gives an extent of 1. The next
    // check passes the corners in swapped order and still expects the smaller one as Min.
    ExpectPointNear(Bounds(Vectors::Zero, Vector3(-2.f, 2.f, 2.f)).extents, Vector3(1.f));
    ExpectPointNear(Bounds::FromMinMax(Vector3(3.f), Vector3(1.f)).Min(), Vector3(1.f));
}

struct RayCase {
    const char* name;
    Ray ray;
    std::optional<float> distance;
};
class BoundsRay : public ::testing::TestWithParam<RayCase> {};
TEST_P(BoundsRay, HitsAtEntryDistance) {
    const RayCase& c = GetParam();
    std::optional<float> hit = kBox.IntersectRay(c.ray);
    // Fatal on purpose: if only one side held a value, the comparison below could read an empty
    // optional.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
        EXPECT_NEAR(*hit, *c.distance, 1e-5f);
    }
}
// Distances are in world units whatever the direction's length: straight_in has a direction of
// length 3 and covers z = -4 to 0, so it expects 4, not 4/3. A start inside the box gives 0. In
// diagonal_miss the ray reaches the box's z range but moves away from its x range.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundsRay, ::testing::Values(
    RayCase{"straight_in", Ray(Vector3(1.f, 2.f, -4.f), Vector3(0.f, 0.f, 3.f)), 4.f},
    RayCase{"from_inside", Ray(Vector3(1.f, 2.f, 3.f), Vectors::Right), 0.f},
    RayCase{"pointing_away", Ray(Vector3(1.f, 2.f, -4.f), -Vectors::Forward), std::nullopt},
    RayCase{"parallel_outside", Ray(Vector3(3.f, 2.f, -4.f), Vectors::Forward), std::nullopt},
    RayCase{"diagonal_miss", Ray(Vector3(-1.f, 2.f, -1.f), Vector3(-1.f, 0.f, 1.f)), std::nullopt},
    RayCase{"diagonal_hit", Ray(Vector3(-1.f, 2.f, -1.f), Vector3(1.f, 0.f, 1.f)), std::sqrt(2.f)},
    RayCase{"zero_direction_outside", Ray(Vector3(5.f), Vectors::Zero), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaneRaycast, PicksGroundPointFromCamera) {
    Plane ground(Vectors::Up, Vector3(0.f, 1.f, 0.f));
    // The ray drops as fast as it moves forward, so falling from y = 11 to the plane at y = 1 also
    // carries z from -10 to 0.
    Ray ray(Vector3(0.f, 11.f, -10.f), Vector3(0.f, -1.f, 1.f));
    float enter = 0.f;
    ASSERT_TRUE(ground.Raycast(ray, enter));
    ExpectPointNear(ray.GetPoint(enter), Vector3(0.f, 1.f, 0.f));

    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0.f, 5.f, 0.f), Vectors::Up), enter));       // points away
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0.f, 5.f, 0.f), Vectors::Forward), enter));  // parallel
    // The hit above left enter non-zero, so this shows that a miss overwrites it: after the
    // parallel ray it reads 0.
    EXPECT_EQ(enter, 0.f);
}

TEST(PlaneQueries, SignedDistanceSideAndClosestPoint) {
    // The normal has length 2 on purpose. The point at z = 2 lies 3 units in front of the wall,
    // and an unnormalised normal would report 6.
    Plane wall(Vector3(0.f, 0.f, -2.f), Vector3(0.f, 0.f, 5.f));   // faces -Z, through z = 5
    EXPECT_NEAR(wall.GetDistanceToPoint(Vector3(1.f, 1.f, 2.f)), 3.f, 1e-5f);
    EXPECT_TRUE(wall.GetSide(Vector3(0.f, 0.f, 4.f)));
    EXPECT_FALSE(wall.GetSide(Vector3(0.f, 0.f, 6.f)));
    ExpectPointNear(wall.ClosestPointOnPlane(Vector3(1.f, 2.f, 9.f)), Vector3(1.f, 2.f, 5.f));
}

}  // namespace
}  // namespace engine
