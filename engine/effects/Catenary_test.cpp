/*
 * Checks Catenary from two sides. The point tests call the static WirePoints directly and compare
 * counts, ends and sag with the catenary formula, needing no world. The mesh tests build two end
 * objects and a wire object in a test world, run whole frames, and look at the bounds and identity
 * of the mesh the component hands its renderer. Both groups rely on the default a of 10, for which
 * a one metre wire sags by little more than a centimetre.
 */
#include "engine/effects/Catenary.h"

#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(CatenaryPoints, AOneMetreWireOfTheDefaultsSagsALittleInTheMiddleAndNotAtTheEnds) {
    std::vector<Vector3> points;
    Catenary::WirePoints({0, 2, 0}, {1, 2, 0}, 0.1f, 10.f, points);
    // 1 m at 0.1 m per step makes ten steps, and the starting point makes eleven.
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points.front(), Vector3(0, 2, 0));
    EXPECT_EQ(points.back(), Vector3(1, 2, 0));
    EXPECT_NEAR(points[5].x, 0.5f, 1e-5f);
    // The middle lies 0.5 m from each end, and 0.5 / a = 0.05, so the sag is 10 x (cosh(0.05) -
    // 1), about 0.0125 m.
    EXPECT_NEAR(2.f - points[5].y, 10.f * (std::cosh(0.05f) - 1.f), 1e-5f) << "a little over 0.01 below the line";
    EXPECT_GT(points[1].y, points[5].y) << "deepest in the middle";
}

TEST(CatenaryPoints, AVerticalWireStillSagsAlongWorldY) {
    std::vector<Vector3> points;
    Catenary::WirePoints({3, 0, 4}, {3, 1, 4}, 0.1f, 10.f, points);
    ASSERT_EQ(points.size(), 11u);
    for (const Vector3& p : points) {
        EXPECT_FLOAT_EQ(p.x, 3.f);
        EXPECT_FLOAT_EQ(p.z, 4.f);
    }
    // The sag is taken along y even when the wire itself runs along y, so the middle point slides
    // down the line from 0.5 to about 0.4875 while x and z stay put.
    EXPECT_NEAR(points[5].y, 0.5f - 10.f * (std::cosh(0.05f) - 1.f), 1e-5f);
}

// One row per odd input; `points` is the exact size expected, with 0 for no wire at all.
struct BadWire {
    const char* name;
    Vector3 to;
    float resolution;
    float a;
    size_t points;
};

class CatenaryDegenerate : public ::testing::TestWithParam<BadWire> {};

// Ends closer than a step give the one point at p2; impossible values give no wire rather than a hang.
TEST_P(CatenaryDegenerate, GivesABoundedWire) {
    std::vector<Vector3> points;
    Catenary::WirePoints({0, 0, 0}, GetParam().to, GetParam().resolution, GetParam().a, points);
    ASSERT_EQ(points.size(), GetParam().points);
    // back() on an empty vector is undefined, so the end is compared only for rows that give a
    // point.
    if (!points.empty()) {
        EXPECT_EQ(points.back(), GetParam().to);
    }
}

// The last row asks for 1000 / 0.0001 = ten million steps, which must give an empty wire, not a
// huge one.
INSTANTIATE_TEST_SUITE_P(Effects, CatenaryDegenerate, ::testing::Values(
    BadWire {"ends_closer_than_a_step", {0.05f, 0, 0}, 0.1f, 10.f, 1},
    BadWire {"zero_resolution", {1, 0, 0}, 0.f, 10.f, 0},
    BadWire {"negative_resolution", {1, 0, 0}, -0.1f, 10.f, 0},
    BadWire {"zero_catenary", {1, 0, 0}, 0.1f, 0.f, 0},
    BadWire {"resolution_far_too_fine", {1000, 0, 0}, 1e-4f, 10.f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// TestWorld already brings the gtest fixture base, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class CatenaryMesh : public TestWorld, public ::testing::WithParamInterface<PrimitiveType> {};

// Whatever the piece's own height (2 m for capsules and cylinders), the pieces run from p1 to p2 and no further.
TEST_P(CatenaryMesh, PiecesSpanTheWireFromEndToEnd) {
    GameObject& from = Create("From");
    GameObject& to = Create("To");
    to.GetTransform().SetPosition({1, 0, 0});
    GameObject& wire = Create("Wire");
    wire.GetTransform().SetPosition({0, 5, 0});   // the mesh is in the wire object's own space
    MeshRenderer& renderer = wire.AddComponent<MeshRenderer>();
    Catenary& catenary = wire.AddComponent<Catenary>();
    catenary.p1 = &from;
    catenary.p2 = &to;
    // Four pieces for the 1 m wire. The fields are set before the first frame, which is what
    // builds the mesh.
    catenary.wireResolution = 0.25f;
    catenary.primitive = GetParam();
    Frames(1);
    ASSERT_NE(catenary.WireMesh(), nullptr);
    EXPECT_EQ(renderer.GetMesh(), catenary.WireMesh());
    const Bounds& bounds = catenary.WireMesh()->LocalBounds();
    EXPECT_NEAR(bounds.Max().x, 1.f, 0.03f);
    EXPECT_NEAR(bounds.Min().x, 0.f, 0.03f);
    // The end points are at world y 0 and the wire object at y 5, so the mesh centre is near -5 in
    // local space; the tolerance takes in the slight sag.
    EXPECT_NEAR(bounds.center.y, -5.f, 0.03f);

    const Mesh* first = catenary.WireMesh();
    Frames(1);
    EXPECT_EQ(catenary.WireMesh(), first) << "nothing moved: nothing rebuilt";
    to.GetTransform().SetPosition({2, 0, 0});
    Frames(1);
    EXPECT_NE(catenary.WireMesh(), first) << "an end point moved: the wire follows";
    EXPECT_NEAR(catenary.WireMesh()->LocalBounds().Max().x, 2.f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Effects, CatenaryMesh,
                         ::testing::Values(PrimitiveType::Cube, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                           PrimitiveType::Sphere));

}  // namespace
}  // namespace engine
