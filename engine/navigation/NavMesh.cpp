#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>

namespace engine {
namespace {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "polygon references are 32-bit: DT_POLYREF64 must stay off");

// Enough search nodes for a path across a 100 m level with a few hundred obstacles; more only costs memory.
constexpr int kSearchNodes = 4096;
// Largest reach a nearest-point search accepts: beyond it the box query would cover more than any level.
constexpr float kMaxSampleDistance = 100000.f;

bool IsFinitePoint(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

float NavPath::Length() const {
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh(std::shared_ptr<const NavMeshData> data)
    : m_query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery), m_filter(std::make_unique<dtQueryFilter>()),
      m_polygons(kMaxPathPolygons), m_straight(kMaxCorners * 3) {
    Reset(std::move(data));
}

void NavMesh::Reset(std::shared_ptr<const NavMeshData> data) {
    m_data = std::move(data);
    // Detour keeps the query's search nodes when there are enough of them already.
    if (!m_query) m_query.reset(dtAllocNavMeshQuery());
    if (m_query && dtStatusFailed(m_query->init(&m_data->Mesh(), kSearchNodes))) m_query.reset();
    const NavMeshBuildSettings& s = m_data->Settings();
    const float across = std::max(2.f * s.agentRadius, 2.f * s.cellSize);
    m_endpointReach[0] = across;
    m_endpointReach[1] = s.agentHeight;
    m_endpointReach[2] = across;
}

NavMesh::~NavMesh() = default;

uint32_t NavMesh::Nearest(const Vector3& point, const float* halfExtents, float* nearest) const {
    dtPolyRef ref = 0;
    const float p[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(m_query->findNearestPoly(p, halfExtents, m_filter.get(), &ref, nearest))) return 0;
    // Detour picks among polygons whose bounding boxes touch the search box, so the point it returns may lie
    // outside that box; such a point is not within reach.
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(nearest[a] - p[a]) > halfExtents[a]) return 0;
    }
    return ref;
}

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) {
    if (!m_query || !IsFinitePoint(point) || !(maxDistance >= 0.f)) return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxSampleDistance);
    const float reach[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    if (!Nearest(point, reach, nearest)) return std::nullopt;
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    if (Distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

NavPathStatus NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!m_query || !IsFinitePoint(from) || !IsFinitePoint(to)) return path.status;
    float start[3], end[3];
    const dtPolyRef startRef = Nearest(from, m_endpointReach, start);
    const dtPolyRef endRef = startRef ? Nearest(to, m_endpointReach, end) : 0;
    if (!startRef || !endRef) return path.status;

    int polygons = 0;
    dtStatus status = m_query->findPath(startRef, endRef, start, end, m_filter.get(), m_polygons.data(), &polygons,
                                        kMaxPathPolygons);
    if (dtStatusFailed(status) || polygons == 0) return path.status;
    // Detour's search stops at the polygon nearest the end when the end is out of reach (or the search ran out
    // of room); the path then leads to the point of that polygon closest to the end.
    bool partial = m_polygons[polygons - 1] != endRef;
    if (partial) m_query->closestPointOnPoly(m_polygons[polygons - 1], end, end, nullptr);

    int corners = 0;
    status = m_query->findStraightPath(start, end, m_polygons.data(), polygons, m_straight.data(), nullptr, nullptr,
                                       &corners, kMaxCorners, 0);
    if (dtStatusFailed(status) || corners == 0) return path.status;
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
    // Room for the longest path at once, so a path kept by its caller never grows again.
    path.corners.reserve(static_cast<size_t>(kMaxCorners));
    for (int i = 0; i < corners; ++i) {
        path.corners.emplace_back(m_straight[i * 3], m_straight[i * 3 + 1], m_straight[i * 3 + 2]);
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit) {
    hit = NavRaycastHit{from, Vectors::Zero, 0.f};
    if (!m_query || !IsFinitePoint(from) || !IsFinitePoint(to)) return true;
    float start[3];
    const dtPolyRef startRef = Nearest(from, m_endpointReach, start);
    if (!startRef) return true;
    const float end[3] = {to.x, to.y, to.z};
    float t = 0.f;
    float normal[3] = {0.f, 0.f, 0.f};
    int visited = 0;
    const dtStatus status = m_query->raycast(startRef, start, end, m_filter.get(), &t, normal, m_polygons.data(),
                                             &visited, kMaxPathPolygons);
    if (dtStatusFailed(status) || visited == 0) return true;
    // Running out of room for the visited polygons means the walk was cut short, so the end was not proved
    // reachable: report the stop as a hit.
    const bool blocked = t != FLT_MAX || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    const float along = t == FLT_MAX ? 1.f : t;
    float stop[3];
    dtVlerp(stop, start, end, along);
    float height = stop[1];
    if (dtStatusSucceed(m_query->getPolyHeight(m_polygons[visited - 1], stop, &height))) stop[1] = height;
    hit.position = Vector3(stop[0], stop[1], stop[2]);
    hit.normal = blocked ? Vector3(normal[0], normal[1], normal[2]) : Vectors::Zero;
    hit.distance = std::hypot(stop[0] - start[0], stop[2] - start[2]);
    return blocked;
}

}  // namespace engine
