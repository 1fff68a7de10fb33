// Navmesh bakes and path queries through engine_navigation, each beside raw Recast / Detour doing the same work
// on the same geometry: a 100 x 100 m level (a 50 x 50 quad ground mesh) with 200 box obstacles.
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// A box obstacle standing upright on the ground: size holds full edge lengths, and yaw is in
// degrees about the vertical axis through centre.
struct Box {
    Vector3 centre;
    Vector3 size;
    float yaw;
};

// Plain level geometry, kept apart from any NavMeshSource so that Gather can be run on it
// repeatedly. Three consecutive groundIndices make one triangle.
struct Level {
    std::vector<Vector3> groundVertices;
    std::vector<uint32_t> groundIndices;
    std::vector<Box> boxes;
};

// Built on the first call and shared from then on. The fixed seed makes every benchmark in the
// program see the same 200 boxes. The ground has 51 x 51 vertices, stored row by row along x, and
// 5,000 triangles.
const Level& TheLevel() {
    static const Level level = [] {
        Level l;
        constexpr int kQuads = 50;
        constexpr float kStep = 100.f / kQuads;
        for (int z = 0; z <= kQuads; ++z) {
            for (int x = 0; x <= kQuads; ++x) l.groundVertices.emplace_back(-50.f + x * kStep, 0.f, -50.f + z * kStep);
        }
        for (int z = 0; z < kQuads; ++z) {
            for (int x = 0; x < kQuads; ++x) {
                // For the first quad a = 0, b = 1, c = 51 and d = 52, giving triangles (0, 51, 1)
                // and (1, 51, 52). This winding makes the normals point up; reversed, Recast's
                // slope test would reject the whole ground.
                const uint32_t a = z * (kQuads + 1) + x, b = a + 1, c = a + kQuads + 1, d = c + 1;
                l.groundIndices.insert(l.groundIndices.end(), {a, c, b, b, c, d});
            }
        }
        Random random(7);
        for (int i = 0; i < 200; ++i) {
            // Centres stay within 46 m and the widest half diagonal is about 2.1 m, so every
            // footprint lies inside the 50 m ground edge whatever its yaw. The height is only
            // known after this draw, so centre.y is filled in below.
            l.boxes.push_back(Box{{random.Range(-46.f, 46.f), 0.f, random.Range(-46.f, 46.f)},
                                  {random.Range(1.f, 3.f), random.Range(1.f, 3.f), random.Range(1.f, 3.f)},
                                  random.Range(0.f, 90.f)});
            // Half the height puts the underside at y = 0: a box 2 m tall gets its centre at 1 m.
            l.boxes.back().centre.y = l.boxes.back().size.y * 0.5f;
        }
        return l;
    }();
    return level;
}

// What a level load does: gather the geometry into a source.
void Gather(const Level& level, NavMeshSource& source) {
    // The cached-load benchmark gathers into the same source on each pass; without clearing, the
    // geometry would pile up and differ from what was baked first.
    source.Clear();
    source.AddMesh(NavArea::Walkable, level.groundVertices, level.groundIndices, Matrix4(1.f), "ground");
    for (const Box& box : level.boxes) {
        // The rotation is applied before the translation, so a box turns about its own centre
        // instead of swinging round the world origin. The matrix already carries the position,
        // which is why AddBox gets a zero centre.
        const Matrix4 toWorld = glm::rotate(glm::translate(Matrix4(1.f), box.centre), box.yaw * kDeg2Rad, Vectors::Up);
        source.AddBox(NavArea::Obstacle, Vectors::Zero, box.size, toWorld, "box");
    }
}

// Gathered once, so the two full-bake benchmarks can fetch it before their loops and time the bake
// alone.
const NavMeshSource& TheSource() {
    static const NavMeshSource source = [] {
        NavMeshSource s;
        Gather(TheLevel(), s);
        return s;
    }();
    return source;
}

// ------------------------------------------------------------------------------------------------ raw Recast

