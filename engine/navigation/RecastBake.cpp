/*
 * Turns a source's triangles into a single-tile Detour navmesh through Recast's voxel pipeline.
 * Each phase reads what the one before left in the members: the config sizes the solid grid, the
 * grid becomes a compact heightfield, that yields regions, contours and polygons, and the polygons
 * with their height detail become the mesh. The phases therefore run in the order they are defined
 * here, and a non-empty string means stop, since the next phase dereferences a product that may be
 * missing. The context gathers Recast's own errors along the way for the final message.
 */
#include "engine/navigation/RecastBake.h"

#include "engine/log/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Detour's stock query filter passes a polygon only if the two share a flag bit, so flags of 0
// shut a polygon out.
constexpr unsigned short kWalkableFlag = 1;

// Widens a box the caller has already initialised; vertices are flat x, y, z triples. An empty
// part leaves min and max untouched.
void GrowBounds(const NavMeshSource::Triangles& part, float* min, float* max) {
    for (size_t i = 0; i < part.vertices.size(); i += 3) {
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], part.vertices[i + a]);
            max[a] = std::max(max[a], part.vertices[i + a]);
        }
    }
}

}  // namespace

// Appends the first error Recast logged during this bake, if there was one, as in "cannot build
// regions (...)".
NavBakeResult RecastBake::Fail(const std::string& why) const {
    NavBakeResult result;
    result.error = m_context.firstError.empty() ? why : fmt::format("{} ({})", why, m_context.firstError);
    return result;
}

rcConfig RecastBake::ConfigFor(const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentStepHeight / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // Region sizes are edge lengths in cells, while Recast wants areas: a size of 8 becomes 64
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A distance of 0 turns off Recast's extra height samples; otherwise the setting counts in
    // cells, so 6 at cellSize 0.3 samples every 1.8 units.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailMaxError;
    return cfg;
}

// The grid covers the walkable geometry; its height also takes in the obstacles standing on it and the agent's
// headroom above both, or flat ground would leave no room to rasterise an obstacle into.
std::string RecastBake::SizeGrid() {
    const NavMeshBuildSettings& s = m_settings;
    m_config = ConfigFor(s);
    float bmin[3] = {kInfinity, kInfinity, kInfinity};
    float bmax[3] = {-kInfinity, -kInfinity, -kInfinity};
    GrowBounds(m_source.Walkable(), bmin, bmax);
    float obstacleMin[3] = {kInfinity, kInfinity, kInfinity};
    float obstacleMax[3] = {-kInfinity, -kInfinity, -kInfinity};
    GrowBounds(m_source.Obstacles(), obstacleMin, obstacleMax);
    // Only the obstacles' top is used, so obstacles beyond the walkable area do not widen the
    // grid. With no obstacles their maximum is still minus infinity and the walkable top wins.
    bmax[1] = std::max(bmax[1], obstacleMax[1]) + s.agentHeight;
    // Span heights are stored in a limited number of bits, so the grid's top is capped at what
    // they can express above its floor.
    bmax[1] = std::min(bmax[1], bmin[1] + s.cellHeight * static_cast<float>(RC_SPAN_MAX_HEIGHT - 1));
    rcVcopy(m_config.bmin, bmin);
    rcVcopy(m_config.bmax, bmax);
    // Counted in doubles and checked before rcCalcGridSize converts to int: 100000 x 100000 cells
    // would already overflow a 32-bit product.
    const double cellsX = std::ceil((bmax[0] - bmin[0]) / s.cellSize);
    const double cellsZ = std::ceil((bmax[2] - bmin[2]) / s.cellSize);
    if (cellsX * cellsZ > static_cast<double>(NavMeshBuilder::kMaxCells)) {
        return fmt::format("the walkable area spans {:.0f} x {:.0f} cells, more than {}; raise cellSize", cellsX,
                           cellsZ, NavMeshBuilder::kMaxCells);
    }
    rcCalcGridSize(m_config.bmin, m_config.bmax, m_config.cs, &m_config.width, &m_config.height);
    // rcCalcGridSize rounds to the nearest cell, so an area 0.1 wide at cellSize 0.3 would come
    // out as 0 cells.
    m_config.width = std::max(m_config.width, 1);
    m_config.height = std::max(m_config.height, 1);
    return "";
}

