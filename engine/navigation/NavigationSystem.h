#pragma once
// The engine's navigation service: the bake cache, and the navmeshes levels have registered. Queries go to the
// most recently registered navmesh still registered; with none they return the "nothing" results of NavMesh
// (no sampled point, an Invalid path, a blocked ray).

#include "engine/app/EngineSystem.h"
#include "engine/navigation/INavGeometryProvider.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class World;

using NavMeshId = uint32_t;   // 0 names no navmesh

class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();   // with a ColliderGeometryProvider
    ~NavigationSystem() override;

    NavMeshBuilder& Builder() { return m_builder; }
    void SetGeometryProvider(std::unique_ptr<INavGeometryProvider> provider) { m_provider = std::move(provider); }
    INavGeometryProvider* GeometryProvider() const { return m_provider.get(); }

    // Collects a scene's geometry through the provider, bakes it (or takes the cached bake) and registers it.
    // 0 when there is no provider or the bake fails (both logged).
    NavMeshId BakeAndRegister(World& world, int scene, const NavMeshBuildSettings& settings, uint32_t walkableLayers);
    NavMeshId Register(std::shared_ptr<const NavMeshData> data);   // 0 for null data
    bool Unregister(NavMeshId id);
    NavMesh* Current() { return m_registered.empty() ? nullptr : m_registered.back().mesh.get(); }
    size_t RegisteredCount() const { return m_registered.size(); }

    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);
    NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavPath& path);
    bool Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit);

private:
    struct Entry {
        NavMeshId id;
        std::unique_ptr<NavMesh> mesh;
    };
    NavMeshBuilder m_builder;
    std::unique_ptr<INavGeometryProvider> m_provider;
    std::vector<Entry> m_registered;   // in registration order
    NavMeshId m_nextId = 1;
    NavMeshSource m_source;   // reused between bakes
};

}  // namespace engine