// The same pipeline as NavMeshBuilder, written straight against Recast and Detour.
dtNavMesh* RawBake(const NavMeshBuildSettings& s, const NavMeshSource& source) {
    // The false turns off the context's logging and timers. The returned mesh belongs to the
    // caller, who releases it with dtFreeNavMesh.
    rcContext ctx(false);
    const auto& walkable = source.Walkable();
    const auto& obstacles = source.Obstacles();
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // World lengths become whole cells. Height and radius round up so the agent never gets less
    // clearance than it needs; climb rounds down so it never steps higher than allowed. With 0.3 m
    // cells, say, a 2 m agent needs 7 cells and a 0.4 m step allows 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentStepHeight / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // The region settings are side lengths in cells while Recast wants areas, hence the squares: a
    // side of 8 means 64 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailMaxError;
    const int nwv = static_cast<int>(walkable.vertices.size() / 3), nwt = static_cast<int>(walkable.TriangleCount());
    // Vertices are flat floats, three to a vertex. The trailing underscore is needed because "not"
    // is an operator token in C++.
    const int nov = static_cast<int>(obstacles.vertices.size() / 3), not_ = static_cast<int>(obstacles.TriangleCount());
    rcCalcBounds(walkable.vertices.data(), nwv, cfg.bmin, cfg.bmax);
    float omin[3], omax[3];
    rcCalcBounds(obstacles.vertices.data(), nov, omin, omax);
    // The ground alone sets the horizontal bounds, but being flat it has no height. The top is
    // raised over the tallest obstacle plus an agent, or the boxes would be clipped away during
    // rasterization.
    cfg.bmax[1] = std::max(cfg.bmax[1], omax[1]) + s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Marking only sets triangles that pass the slope test and leaves the rest alone, so the array
    // must start at zero. It is sized for the larger mesh because the obstacles reuse it.
    std::vector<unsigned char> areas(static_cast<size_t>(std::max(nwt, not_)), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, walkable.vertices.data(), nwv, walkable.indices.data(), nwt,
                            areas.data());
    rcRasterizeTriangles(&ctx, walkable.vertices.data(), nwv, walkable.indices.data(), areas.data(), nwt, *solid,
                         cfg.walkableClimb);
    // Obstacles go in as unwalkable, so they block space without their tops becoming ground to
    // stand on.
    std::fill(areas.begin(), areas.end(), RC_NULL_AREA);
    rcRasterizeTriangles(&ctx, obstacles.vertices.data(), nov, obstacles.indices.data(), areas.data(), not_, *solid,
                         cfg.walkableClimb);
    // The order matters: the low-obstacle filter can make spans walkable again, so it has to run
    // before the ledge filter or it would undo that filter's work. All three come before the
    // compact heightfield, which keeps only walkable spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Volumes are cut out before the erosion so that the agent's radius is kept clear of them too.
    for (const auto& v : source.Volumes()) {
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), v.corners, v.minY, v.maxY, RC_NULL_AREA, *chf);
    }
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The watershed partitioning in rcBuildRegions reads this distance field, so it has to be
    // built first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Detour's filter accepts a polygon only if its flags share a bit with the include mask.
    // Polygons left at 0 could never be found or crossed.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Unlike the cell counts in cfg, Detour takes the agent's measures in world units.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentStepHeight;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&params, &data, &size);
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it when destroyed. The buffer
    // holds its own copy of the polygons, so the Recast intermediates can go right after.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return mesh;
}

