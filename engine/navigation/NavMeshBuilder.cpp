#include "engine/navigation/NavMeshBuilder.h"

#include "engine/log/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Recast reports its failures through the context's log; the first error becomes part of our one error line.
class BakeContext final : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<size_t>(length));
    }
};

template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

constexpr unsigned short kWalkableFlag = 1;

NavBakeResult Fail(const std::string& why, const BakeContext& context) {
    NavBakeResult result;
    result.error = context.firstError.empty() ? why : fmt::format("{} ({})", why, context.firstError);
    return result;
}

NavBakeResult Cancelled() {
    NavBakeResult result;
    result.cancelled = true;
    return result;
}

void GrowBounds(const NavMeshSource::Triangles& part, float* min, float* max) {
    for (size_t i = 0; i < part.vertices.size(); i += 3) {
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], part.vertices[i + a]);
            max[a] = std::max(max[a], part.vertices[i + a]);
        }
    }
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(size_t cacheCapacity) : m_capacity(std::max<size_t>(cacheCapacity, 1)) {}

uint64_t NavMeshBuilder::InputHash(const NavMeshBuildSettings& s, const NavMeshSource& source) {
    const float values[] = {s.agentRadius,   s.agentHeight,   s.agentMaxSlope,   s.agentStepHeight,
                            s.cellSize,      s.cellHeight,    s.minRegionSize,   s.mergeRegionSize,
                            s.maxEdgeLength, s.maxEdgeError,  s.detailSampleDistance, s.detailMaxError};
    return HashBytes(values, sizeof values, source.Hash());
}

std::shared_ptr<const NavMeshData> NavMeshBuilder::FindCached(uint64_t inputHash,
                                                              const NavMeshBuildSettings& settings) {
    for (size_t i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].hash == inputHash && m_cache[i].data->Settings() == settings) {
            ++m_hits;
            std::rotate(m_cache.begin(), m_cache.begin() + static_cast<std::ptrdiff_t>(i),
                        m_cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return m_cache.front().data;
        }
    }
    return nullptr;
}

void NavMeshBuilder::AddToCache(std::shared_ptr<const NavMeshData> data) {
    if (!data) return;
    const uint64_t hash = data->InputHash();
    std::erase_if(m_cache, [&](const Entry& e) { return e.hash == hash && e.data->Settings() == data->Settings(); });
    if (m_cache.size() == m_capacity) m_cache.pop_back();
    m_cache.insert(m_cache.begin(), Entry{hash, std::move(data)});
}

void NavMeshBuilder::LogFailure(const NavBakeResult& result) {
    if (!result.data && !result.cancelled) Log::Error("NavMesh bake failed: {}", result.error);
}

std::shared_ptr<const NavMeshData> NavMeshBuilder::Bake(const NavMeshBuildSettings& settings,
                                                        const NavMeshSource& source) {
    const uint64_t hash = InputHash(settings, source);
    if (auto cached = FindCached(hash, settings)) return cached;
    ++m_bakes;
    const std::atomic<bool> never{false};
    NavBakeResult result = Build(settings, source, hash, never);
    // Failures are not cached: the next load logs the reason again.
    LogFailure(result);
    AddToCache(result.data);
    return result.data;
}

std::shared_ptr<const NavMeshData> NavMeshBuilder::BakeUncached(const NavMeshBuildSettings& settings,
                                                                const NavMeshSource& source) {
    const std::atomic<bool> never{false};
    NavBakeResult result = Build(settings, source, InputHash(settings, source), never);
    LogFailure(result);
    return result.data;
}

