#pragma once
// A level's navmesh as a component: on enable it bakes the static colliders of its scene (through the
// navigation system's geometry provider, cached) and registers the result; on disable it unregisters it.
// Without a NavigationSystem it does nothing; a failed bake leaves the level without navigation.

#include "engine/content/FieldsFwd.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

class NavMeshSurface final : public Component {
public:
    static void Describe(Fields<NavMeshSurface>& f);
    NavMeshBuildSettings m_settings;                       // agent size and voxel grid of the bake
    std::vector<std::string> m_walkableLayers{"Ground"};   // layer names whose colliders are walkable

    bool HasNavMesh() const { return m_id != 0; }
    NavMeshId Id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshId m_id = 0;
};

}  // namespace engine
