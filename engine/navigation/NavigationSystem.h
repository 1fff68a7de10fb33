#pragma once
// The engine's navigation service: the bake cache, and the navmeshes levels have registered. Queries go to the
// most recently registered navmesh still registered; with none they return the "nothing" results of NavMesh
// (no sampled point, an Invalid path, a blocked ray).
//
// Bakes run either at once (BakeAndRegister: the caller needs the navmesh before it goes on) or on the worker
// thread (StartBake: the geometry is collected in the calling frame, the Recast build runs off it, and the
// navmesh is registered on this thread once the worker is done). Everything here but the build itself belongs
// to the main thread.

#include "engine/app/EngineSystem.h"
#include "engine/navigation/INavGeometryProvider.h"
#include "engine/navigation/NavBakeWorker.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class World;

using NavMeshId = uint32_t;   // 0 names no navmesh
using NavBakeId = uint32_t;   // 0 names no bake

// How a caller that cannot go on without a background bake's navmesh waits for it: over frames, the frames going
// on meanwhile (real-time runs), or on the worker itself (runs on a simulated clock, where a wait counted in frames
// would tie what happens in which frame to the machine's speed, and a run would not repeat).
enum class NavBakeWait : uint8_t { Frames, Worker };

class NavigationSystem final : public EngineSystem {
public:
    // With a ColliderGeometryProvider. `bake` is what the worker runs for each background bake. Waits are on the
    // worker under an engine whose clock is simulated (headless, or a window recording a set number of frames),
    // over frames otherwise.
    explicit NavigationSystem(NavBakeFunction bake = NavMeshBuilder::Build);
    ~NavigationSystem() override;

    NavMeshBuilder& Builder() { return m_builder; }
    void SetGeometryProvider(std::unique_ptr<INavGeometryProvider> provider) { m_provider = std::move(provider); }
    INavGeometryProvider* GeometryProvider() const { return m_provider.get(); }

    // Collects a scene's geometry through the provider, bakes it (or takes the cached bake) and registers it.
    // 0 when there is no provider or the bake fails (both logged).
    NavMeshId BakeAndRegister(World& world, int scene, const NavMeshBuildSettings& settings, uint32_t walkableLayers);
    // Collects a scene's geometry now; a cached bake of it is registered at once, anything else is baked on the
    // worker. 0 when there is no provider (logged), so there is nothing to wait for.
    NavBakeId StartBake(World& world, int scene, const NavMeshBuildSettings& settings, uint32_t walkableLayers);
    // None while the bake runs. Once it is done: the navmesh it registered, or 0 when it failed (logged then);
    // the bake is forgotten and the navmesh is the caller's to unregister. 0 for a bake no longer known.
    std::optional<NavMeshId> PollBake(NavBakeId id);
    // As PollBake, but waits on this thread for the worker to finish the bake.
    NavMeshId AwaitBake(NavBakeId id);
    NavBakeWait BakeWait() const { return m_bakeWait; }
    void SetBakeWait(NavBakeWait wait) { m_bakeWait = wait; }
    // Forgets a bake: one still running is stopped at its next stage, a navmesh it registered is unregistered.
    void CancelBake(NavBakeId id);
    size_t PendingBakeCount() const { return m_bakes.size(); }

    NavMeshId Register(std::shared_ptr<const NavMeshData> data);   // 0 for null data
    bool Unregister(NavMeshId id);
    NavMesh* Current() { return m_registered.empty() ? nullptr : m_registered.back().mesh.get(); }
    size_t RegisteredCount() const { return m_registered.size(); }

    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);
    NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavPath& path);
    bool Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit);

    // Registers the navmeshes of bakes the worker has finished, so queries see them even before anyone polls.
    void EndFrame() override;

private:
    struct Entry {
        NavMeshId id;
        std::unique_ptr<NavMesh> mesh;
    };
    struct PendingBake {
        NavBakeId id;
        std::shared_ptr<NavBakeWorker::Job> job;   // null once finished
        std::optional<NavMeshId> outcome;
    };
    void Finish(PendingBake& bake);
    void Complete(PendingBake& bake, NavBakeResult result);
    // Keeps a finished job's geometry storage for the next bake.
    void TakeBackSource(NavBakeWorker::Job& job);
    NavBakeWorker& Worker();

    NavMeshBuilder m_builder;
    std::unique_ptr<INavGeometryProvider> m_provider;
    std::vector<Entry> m_registered;   // in registration order
    NavMeshId m_nextId = 1;
    NavMeshSource m_source;   // reused between bakes
    // Storage of earlier bakes kept for the next ones, so a rebake during play takes little from the heap: the
    // geometry of finished background bakes and the query state of unregistered navmeshes.
    std::vector<NavMeshSource> m_spareSources;
    std::vector<std::unique_ptr<NavMesh>> m_spareMeshes;
    NavBakeFunction m_bakeFunction;
    NavBakeWait m_bakeWait;
    std::vector<PendingBake> m_bakes;
    NavBakeId m_nextBakeId = 1;
    std::unique_ptr<NavBakeWorker> m_worker;   // started by the first background bake; last, so it stops first
};

}  // namespace engine
