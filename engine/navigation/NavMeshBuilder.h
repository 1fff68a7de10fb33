#pragma once
// Bakes navmeshes with Recast: walkable triangles are voxelised, obstacles rasterised over them as solid
// unwalkable space, the result eroded by the agent radius and turned into Detour polygons (one tile).
//
// Bakes are cached by a hash of their settings and geometry, so loading a level a second time (or switching back
// to it) costs a hash instead of a bake. A failed bake logs one error line and returns null.

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(size_t cacheCapacity = 4);

    std::shared_ptr<const NavMeshData> Bake(const NavMeshBuildSettings& settings, const NavMeshSource& source);
    // Bakes without looking at or filling any cache.
    static std::shared_ptr<const NavMeshData> BakeUncached(const NavMeshBuildSettings& settings,
                                                           const NavMeshSource& source);
    static uint64_t InputHash(const NavMeshBuildSettings& settings, const NavMeshSource& source);

    // The largest grid a bake may allocate (width × depth cells); beyond it the bake fails with a hint to raise
    // cellSize rather than allocating without bound.
    static constexpr int64_t kMaxCells = 2048 * 2048;

    int BakeCount() const { return m_bakes; }       // bakes actually run (failed ones included)
    int CacheHitCount() const { return m_hits; }
    void ClearCache() { m_cache.clear(); }

private:
    static std::shared_ptr<const NavMeshData> Build(const NavMeshBuildSettings& settings,
                                                    const NavMeshSource& source, uint64_t inputHash);

    struct Entry {
        uint64_t hash;
        std::shared_ptr<const NavMeshData> data;
    };
    size_t m_capacity;
    std::vector<Entry> m_cache;   // most recently used first
    int m_bakes = 0;
    int m_hits = 0;
};

}  // namespace engine
