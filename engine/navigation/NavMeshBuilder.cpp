/*
 * Turns settings and source geometry into a navmesh by running the Recast phases in order, and
 * keeps recent results for reuse. Bake hashes the input, looks in the cache and calls Build on a
 * miss; BakeUncached goes straight to Build. Build itself touches neither cache nor log, which
 * lets a worker thread run it while the cache stays with its owner.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/log/Log.h"
#include "engine/navigation/RecastBake.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Has neither data nor an error text; the flag is what keeps LogFailure from reporting it.
NavBakeResult Cancelled() {
    NavBakeResult result;
    result.cancelled = true;
    return result;
}

// The bake in order; a cancellable phase first looks whether the bake was called off.
struct BakePhase {
    // Returns "" on success, otherwise the reason the bake failed.
    std::string (RecastBake::*run)();
    bool cancellable;
};
constexpr BakePhase kPhases[] = {
    {&RecastBake::SizeGrid, false},      {&RecastBake::Rasterise, false},  {&RecastBake::Compact, true},
    {&RecastBake::CarveAndErode, true},  {&RecastBake::Partition, true},   {&RecastBake::Polygonise, true},
    {&RecastBake::AddDetail, true},      {&RecastBake::CreateDetourMesh, false},
};

}  // namespace

// At least one entry, since AddToCache would otherwise call pop_back on an empty vector.
NavMeshBuilder::NavMeshBuilder(size_t cacheCapacity) : m_capacity(std::max<size_t>(cacheCapacity, 1)) {}

uint64_t NavMeshBuilder::InputHash(const NavMeshBuildSettings& s, const NavMeshSource& source) {
    const float values[] = {s.agentRadius,   s.agentHeight,   s.agentMaxSlope,   s.agentStepHeight,
                            s.cellSize,      s.cellHeight,    s.minRegionSize,   s.mergeRegionSize,
                            s.maxEdgeLength, s.maxEdgeError,  s.detailSampleDistance, s.detailMaxError};
    // The geometry's hash seeds the hash of the settings, so a change in either gives a new key. A
    // plain float array has no padding bytes to disturb it.
    return HashBytes(values, sizeof values, source.Hash());
}

std::shared_ptr<const NavMeshData> NavMeshBuilder::FindCached(uint64_t inputHash,
                                                              const NavMeshBuildSettings& settings) {
    for (size_t i = 0; i < m_cache.size(); ++i) {
        // Settings are compared too, so two that collide on the hash are not mixed up.
        if (m_cache[i].hash == inputHash && m_cache[i].data->Settings() == settings) {
            ++m_hits;
            // Moves the hit to the front and shifts those before it back by one: a hit on C in A B
            // C leaves C A B. The last entry is thus the least recently used.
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
    // Removing an equal entry first keeps a repeated result from taking two places or pushing out
    // another one.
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
    // Nobody sets this flag, so a bake on the caller's thread runs to its end or fails.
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
    RecastBake bake(s, source);
    // Checked ahead of the phases and of the cancel flag, so bad settings are reported even for a
    // cancelled bake.
    if (std::string problem = s.Problem(); !problem.empty()) return bake.Fail(problem);
    if (source.Walkable().TriangleCount() == 0) return bake.Fail("no walkable geometry");
    for (const BakePhase& phase : kPhases) {
        // Relaxed is enough because the flag publishes no other data; seeing it late costs one
        // more phase at most before the next look.
        if (phase.cancellable && cancel.load(std::memory_order_relaxed)) return Cancelled();
        if (std::string error = (bake.*phase.run)(); !error.empty()) return bake.Fail(error);
    }
    return bake.TakeResult(inputHash);
}

}  // namespace engine