// Walkable geometry first: where an obstacle span later merges with a ground span, Recast keeps the area of the
// span whose top is higher, so the obstacle wins only if it is rasterised after the ground.
std::string RecastBake::Rasterise() {
    const rcConfig& cfg = m_config;
    m_solid.reset(rcAllocHeightfield());
    if (!m_solid ||
        !rcCreateHeightfield(&m_context, *m_solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return "cannot allocate the voxel grid";
    }
    const NavMeshSource::Triangles& walkable = m_source.Walkable();
    const NavMeshSource::Triangles& obstacles = m_source.Obstacles();
    const int walkableTris = static_cast<int>(walkable.TriangleCount());
    // One buffer serves both passes, hence the larger count. It starts as null area because
    // rcMarkWalkableTriangles writes only the triangles that are shallow enough and leaves the
    // steep ones as they are.
    std::vector<unsigned char> areas(std::max(walkable.TriangleCount(), obstacles.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&m_context, cfg.walkableSlopeAngle, walkable.vertices.data(),
                            static_cast<int>(walkable.vertices.size() / 3), walkable.indices.data(), walkableTris,
                            areas.data());
    if (!rcRasterizeTriangles(&m_context, walkable.vertices.data(), static_cast<int>(walkable.vertices.size() / 3),
                              walkable.indices.data(), areas.data(), walkableTris, *m_solid, cfg.walkableClimb)) {
        return "cannot rasterise the walkable geometry";
    }
    if (obstacles.TriangleCount() == 0) return "";
    // Clears the walkable marks of the first pass, so that each obstacle triangle goes in as null
    // area whatever its slope.
    std::fill(areas.begin(), areas.end(), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&m_context, obstacles.vertices.data(), static_cast<int>(obstacles.vertices.size() / 3),
                              obstacles.indices.data(), areas.data(), static_cast<int>(obstacles.TriangleCount()),
                              *m_solid, cfg.walkableClimb)) {
        return "cannot rasterise the obstacles";
    }
    return "";
}

std::string RecastBake::Compact() {
    const rcConfig& cfg = m_config;
    // This filter can make a null span walkable when its top is within walkableClimb of a walkable
    // span below. The next two only take walkability away, at ledges and under low ceilings, so
    // they have to come after it.
    rcFilterLowHangingWalkableObstacles(&m_context, cfg.walkableClimb, *m_solid);
    rcFilterLedgeSpans(&m_context, cfg.walkableHeight, cfg.walkableClimb, *m_solid);
    rcFilterWalkableLowHeightSpans(&m_context, cfg.walkableHeight, *m_solid);
    m_compact.reset(rcAllocCompactHeightfield());
    if (!m_compact ||
        !rcBuildCompactHeightfield(&m_context, cfg.walkableHeight, cfg.walkableClimb, *m_solid, *m_compact)) {
        return "cannot build the compact heightfield";
    }
    m_solid.reset();
    return "";
}

// The solid insides of boxes go first, so the agent radius also keeps agents clear of them.
std::string RecastBake::CarveAndErode() {
    for (const NavMeshSource::Volume& volume : m_source.Volumes()) {
        rcMarkConvexPolyArea(&m_context, volume.footprint.data(), volume.corners, volume.minY, volume.maxY,
                             RC_NULL_AREA, *m_compact);
    }
    // Erosion works inwards from the edges of null areas, and the distance field measures to the
    // borders that remain, so it has to be built last. Partition() grows its regions from that
    // field.
    if (!rcErodeWalkableArea(&m_context, m_config.walkableRadius, *m_compact)) {
        return "cannot erode by the agent radius";
    }
    if (!rcBuildDistanceField(&m_context, *m_compact)) return "cannot build the distance field";
    return "";
}

std::string RecastBake::Partition() {
    // The border size is 0 because the whole mesh is one tile, with no neighbours to overlap.
    if (!rcBuildRegions(&m_context, *m_compact, 0, m_config.minRegionArea, m_config.mergeRegionArea)) {
        return "cannot build regions";
    }
    return "";
}

std::string RecastBake::Polygonise() {
    // The contours are needed only for the polygons and are freed on return; m_compact stays,
    // since AddDetail() samples heights from it.
    ContoursPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&m_context, *m_compact, m_config.maxSimplificationError, m_config.maxEdgeLen, *contours)) {
        return "cannot trace contours";
    }
    m_poly.reset(rcAllocPolyMesh());
    if (!m_poly || !rcBuildPolyMesh(&m_context, *contours, m_config.maxVertsPerPoly, *m_poly)) {
        return "cannot build polygons";
    }
    // Recast counts an empty mesh as success, but Detour refuses one, so it is caught here with a
    // message that names the likely causes.
    if (m_poly->npolys == 0) {
        return "no walkable area is left once obstacles, slopes and the agent radius are taken out";
    }
    return "";
}

