#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/log/Log.h"
#include "engine/navigation/NavTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// A 40 x 40 m floor at y = 0 (x and z in -20..20) with:
//   a wall along x = 0 from z = -16 to z = 8, open at both ends;
//   a closed ring of walls around a 6 x 6 m pocket centred on (12, 12);
//   a solid 4 x 4 x 4 m pillar centred on (-12, -12), tall enough to stand inside if it were hollow;
//   a walkable 6 x 6 m platform 1 m high centred on (-12, 12), too high to step onto.
class NavMeshLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LogCapture quiet;
        NavMeshSource source;
        const Vector3 floor[] = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
        const uint32_t quad[] = {0, 2, 1, 0, 3, 2};
        source.AddMesh(NavArea::Walkable, floor, quad, kIdentity, "floor");
        source.AddBox(NavArea::Walkable, {-12, 0.5f, 12}, {6, 1, 6}, kIdentity, "platform");
        source.AddBox(NavArea::Obstacle, {0, 1, -4}, {1, 2, 24}, kIdentity, "wall");
        source.AddBox(NavArea::Obstacle, {12, 1, 15.25f}, {7, 2, 0.5f}, kIdentity, "pocket north");
        source.AddBox(NavArea::Obstacle, {12, 1, 8.75f}, {7, 2, 0.5f}, kIdentity, "pocket south");
        source.AddBox(NavArea::Obstacle, {15.25f, 1, 12}, {0.5f, 2, 7}, kIdentity, "pocket east");
        source.AddBox(NavArea::Obstacle, {8.75f, 1, 12}, {0.5f, 2, 7}, kIdentity, "pocket west");
        source.AddBox(NavArea::Obstacle, {-12, 2, -12}, {4, 4, 4}, kIdentity, "pillar");
        s_data = NavMeshBuilder::BakeUncached(NavMeshBuildSettings{}, source);
        ASSERT_TRUE(s_data) << (quiet.Lines().empty() ? "" : quiet.Lines().front().message);
    }
    static void TearDownTestSuite() { s_data.reset(); }

    NavMesh m_mesh{s_data};
    static std::shared_ptr<const NavMeshData> s_data;
};
std::shared_ptr<const NavMeshData> NavMeshLevel::s_data;