NavBakeResult NavMeshBuilder::Build(const NavMeshBuildSettings& s, const NavMeshSource& source, uint64_t inputHash,
                                    const std::atomic<bool>& cancel) {
    const auto stopped = [&cancel] { return cancel.load(std::memory_order_relaxed); };
    BakeContext ctx;
    if (std::string problem = s.Problem(); !problem.empty()) return Fail(problem, ctx);
    const NavMeshSource::Triangles& walkable = source.Walkable();
    const NavMeshSource::Triangles& obstacles = source.Obstacles();
    if (walkable.TriangleCount() == 0) return Fail("no walkable geometry", ctx);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentStepHeight / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailMaxError;

    // The grid covers the walkable geometry; its height also takes in the obstacles standing on it and the
    // agent's headroom above both, or flat ground would leave no room to rasterise an obstacle into.
    float bmin[3] = {kInfinity, kInfinity, kInfinity};
    float bmax[3] = {-kInfinity, -kInfinity, -kInfinity};
    GrowBounds(walkable, bmin, bmax);
    float obstacleMin[3] = {kInfinity, kInfinity, kInfinity};
    float obstacleMax[3] = {-kInfinity, -kInfinity, -kInfinity};
    GrowBounds(obstacles, obstacleMin, obstacleMax);
    bmax[1] = std::max(bmax[1], obstacleMax[1]) + s.agentHeight;
    bmax[1] = std::min(bmax[1], bmin[1] + s.cellHeight * static_cast<float>(RC_SPAN_MAX_HEIGHT - 1));
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    const double cellsX = std::ceil((bmax[0] - bmin[0]) / s.cellSize);
    const double cellsZ = std::ceil((bmax[2] - bmin[2]) / s.cellSize);
    if (cellsX * cellsZ > static_cast<double>(kMaxCells)) {
        return Fail(fmt::format("the walkable area spans {:.0f} x {:.0f} cells, more than {}; raise cellSize", cellsX,
                                cellsZ, kMaxCells),
                    ctx);
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Fail("cannot allocate the voxel grid", ctx);
    }
    // Walkable geometry first: where an obstacle span later merges with a ground span, Recast keeps the area of
    // the span whose top is higher, so the obstacle wins only if it is rasterised after the ground.
    const int walkableTris = static_cast<int>(walkable.TriangleCount());
    std::vector<unsigned char> areas(std::max(walkable.TriangleCount(), obstacles.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, walkable.vertices.data(),
                            static_cast<int>(walkable.vertices.size() / 3), walkable.indices.data(), walkableTris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, walkable.vertices.data(), static_cast<int>(walkable.vertices.size() / 3),
                              walkable.indices.data(), areas.data(), walkableTris, *solid, cfg.walkableClimb)) {
        return Fail("cannot rasterise the walkable geometry", ctx);
    }
    if (obstacles.TriangleCount() > 0) {
        std::fill(areas.begin(), areas.end(), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, obstacles.vertices.data(), static_cast<int>(obstacles.vertices.size() / 3),
                                  obstacles.indices.data(), areas.data(), static_cast<int>(obstacles.TriangleCount()),
                                  *solid, cfg.walkableClimb)) {
            return Fail("cannot rasterise the obstacles", ctx);
        }
    }
    if (stopped()) return Cancelled();
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return Fail("cannot build the compact heightfield", ctx);
    }
    solid.reset();
    if (stopped()) return Cancelled();
    for (const NavMeshSource::Volume& volume : source.Volumes()) {
        rcMarkConvexPolyArea(&ctx, volume.footprint.data(), volume.corners, volume.minY, volume.maxY, RC_NULL_AREA,
                             *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("cannot erode by the agent radius", ctx);
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("cannot build the distance field", ctx);
    if (stopped()) return Cancelled();
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail("cannot build regions", ctx);
    }
    if (stopped()) return Cancelled();
    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Fail("cannot trace contours", ctx);
    }
    PolyMeshPtr poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        return Fail("cannot build polygons", ctx);
    }
    if (poly->npolys == 0) {
        return Fail("no walkable area is left once obstacles, slopes and the agent radius are taken out", ctx);
    }
    if (stopped()) return Cancelled();
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return Fail("cannot build the height detail", ctx);
    }
    for (int i = 0; i < poly->npolys; ++i) {
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentStepHeight;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        return Fail(fmt::format("Detour refused the polygons ({} vertices, {} polygons)", poly->nverts, poly->npolys),
                    ctx);
    }
    DetourNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        return Fail("cannot create the Detour navmesh", ctx);
    }
    const Bounds bounds = Bounds::FromMinMax(Vector3(poly->bmin[0], poly->bmin[1], poly->bmin[2]),
                                             Vector3(poly->bmax[0], poly->bmax[1], poly->bmax[2]));
    NavBakeResult result;
    result.data = std::make_shared<const NavMeshData>(std::move(mesh), s, inputHash, poly->npolys, bounds);
    return result;
}

}  // namespace engine
