/*
 * Bakes a level's geometry into navmeshes, keeps the registered ones in a list and sends queries
 * to the last of them. A background bake is a PendingBake that holds first a job and then an
 * outcome: StartBake creates it, Finish or AwaitBake turns the job into an outcome through
 * Complete, and PollBake, AwaitBake or CancelBake removes it. A cache hit skips the job stage.
 * Both ways of baking share the builder's cache and end in Register, where null data becomes id 0.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/ColliderGeometryProvider.h"

#include <algorithm>

namespace engine {

NavigationSystem::NavigationSystem(NavBakeFunction bake)
    : m_provider(std::make_unique<ColliderGeometryProvider>()), m_bakeFunction(std::move(bake)) {
    // Read once, at construction; without a current engine the wait is over frames.
    const Engine* engine = Engine::CurrentOrNull();
    m_bakeWait = engine && engine->Options().ClockIsSimulated() ? NavBakeWait::Worker : NavBakeWait::Frames;
}
NavigationSystem::~NavigationSystem() = default;

NavMeshId NavigationSystem::BakeAndRegister(World& world, int scene, const NavMeshBuildSettings& settings,
                                            uint32_t walkableLayers) {
    if (!m_provider) {
        Log::Error("NavigationSystem: no geometry provider, so the level has no navigation");
        return 0;
    }
    // Still holds the previous call's geometry: a provider that appends would otherwise mix two
    // levels into one bake.
    m_source.Clear();
    m_provider->Collect(world, scene, walkableLayers, m_source);
    // The level's rebakes during play collect about as much: their storage is sized now, while it loads.
    if (m_spareSources.empty()) m_spareSources.emplace_back().ReserveLike(m_source);
    return Register(m_builder.Bake(settings, m_source));
}

NavBakeId NavigationSystem::StartBake(World& world, int scene, const NavMeshBuildSettings& settings,
                                     uint32_t walkableLayers) {
    if (!m_provider) {
        Log::Error("NavigationSystem: no geometry provider, so the level has no navigation");
        return 0;
    }
    // A source of its own rather than m_source, because it moves into the job and BakeAndRegister
    // may run while the worker still reads it.
    NavMeshSource source;
    if (!m_spareSources.empty()) {
        source = std::move(m_spareSources.back());
        m_spareSources.pop_back();
        source.Clear();
    }
    m_provider->Collect(world, scene, walkableLayers, source);
    const uint64_t hash = NavMeshBuilder::InputHash(settings, source);
    PendingBake bake{m_nextBakeId++, nullptr, std::nullopt};
    if (auto cached = m_builder.FindCached(hash, settings)) {
        bake.outcome = Register(std::move(cached));
        // Needs no limit check: the list returns to its size before the call, or grows from 0 to
        // 1.
        m_spareSources.push_back(std::move(source));
    } else {
        m_builder.NoteBake();
        bake.job = Worker().Submit(settings, std::move(source), hash);
    }
    m_bakes.push_back(std::move(bake));
    return m_bakes.back().id;
}

std::optional<NavMeshId> NavigationSystem::PollBake(NavBakeId id) {
    auto it = std::find_if(m_bakes.begin(), m_bakes.end(), [id](const PendingBake& b) { return b.id == id; });
    if (it == m_bakes.end()) return NavMeshId{0};
    Finish(*it);
    // Copied out before the erase destroys the entry. An outcome of 0 also counts as finished, so
    // a failed bake is forgotten too.
    const std::optional<NavMeshId> outcome = it->outcome;
    if (outcome) m_bakes.erase(it);
    return outcome;
}

NavMeshId NavigationSystem::AwaitBake(NavBakeId id) {
    auto it = std::find_if(m_bakes.begin(), m_bakes.end(), [id](const PendingBake& b) { return b.id == id; });
    if (it == m_bakes.end()) return 0;
    // Without a job the outcome is already there, from a cache hit or an earlier EndFrame, and
    // nothing blocks.
    if (it->job) {
        NavBakeResult result = m_worker->AwaitResult(*it->job);
        TakeBackSource(*it->job);
        it->job.reset();
        Complete(*it, std::move(result));
    }
    const NavMeshId outcome = it->outcome.value_or(0);
    m_bakes.erase(it);
    return outcome;
}

void NavigationSystem::CancelBake(NavBakeId id) {
    auto it = std::find_if(m_bakes.begin(), m_bakes.end(), [id](const PendingBake& b) { return b.id == id; });
    if (it == m_bakes.end()) return;
    if (it->job) m_worker->Cancel(*it->job);
    // A failed bake has outcome 0, which matches no entry, so this does nothing. Once PollBake has
    // handed a navmesh over, its bake is unknown here and the navmesh stays.
    if (it->outcome) Unregister(*it->outcome);
    m_bakes.erase(it);
}

void NavigationSystem::EndFrame() {
    // Goes in start order: of two bakes found finished in one pass, the later started registers
    // last and becomes Current. The entries stay until polled, awaited or cancelled.
    for (PendingBake& bake : m_bakes) Finish(bake);
}

void NavigationSystem::Finish(PendingBake& bake) {
    if (!bake.job) return;
    std::optional<NavBakeResult> result = m_worker->TakeResult(*bake.job);
    if (!result) return;
    // Before the reset, which may destroy the job and the geometry storage in it.
    TakeBackSource(*bake.job);
    bake.job.reset();
    Complete(bake, std::move(*result));
}

void NavigationSystem::Complete(PendingBake& bake, NavBakeResult result) {
    NavMeshBuilder::LogFailure(result);
    // Must come before Register, which is given the pointer by move and would leave null to cache.
    m_builder.AddToCache(result.data);
    bake.outcome = Register(std::move(result.data));
}

void NavigationSystem::TakeBackSource(NavBakeWorker::Job& job) {
    constexpr size_t kKeptSources = 2;
    if (m_spareSources.size() < kKeptSources) m_spareSources.push_back(std::move(job.source));
}

NavBakeWorker& NavigationSystem::Worker() {
    if (!m_worker) m_worker = std::make_unique<NavBakeWorker>(m_bakeFunction);
    return *m_worker;
}

NavMeshId NavigationSystem::Register(std::shared_ptr<const NavMeshData> data) {
    if (!data) return 0;
    // Taken after the null check, so failures use up no ids. Ids count upwards, so a stale one
    // does not match a later navmesh.
    const NavMeshId id = m_nextId++;
    std::unique_ptr<NavMesh> mesh;
    if (m_spareMeshes.empty()) {
        mesh = std::make_unique<NavMesh>(std::move(data));
    } else {
        mesh = std::move(m_spareMeshes.back());
        m_spareMeshes.pop_back();
        mesh->Reset(std::move(data));
    }
    m_registered.push_back(Entry{id, std::move(mesh)});
    return id;
}

bool NavigationSystem::Unregister(NavMeshId id) {
    auto it = std::find_if(m_registered.begin(), m_registered.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_registered.end()) return false;
    constexpr size_t kKeptMeshes = 2;
    if (m_spareMeshes.size() < kKeptMeshes) m_spareMeshes.push_back(std::move(it->mesh));
    // The order of the rest is kept, so removing the last entry makes the one before it Current
    // again. Don't hold a pointer from Current() across this call: its mesh is destroyed or later
    // reset to other data.
    m_registered.erase(it);
    return true;
}

std::optional<Vector3> NavigationSystem::SamplePosition(const Vector3& point, float maxDistance) {
    NavMesh* mesh = Current();
    return mesh ? mesh->SamplePosition(point, maxDistance) : std::nullopt;
}

NavPathStatus NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) {
    if (NavMesh* mesh = Current()) return mesh->CalculatePath(from, to, path);
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    return path.status;
}

bool NavigationSystem::Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit) {
    if (NavMesh* mesh = Current()) return mesh->Raycast(from, to, hit);
    // True means blocked: the hit lies at the start, with no distance covered.
    hit = NavRaycastHit{from, Vectors::Zero, 0.f};
    return true;
}

}  // namespace engine