// Does segment ab (in the XZ plane) pass through the rectangle [min, max]?
bool SegmentCrossesRect(const Vector3& a, const Vector3& b, Vector2 min, Vector2 max) {
    float t0 = 0.f, t1 = 1.f;
    const float p[2] = {a.x, a.z};
    const float d[2] = {b.x - a.x, b.z - a.z};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (p[axis] < min[axis] || p[axis] > max[axis]) return false;
            continue;
        }
        float ta = (min[axis] - p[axis]) / d[axis], tb = (max[axis] - p[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

TEST_F(NavMeshLevel, PathGoesAroundTheWallByItsNearerEnd) {
    NavPath path;
    ASSERT_EQ(m_mesh.CalculatePath({-6, 0, 0}, {6, 0, 0}, path), NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -6.f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 6.f, 1e-3f);
    // The wall's footprint grown by most of the agent radius: no leg of the path may cut through it.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(SegmentCrossesRect(path.corners[i - 1], path.corners[i], {-0.9f, -16.4f}, {0.9f, 8.4f}))
            << "leg " << i;
    }
    // Round the north end (z = 8) rather than the south one (z = -16), passing its corners at x = -1.1 and 1.1,
    // z = 8.6 (the wall's half width and end pushed out by the agent radius): 2 * 9.9 + 2.2, about 22 m.
    EXPECT_GT(path.corners[1].z, 8.f);
    EXPECT_NEAR(path.Length(), 22.f, 0.5f);
}

TEST_F(NavMeshLevel, PointInsideTheClosedPocketGivesAPartialPathToItsOutside) {
    NavPath path;
    ASSERT_EQ(m_mesh.CalculatePath({6, 0, 0}, {12, 0, 12}, path), NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    const Vector3 last = path.corners.back();
    EXPECT_TRUE(std::fabs(last.x - 12.f) > 3.5f || std::fabs(last.z - 12.f) > 3.5f)
        << "ended at " << last.x << ", " << last.z;
    EXPECT_LT(Distance(last, {12, 0, 12}), 6.f);   // at the ring, not somewhere far away

    // Inside the pocket, getting about is fine.
    EXPECT_EQ(m_mesh.CalculatePath({10.5f, 0, 10.5f}, {13.5f, 0, 13.5f}, path), NavPathStatus::Complete);
}

TEST_F(NavMeshLevel, RaisedPlatformIsWalkableButNotReachableFromTheFloor) {
    NavPath path;
    EXPECT_EQ(m_mesh.CalculatePath({-12, 0, 4}, {-12, 1, 12}, path), NavPathStatus::Partial);
    const auto top = m_mesh.SamplePosition({-12, 1.5f, 12}, 1.f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 1.f, 0.3f);
}

struct EndpointCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    NavPathStatus expected;
};

class NavMeshEndpoints : public NavMeshLevel, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(NavMeshEndpoints, GiveTheDocumentedStatus) {
    const EndpointCase& c = GetParam();
    NavPath path;
    path.corners.assign(3, Vector3(99.f));   // stale corners from an earlier query must not survive
    EXPECT_EQ(m_mesh.CalculatePath(c.from, c.to, path), c.expected);
    EXPECT_EQ(path.status, c.expected);
    if (c.expected == NavPathStatus::Invalid) {
        EXPECT_TRUE(path.corners.empty());
    } else {
        ASSERT_FALSE(path.corners.empty());
        // Corners lie on the mesh: inside the level, eroded by the agent radius, near the floor.
        for (const Vector3& corner : path.corners) {
            EXPECT_LE(std::fabs(corner.x), 19.5f);
            EXPECT_LE(std::fabs(corner.z), 19.5f);
            EXPECT_NEAR(corner.y, 0.f, 0.3f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshEndpoints,
    ::testing::Values(
        EndpointCase{"start_far_above_the_floor", {-6, 10, 0}, {-6, 0, 6}, NavPathStatus::Invalid},
        EndpointCase{"end_outside_the_level", {-6, 0, 0}, {30, 0, 0}, NavPathStatus::Invalid},
        EndpointCase{"end_in_the_middle_of_the_pillar", {-6, 0, 0}, {-12, 0, -12}, NavPathStatus::Invalid},
        EndpointCase{"start_not_finite", {kNaN, 0, 0}, {-6, 0, 6}, NavPathStatus::Invalid},
        EndpointCase{"end_not_finite", {-6, 0, 0}, {-6, kNaN, 6}, NavPathStatus::Invalid},
        EndpointCase{"end_half_a_metre_up_snaps_down", {-6, 0, 0}, {-6, 0.5f, 6}, NavPathStatus::Complete},
        EndpointCase{"end_past_the_eroded_border_snaps_in", {-6, 0, 0}, {-19.8f, 0, 0}, NavPathStatus::Complete},
        EndpointCase{"same_start_and_end", {-6, 0, 0}, {-6, 0, 0}, NavPathStatus::Complete}),
    [](const auto& info) { return std::string(info.param.name); });

struct SampleCase {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool found;
    float minDistance;   // from the point, when found
};

class NavMeshSamples : public NavMeshLevel, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NavMeshSamples, FindTheNearestPointWithinReach) {
    const SampleCase& c = GetParam();
    const auto hit = m_mesh.SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.found);
    if (!hit) return;
    const float distance = Distance(*hit, c.point);
    EXPECT_LE(distance, c.maxDistance);
    EXPECT_GE(distance, c.minDistance);
    EXPECT_NEAR(hit->y, 0.f, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshSamples,
    ::testing::Values(SampleCase{"point_above_the_floor", {5, 1, 5}, 2.f, true, 0.7f},
                      SampleCase{"point_too_high", {5, 5, 5}, 2.f, false, 0.f},
                      // The nearest walkable point is the pillar's side pushed out by the agent radius.
                      SampleCase{"pillar_centre_with_enough_reach", {-12, 0, -12}, 3.5f, true, 2.4f},
                      SampleCase{"pillar_centre_out_of_reach", {-12, 0, -12}, 1.f, false, 0.f},
                      // Obstacles are solid: their tops are not walkable even though they are flat.
                      SampleCase{"top_of_the_pillar", {-12, 4, -12}, 1.f, false, 0.f},
                      SampleCase{"negative_distance", {5, 0, 5}, -1.f, false, 0.f},
                      SampleCase{"not_finite", {kNaN, 0, 5}, 2.f, false, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshLevel, RaycastStopsAtTheWallAndPassesInTheOpen) {
    NavRaycastHit hit;
    EXPECT_FALSE(m_mesh.Raycast({-6, 0, 0}, {-6, 0, 6}, hit));
    EXPECT_NEAR(Distance(hit.position, {-6, 0, 6}), 0.f, 0.3f);
    EXPECT_NEAR(hit.distance, 6.f, 0.01f);

    ASSERT_TRUE(m_mesh.Raycast({-6, 0, 0}, {6, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -1.1f, 0.35f);   // the wall's face at -0.5, less the agent radius
    EXPECT_NEAR(hit.position.z, 0.f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.f, 0.05f);
    EXPECT_NEAR(hit.distance, 6.f - 1.1f, 0.35f);
}

TEST_F(NavMeshLevel, RaycastFromOffTheMeshIsBlockedAtItsStart) {
    NavRaycastHit hit;
    EXPECT_TRUE(m_mesh.Raycast({-6, 10, 0}, {-6, 0, 6}, hit));
    EXPECT_EQ(hit.position, Vector3(-6, 10, 0));
    EXPECT_EQ(hit.distance, 0.f);
}

}  // namespace
}  // namespace engine
