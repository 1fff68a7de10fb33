/*
 * Exercises baking and the geometry it is fed, by filling a NavMeshSource by hand and passing it
 * to NavMeshBuilder. Cache behaviour is read from two signs: whether two bakes return the same
 * pointer, and how the bake and hit counters move. Failures are judged by the lines a LogCapture
 * holds, so it is created before the calls whose logging matters. The source tests need no
 * builder; they look at the stored triangles and at the hash that cache lookups depend on.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/log/Log.h"
#include "engine/navigation/NavTestLevel.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <limits>
#include <vector>

namespace engine {
namespace {

// A flat square at y = 0 reaching `half` to either side of the origin, so half = 5 gives a 10 by
// 10 floor.
void AddFloor(NavMeshSource& source, float half) {
    const Vector3 floor[] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // The winding makes (b - a) x (c - a) point to +y for both triangles. Reversed, the floor
    // would face down and not count as walkable.
    const uint32_t quad[] = {0, 2, 1, 0, 3, 2};
    source.AddMesh(NavArea::Walkable, floor, quad, kIdentity, "floor");
}

// setUp receives default settings and an empty source to spoil. `name` becomes the test's suffix,
// so it must be unique and hold just letters, digits and underscores; `reason` is a piece of the
// expected error line, not the whole of it.
struct FailedBakeCase {
    const char* name;
    std::function<void(NavMeshBuildSettings&, NavMeshSource&)> setUp;
    const char* reason;
};

class FailedBake : public ::testing::TestWithParam<FailedBakeCase> {};

TEST_P(FailedBake, LogsOneErrorAndReturnsNoMesh) {
    NavMeshBuildSettings settings;
    NavMeshSource source;
    GetParam().setUp(settings, source);
    // Created after setUp, so the count below is about the bake and not about filling the source.
    LogCapture log;
    NavMeshBuilder builder;
    EXPECT_EQ(builder.Bake(settings, source), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMesh bake failed")) << log.Lines().back().message;
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason)) << log.Lines().back().message;
    // A failure is not remembered: the next load tries (and reports) again.
    EXPECT_EQ(builder.Bake(settings, source), nullptr);
    // Failed bakes count too, so 2 shows that the second call ran a bake and was not answered from
    // the cache.
    EXPECT_EQ(builder.BakeCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    NavMeshBuilder, FailedBake,
    ::testing::Values(
        FailedBakeCase{"nothing_at_all", [](auto&, auto&) {}, "no walkable geometry"},
        FailedBakeCase{"only_obstacles",
                       [](auto&, NavMeshSource& s) {
                           s.AddBox(NavArea::Obstacle, {0, 1, 0}, {4, 2, 4}, kIdentity, "crate");
                       },
                       "no walkable geometry"},
        FailedBakeCase{"floor_covered_by_an_obstacle",
                       [](auto&, NavMeshSource& s) {
                           AddFloor(s, 5.f);
                           // The lid spans -6 to 6 in x and z and 0 to 2 in y, so it overlaps the
                           // 10 by 10 floor by one unit on each side and leaves no rim to stand
                           // on.
                           s.AddBox(NavArea::Obstacle, {0, 1, 0}, {12, 2, 12}, kIdentity, "lid");
                       },
                       "no walkable area is left"},
        FailedBakeCase{"floor_steeper_than_the_agent_climbs",
                       [](auto&, NavMeshSource& s) {
                           // Rises 10 over a depth of 0.5, about 87 degrees. The normal still has
                           // a small positive y, so it is the slope that rules the surface out and
                           // not a downward face.
                           const Vector3 wall[] = {{-5, 0, 0}, {5, 0, 0}, {5, 10, 0.5f}, {-5, 10, 0.5f}};
                           const uint32_t quad[] = {0, 2, 1, 0, 3, 2};
                           s.AddMesh(NavArea::Walkable, wall, quad, kIdentity, "cliff");
                       },
                       "no walkable area is left"},
        FailedBakeCase{"zero_cell_size",
                       [](NavMeshBuildSettings& b, NavMeshSource& s) {
                           AddFloor(s, 5.f);
                           b.cellSize = 0.f;
                       },
                       "cellSize"},
        FailedBakeCase{"radius_not_finite",
                       [](NavMeshBuildSettings& b, NavMeshSource& s) {
                           AddFloor(s, 5.f);
                           // NaN compares false with everything, so a plain "radius < 0" test
                           // would let it through.
                           b.agentRadius = kNaN;
                       },
                       "agentRadius"},
        FailedBakeCase{"grid_too_large_for_the_cell_size",
                       [](NavMeshBuildSettings& b, NavMeshSource& s) {
                           // 10000 units at 0.1 per cell is 100000 cells a side, or 10^10 in all,
                           // far above kMaxCells (about 4.2 million).
                           AddFloor(s, 5000.f);
                           b.cellSize = 0.1f;
                       },
                       "raise cellSize"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshBuilder, SecondBakeOfTheSameInputComesFromTheCache) {
    NavMeshSource source;
    AddFloor(source, 10.f);
    source.AddBox(NavArea::Obstacle, {2, 1, 2}, {1, 2, 1}, kIdentity, "crate");
    NavMeshBuilder builder;
    const NavMeshBuildSettings settings;

    const auto first = builder.Bake(settings, source);
    ASSERT_TRUE(first);
    // Pointer equality is the point here: the cache hands back the same shared object, not an
    // equal copy.
    EXPECT_EQ(builder.Bake(settings, source), first);
    EXPECT_EQ(builder.BakeCount(), 1);
    EXPECT_EQ(builder.CacheHitCount(), 1);

    // Any change to settings or geometry is a different level.
    NavMeshBuildSettings wider = settings;
    wider.agentRadius = 0.8f;
    const auto other = builder.Bake(wider, source);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    NavMeshSource moved;
    AddFloor(moved, 10.f);
    moved.AddBox(NavArea::Obstacle, {2, 1, 2.5f}, {1, 2, 1}, kIdentity, "crate");
    EXPECT_NE(builder.Bake(settings, moved), first);
    EXPECT_EQ(builder.BakeCount(), 3);

    // Back to the first level: still cached.
    EXPECT_EQ(builder.Bake(settings, source), first);
    // Three different inputs fit the default capacity of 4, so the first was never pushed out.
    EXPECT_EQ(builder.BakeCount(), 3);
}

// A level's obstacles: a crate (a box, so solid inside) and a wall given as a bare mesh (faces only).
struct ObstacleSet {
    Vector3 crateCentre{2, 1, 2};
    Vector3 crateSize{1, 2, 1};
    float crateTurn = 0.f;   // degrees about +y
    bool hasCrate = true;
    // Stands in the plane x = -4. Corners 2 and 3 are the top edge, which the wall changes below
    // rely on.
    std::vector<Vector3> wall{{-4, 0, -3}, {-4, 0, 3}, {-4, 2, 3}, {-4, 2, -3}};
    bool extraCrate = false;
};

// The floor is the same whatever the set holds, so two levels built here differ in their obstacles
// alone.
NavMeshSource LevelWith(const ObstacleSet& o) {
    NavMeshSource source;
    AddFloor(source, 10.f);
    if (o.hasCrate) {
        // The matrices apply right to left: move the crate's centre to the origin, turn, move
        // back. Turning without the two moves would also swing the crate around the world origin,
        // mixing a move into the "crate_turned" case.
        const Matrix4 turn = glm::rotate(kIdentity, glm::radians(o.crateTurn), Vector3(0, 1, 0));
        source.AddBox(NavArea::Obstacle, o.crateCentre, o.crateSize, glm::translate(kIdentity, o.crateCentre) * turn *
                                                                         glm::translate(kIdentity, -o.crateCentre),
                      "crate");
    }
    const uint32_t quad[] = {0, 1, 2, 0, 2, 3};
    source.AddMesh(NavArea::Obstacle, o.wall, quad, kIdentity, "wall");
    if (o.extraCrate) source.AddBox(NavArea::Obstacle, {-2, 1, 5}, {1, 2, 1}, kIdentity, "barrel");
    return source;
}

struct ObstacleChange {
    const char* name;
    std::function<void(ObstacleSet&)> apply;
};

class ObstacleChangeRebakes : public ::testing::TestWithParam<ObstacleChange> {};

// The cache key must follow every obstacle, or a level whose obstacles alone changed (a construction finished, a
// gate removed) gets the navmesh of the old layout back.
TEST_P(ObstacleChangeRebakes, ChangingOnlyObstaclesMissesTheCache) {
    const NavMeshSource before = LevelWith({});
    ObstacleSet changed;
    GetParam().apply(changed);
    const NavMeshSource after = LevelWith(changed);
    // Guards the premise: with equal walkable geometry, a cache miss can come from nothing but the
    // obstacles.
    ASSERT_EQ(before.Walkable().vertices, after.Walkable().vertices);
    ASSERT_EQ(before.Walkable().indices, after.Walkable().indices);

    NavMeshBuilder builder;
    const NavMeshBuildSettings settings;
    const auto first = builder.Bake(settings, before);
    ASSERT_TRUE(first);
    const auto second = builder.Bake(settings, after);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(builder.BakeCount(), 2);
    EXPECT_EQ(builder.CacheHitCount(), 0);
    // Compares the keys directly as well, so a collision shows up here by itself, apart from how
    // the cache behaves.
    EXPECT_NE(NavMeshBuilder::InputHash(settings, before), NavMeshBuilder::InputHash(settings, after));
}

// One property changes per case. "crate_taller" grows around a fixed centre at y = 1, so the box
// goes from 0..2 to -0.5..2.5 and its bottom moves along with its top.
INSTANTIATE_TEST_SUITE_P(
    NavMeshBuilder, ObstacleChangeRebakes,
    ::testing::Values(ObstacleChange{"crate_moved", [](ObstacleSet& o) { o.crateCentre.z += 0.5f; }},
                      ObstacleChange{"crate_taller", [](ObstacleSet& o) { o.crateSize.y = 3.f; }},
                      ObstacleChange{"crate_turned", [](ObstacleSet& o) { o.crateTurn = 30.f; }},
                      ObstacleChange{"crate_removed", [](ObstacleSet& o) { o.hasCrate = false; }},
                      ObstacleChange{"wall_corner_moved", [](ObstacleSet& o) { o.wall[2].z = 4.f; }},
                      ObstacleChange{"wall_lower", [](ObstacleSet& o) { o.wall[2].y = o.wall[3].y = 1.f; }},
                      ObstacleChange{"obstacle_added", [](ObstacleSet& o) { o.extraCrate = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshBuilder, CacheForgetsTheLeastRecentlyUsedBake) {
    NavMeshBuilder builder(2);
    NavMeshSource levels[3];
    // Half sizes 4, 5 and 6 give three inputs with different hashes.
    for (int i = 0; i < 3; ++i) AddFloor(levels[i], 4.f + static_cast<float>(i));
    const NavMeshBuildSettings settings;
    builder.Bake(settings, levels[0]);
    builder.Bake(settings, levels[1]);
    builder.Bake(settings, levels[0]);   // 0 is now the most recent
    builder.Bake(settings, levels[2]);   // evicts 1
    EXPECT_EQ(builder.BakeCount(), 3);
    // Level 0 has to be asked for before level 1: baking level 1 again fills the two-entry cache
    // and pushes out another level.
    builder.Bake(settings, levels[0]);
    EXPECT_EQ(builder.BakeCount(), 3);
    builder.Bake(settings, levels[1]);
    EXPECT_EQ(builder.BakeCount(), 4);
}

TEST(NavMeshSource, BadTrianglesAreLeftOutWithOneErrorNamingTheirOwner) {
    NavMeshSource source;
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}, {kNaN, 0, 0}};
    // There are five vertices, so index 7 is refused before any position is read. The third point
    // on the line makes the cross product zero, and NaN fails the finite check.
    const uint32_t indices[] = {
        0, 2, 1,   // fine
        0, 1, 3,   // all on one line: no area
        0, 2, 4,   // a corner that is not a number
        0, 1, 7,   // index past the end
    };
    LogCapture log;
    EXPECT_EQ(source.AddMesh(NavArea::Walkable, vertices, indices, kIdentity, "Level/Ground"), 1u);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Level/Ground' has 3 degenerate"));
    EXPECT_EQ(source.Walkable().TriangleCount(), 1u);
    // Nine floats are three vertices of x, y and z.
    EXPECT_EQ(source.Walkable().vertices.size(), 9u);   // only the kept triangle's vertices
}

TEST(NavMeshSource, ZeroSizedBoxIsRejectedWithOneError) {
    NavMeshSource source;
    LogCapture log;
    EXPECT_FALSE(source.AddBox(NavArea::Obstacle, {0, 0, 0}, {1, 0, 1}, kIdentity, "Flat Crate"));
    // The NaN size goes through the same rejection as the zero one, before AddMesh is reached, so
    // no faces are left behind.
    EXPECT_FALSE(source.AddBox(NavArea::Obstacle, {0, 0, 0}, {1, kNaN, 1}, kIdentity, "Odd Crate"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "box 'Flat Crate'"));
    EXPECT_EQ(source.Obstacles().TriangleCount(), 0u);
    EXPECT_TRUE(source.AddBox(NavArea::Obstacle, {0, 0, 0}, {1, 1, 1}, glm::scale(kIdentity, Vector3(2.f)), "Crate"));
    EXPECT_EQ(source.Obstacles().TriangleCount(), 12u);
    // Corner 0 is stored first, at x = -0.5 in the box's own space; the scale of 2 takes it to -1.
    EXPECT_FLOAT_EQ(source.Obstacles().vertices[0], -1.f);   // the object's scale applies
}

TEST(NavMeshSource, HashFollowsEveryVertexAndTheArea) {
    NavMeshSource a, b, c;
    a.AddBox(NavArea::Walkable, {0, 0, 0}, {1, 1, 1}, kIdentity, "box");
    b.AddBox(NavArea::Walkable, {0, 0, 0}, {1, 1, 1}, kIdentity, "box");
    c.AddBox(NavArea::Obstacle, {0, 0, 0}, {1, 1, 1}, kIdentity, "box");
    EXPECT_EQ(a.Hash(), b.Hash());
    // The same triangles sit in the other list, and the hash takes in each list's counts, so the
    // area alone changes it.
    EXPECT_NE(a.Hash(), c.Hash());
    // Clear also drops the box's solid volume, which is part of the hash; a leftover would make
    // the hashes differ for the wrong reason.
    b.Clear();
    b.AddBox(NavArea::Walkable, {0, 0, 0}, {1, 1, 1.0001f}, kIdentity, "box");
    EXPECT_NE(a.Hash(), b.Hash());
}

TEST(NavMeshBuilder, ACancelledBuildStopsWithoutAnErrorOrAMesh) {
    NavMeshSource source;
    AddFloor(source, 10.f);
    LogCapture log;
    // Set before the build starts, so the result does not depend on timing.
    const std::atomic<bool> cancel{true};
    const NavBakeResult result = NavMeshBuilder::Build(NavMeshBuildSettings{}, source, 1, cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.data, nullptr);
    // A cancelled result must stay silent even when handed to the failure logger.
    NavMeshBuilder::LogFailure(result);
    EXPECT_TRUE(log.Lines().empty());

    // The same input with the flag down bakes normally, which shows that the flag alone stopped
    // the first build.
    const std::atomic<bool> goOn{false};
    const NavBakeResult baked = NavMeshBuilder::Build(NavMeshBuildSettings{}, source, 1, goOn);
    ASSERT_NE(baked.data, nullptr);
    EXPECT_FALSE(baked.cancelled);
    EXPECT_TRUE(log.Lines().empty()) << "Build itself never logs";
}

}  // namespace
}  // namespace engine