void BM_BakeRawRecast(benchmark::State& state) {
    const NavMeshSource& source = TheSource();
    for (auto _ : state) {
        dtNavMesh* mesh = RawBake(NavMeshBuildSettings{}, source);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}
BENCHMARK(BM_BakeRawRecast)->Unit(benchmark::kMillisecond);

// First load of a level: a builder that has never seen it (hash, bake, cache entry).
void BM_BakeWrapper(benchmark::State& state) {
    const NavMeshSource& source = TheSource();
    for (auto _ : state) {
        // Made anew on each pass, since a builder kept across passes would answer from its cache
        // after the first.
        NavMeshBuilder builder;
        auto data = builder.Bake(NavMeshBuildSettings{}, source);
        if (!data) state.SkipWithError("bake failed");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_BakeWrapper)->Unit(benchmark::kMillisecond);

// Second load: gather the level's geometry again, find the bake in the cache, make a queryable navmesh of it.
void BM_BakeCachedSecondLoad(benchmark::State& state) {
    NavMeshBuilder builder;
    NavMeshSource source;
    Gather(TheLevel(), source);
    // This untimed bake fills the cache, so the loop measures only gathering, lookup and NavMesh
    // construction.
    builder.Bake(NavMeshBuildSettings{}, source);
    for (auto _ : state) {
        Gather(TheLevel(), source);
        NavMesh mesh(builder.Bake(NavMeshBuildSettings{}, source));
        benchmark::DoNotOptimize(&mesh);
    }
    // One bake in total means that every timed call was a hit; otherwise the figure would include
    // real baking.
    if (builder.BakeCount() != 1) state.SkipWithError("the cache missed");
}
BENCHMARK(BM_BakeCachedSecondLoad)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------------------------------------ paths

struct PathPair {
    Vector3 from, to;
};

// 1,000 pairs of points on the mesh about 40 m apart, the same for both path benchmarks.
const std::vector<PathPair>& ThePairs(NavMesh& mesh) {
    // Only the first caller's mesh is used to build the list; later calls ignore their argument.
    // That works because both path benchmarks wrap the same bake.
    static const std::vector<PathPair> pairs = [&mesh] {
        std::vector<PathPair> out;
        Random random(11);
        while (out.size() < 1000) {
            const Vector3 a(random.Range(-48.f, 48.f), 0.f, random.Range(-48.f, 48.f));
            const float angle = random.Range(0.f, 2.f * kPi);
            const Vector3 b = a + 40.f * Vector3(std::cos(angle), 0.f, std::sin(angle));
            // Pairs leaving the level are dropped and drawn again: from a.x = 30 at angle 0, b.x
            // would be 70. Pairs with an end that finds no navmesh nearby, such as inside a box,
            // are dropped below.
            if (std::fabs(b.x) > 48.f || std::fabs(b.z) > 48.f) continue;
            const auto sa = mesh.SamplePosition(a, 0.5f), sb = mesh.SamplePosition(b, 0.5f);
            if (sa && sb) out.push_back({*sa, *sb});
        }
        return out;
    }();
    return pairs;
}

// Baked once and kept for the life of the program, so both path benchmarks search identical
// polygons.
std::shared_ptr<const NavMeshData> TheBake() {
    static const auto data = NavMeshBuilder::BakeUncached(NavMeshBuildSettings{}, TheSource());
    return data;
}

void BM_PathsRawDetour(benchmark::State& state) {
    NavMesh wrapper(TheBake());
    const auto& pairs = ThePairs(wrapper);
    // The reference outlives the temporary pointer because the static in TheBake keeps the data
    // alive.
    const dtNavMesh& nav = TheBake()->Mesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // 4096 is the size of the search node pool; a search that runs out of nodes ends with a
    // partial path.
    query->init(&nav, 4096);
    dtQueryFilter filter;
    const NavMeshBuildSettings settings;
    // Detour takes half extents, so the search box reaches this far to each side of the point, and
    // never less than two cells.
    const float across = std::max(2.f * settings.agentRadius, 2.f * settings.cellSize);
    const float extents[3] = {across, settings.agentHeight, across};
    std::vector<dtPolyRef> polys(NavMesh::kMaxPathPolygons);
    std::vector<float> straight(NavMesh::kMaxCorners * 3);
    int64_t corners = 0;
    for (auto _ : state) {
        for (const PathPair& p : pairs) {
            float s[3], e[3];
            dtPolyRef sr = 0, er = 0;
            query->findNearestPoly(&p.from.x, extents, &filter, &sr, s);
            query->findNearestPoly(&p.to.x, extents, &filter, &er, e);
            int n = 0;
            query->findPath(sr, er, s, e, &filter, polys.data(), &n, NavMesh::kMaxPathPolygons);
            // On a partial path the last polygon is not the goal's, so the end is pulled onto the
            // polygon actually reached before the corners are computed. The n > 0 test guards the
            // index when no path was found.
            if (n > 0 && polys[n - 1] != er) query->closestPointOnPoly(polys[n - 1], e, e, nullptr);
            int ns = 0;
            query->findStraightPath(s, e, polys.data(), n, straight.data(), nullptr, nullptr, &ns,
                                    NavMesh::kMaxCorners, 0);
            corners += ns;
        }
    }
    // Average corners per path, reported by both path benchmarks so their results can be compared
    // as well as their times.
    state.counters["corners/path"] = static_cast<double>(corners) / (state.iterations() * pairs.size());
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathsRawDetour)->Unit(benchmark::kMillisecond);

void BM_PathsWrapper(benchmark::State& state) {
    NavMesh mesh(TheBake());
    const auto& pairs = ThePairs(mesh);
    NavPath path;
    int64_t corners = 0, complete = 0;
    for (auto _ : state) {
        for (const PathPair& p : pairs) {
            // The comparison adds 1 or 0, so the "complete" counter is the share of paths that
            // reached their goal: 1.0 means all of them.
            complete += mesh.CalculatePath(p.from, p.to, path) == NavPathStatus::Complete;
            corners += static_cast<int64_t>(path.corners.size());
        }
    }
    state.counters["corners/path"] = static_cast<double>(corners) / (state.iterations() * pairs.size());
    state.counters["complete"] = static_cast<double>(complete) / (state.iterations() * pairs.size());
}
BENCHMARK(BM_PathsWrapper)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
