#pragma once
// A baked navmesh: Detour's polygon data for one level, immutable once built and shared between the bake cache
// and every NavMesh that queries it.

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cstdint>
#include <memory>

class dtNavMesh;

namespace engine {

struct FreeDetourNavMesh {
    void operator()(dtNavMesh* mesh) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, FreeDetourNavMesh>;

class NavMeshData {
public:
    NavMeshData(DetourNavMeshPtr mesh, const NavMeshBuildSettings& settings, uint64_t inputHash, int polygonCount,
                const Bounds& bounds)
        : m_mesh(std::move(mesh)), m_settings(settings), m_inputHash(inputHash), m_polygonCount(polygonCount),
          m_bounds(bounds) {}

    const NavMeshBuildSettings& Settings() const { return m_settings; }
    uint64_t InputHash() const { return m_inputHash; }
    int PolygonCount() const { return m_polygonCount; }
    const Bounds& GetBounds() const { return m_bounds; }
    const dtNavMesh& Mesh() const { return *m_mesh; }

private:
    DetourNavMeshPtr m_mesh;
    NavMeshBuildSettings m_settings;
    uint64_t m_inputHash;
    int m_polygonCount;
    Bounds m_bounds;
};

}  // namespace engine
