#pragma once
// Queries on one baked navmesh: the nearest point on the mesh, paths between two points, and straight-line
// reachability. Not thread-safe (Detour keeps its search state in the query object); one per registration.
//
// Off the mesh: a point counts as on the mesh when a polygon lies within the endpoint reach of it — twice the
// agent radius (at least two cells) across and the agent's height up or down. A path whose start or end is
// farther than that from the mesh is Invalid and has no corners; so is one with a non-finite point.

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshData.h"

#include <memory>
#include <optional>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

enum class NavPathStatus : uint8_t {
    Complete,   // the corners reach the end point
    Partial,    // the end cannot be reached; the corners lead to the reachable point closest to it
    Invalid,    // no path: an end off the mesh or not finite, or no navmesh at all
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // The start (on the mesh), each turning point, then the end or (when partial) the closest reachable point;
    // a single corner when start and end coincide.
    std::vector<Vector3> corners;
    float Length() const;
};

struct NavRaycastHit {
    Vector3 position;   // where the ray stopped: the wall it met, or the end point
    Vector3 normal;     // the wall's normal across the mesh; zero when nothing was hit
    float distance = 0.f;   // from the start along the mesh surface, ignoring height
};

class NavMesh {
public:
    static constexpr int kMaxPathPolygons = 1024;
    static constexpr int kMaxCorners = 256;

    explicit NavMesh(std::shared_ptr<const NavMeshData> data);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Serves another navmesh in the storage this one has (its search scratch and nodes).
    void Reset(std::shared_ptr<const NavMeshData> data);

    const NavMeshData& Data() const { return *m_data; }
    const std::shared_ptr<const NavMeshData>& SharedData() const { return m_data; }

    // The nearest point on the mesh no farther than maxDistance from `point`; none when there is none.
    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);
    // Fills `path` (reusing its storage) and returns its status.
    NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavPath& path);
    // Walks the mesh surface from `from` towards `to`; true when a wall or the mesh border stops it first.
    // A start off the mesh counts as blocked at once (hit at `from`, distance 0).
    bool Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit);

private:
    uint32_t Nearest(const Vector3& point, const float* halfExtents, float* nearest) const;

    std::shared_ptr<const NavMeshData> m_data;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> m_query;
    std::unique_ptr<dtQueryFilter> m_filter;
    float m_endpointReach[3];
    std::vector<uint32_t> m_polygons;   // search scratch, kept to avoid allocating per query
    std::vector<float> m_straight;
};

}  // namespace engine
