#include "engine/navigation/NavigationSystem.h"

#include "engine/log/Log.h"
#include "engine/navigation/ColliderGeometryProvider.h"

#include <algorithm>

namespace engine {

NavigationSystem::NavigationSystem() : m_provider(std::make_unique<ColliderGeometryProvider>()) {}
NavigationSystem::~NavigationSystem() = default;

NavMeshId NavigationSystem::BakeAndRegister(World& world, int scene, const NavMeshBuildSettings& settings,
                                            uint32_t walkableLayers) {
    if (!m_provider) {
        Log::Error("NavigationSystem: no geometry provider, so the level has no navigation");
        return 0;
    }
    m_source.Clear();
    m_provider->Collect(world, scene, walkableLayers, m_source);
    return Register(m_builder.Bake(settings, m_source));
}

NavMeshId NavigationSystem::Register(std::shared_ptr<const NavMeshData> data) {
    if (!data) return 0;
    const NavMeshId id = m_nextId++;
    m_registered.push_back(Entry{id, std::make_unique<NavMesh>(std::move(data))});
    return id;
}

bool NavigationSystem::Unregister(NavMeshId id) {
    auto it = std::find_if(m_registered.begin(), m_registered.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_registered.end()) return false;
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
    hit = NavRaycastHit{from, Vectors::Zero, 0.f};
    return true;
}

}  // namespace engine