std::string RecastBake::AddDetail() {
    m_detail.reset(rcAllocPolyMeshDetail());
    if (!m_detail || !rcBuildPolyMeshDetail(&m_context, *m_poly, *m_compact, m_config.detailSampleDist,
                                            m_config.detailSampleMaxError, *m_detail)) {
        return "cannot build the height detail";
    }
    m_compact.reset();
    for (int i = 0; i < m_poly->npolys; ++i) {
        m_poly->flags[i] = m_poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    return "";
}

// The params only borrow the arrays of m_poly and m_detail; dtCreateNavMeshData packs them into
// one new block. Polygon vertices are in cells, so bmin, cs and ch are needed to get back to world
// units, while the agent's height, radius and climb are passed in world units.
std::string RecastBake::CreateDetourMesh() {
    const rcPolyMesh& poly = *m_poly;
    dtNavMeshCreateParams params{};
    params.verts = poly.verts;
    params.vertCount = poly.nverts;
    params.polys = poly.polys;
    params.polyAreas = poly.areas;
    params.polyFlags = poly.flags;
    params.polyCount = poly.npolys;
    params.nvp = poly.nvp;
    params.detailMeshes = m_detail->meshes;
    params.detailVerts = m_detail->verts;
    params.detailVertsCount = m_detail->nverts;
    params.detailTris = m_detail->tris;
    params.detailTriCount = m_detail->ntris;
    params.walkableHeight = m_settings.agentHeight;
    params.walkableRadius = m_settings.agentRadius;
    params.walkableClimb = m_settings.agentStepHeight;
    rcVcopy(params.bmin, poly.bmin);
    rcVcopy(params.bmax, poly.bmax);
    params.cs = m_config.cs;
    params.ch = m_config.ch;
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        return fmt::format("Detour refused the polygons ({} vertices, {} polygons)", poly.nverts, poly.npolys);
    }
    m_mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns tileData once init succeeds; until then the block is
    // still ours to free.
    if (!m_mesh || dtStatusFailed(m_mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        return "cannot create the Detour navmesh";
    }
    return "";
}

// Call once, after CreateDetourMesh() has succeeded: the mesh is moved out. The bounds are those
// of the voxel grid, headroom included, not a tight fit around the polygons.
NavBakeResult RecastBake::TakeResult(uint64_t inputHash) {
    const rcPolyMesh& poly = *m_poly;
    const Bounds bounds = Bounds::FromMinMax(Vector3(poly.bmin[0], poly.bmin[1], poly.bmin[2]),
                                             Vector3(poly.bmax[0], poly.bmax[1], poly.bmax[2]));
    NavBakeResult result;
    result.data = std::make_shared<const NavMeshData>(std::move(m_mesh), m_settings, inputHash, poly.npolys, bounds);
    return result;
}

}  // namespace engine
