#pragma once
// Bakes navmeshes with Recast: walkable triangles are voxelised, obstacles rasterised over them as solid
// unwalkable space, the result eroded by the agent radius and turned into Detour polygons (one tile).
//
// Bakes are cached by a hash of their settings and geometry, so loading a level a second time (or switching back
// to it) costs a hash instead of a bake. A failed bake logs one error line and returns null.
//
// Build itself touches no shared state and does not log, so it may run on any thread; the cache is the owner's.

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct NavBakeResult {
    std::shared_ptr<const NavMeshData> data;   // null when the bake failed or was cancelled
    std::string error;                         // why it failed; empty on success and when cancelled
    bool cancelled = false;
};

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(size_t cacheCapacity = 4);

    std::shared_ptr<const NavMeshData> Bake(const NavMeshBuildSettings& settings, const NavMeshSource& source);
    // Bakes without looking at or filling any cache.
    static std::shared_ptr<const NavMeshData> BakeUncached(const NavMeshBuildSettings& settings,
                                                           const NavMeshSource& source);
    static uint64_t InputHash(const NavMeshBuildSettings& settings, const NavMeshSource& source);
    // The bake itself, without cache or log. `cancel` is looked at between the stages: once it is set the bake
    // stops at the next one and reports itself cancelled.
    static NavBakeResult Build(const NavMeshBuildSettings& settings, const NavMeshSource& source, uint64_t inputHash,
                               const std::atomic<bool>& cancel);
    // The error line a failed Build is reported with.
    static void LogFailure(const NavBakeResult& result);

    // The cached bake of this input, if any (counted as a cache hit).
    std::shared_ptr<const NavMeshData> FindCached(uint64_t inputHash, const NavMeshBuildSettings& settings);
    // Keeps a bake run elsewhere, most recent first, replacing an entry of the same input.
    void AddToCache(std::shared_ptr<const NavMeshData> data);
    // Counts a bake started elsewhere (on a worker) in BakeCount.
    void NoteBake() { ++m_bakes; }

    // The largest grid a bake may allocate (width × depth cells); beyond it the bake fails with a hint to raise
    // cellSize rather than allocating without bound.
    static constexpr int64_t kMaxCells = 2048 * 2048;

    int BakeCount() const { return m_bakes; }       // bakes actually run (failed ones included)
    int CacheHitCount() const { return m_hits; }
    void ClearCache() { m_cache.clear(); }

private:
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
