/*
 * Ties a registered navmesh to the time the component is enabled. OnEnable turns layer names into
 * a bit mask and keeps the id of the registered bake; OnDisable hands that id back. An id of 0
 * means there is nothing to unregister.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"

namespace engine {

void NavMeshSurface::Describe(Fields<NavMeshSurface>& f) {
    f("m_settings", &NavMeshSurface::m_settings)("m_walkableLayers", &NavMeshSurface::m_walkableLayers);
}

void NavMeshSurface::OnEnable() {
    Engine* engine = Engine::CurrentOrNull();
    NavigationSystem* navigation = engine ? engine->GetSystem<NavigationSystem>() : nullptr;
    if (!navigation) return;
    uint32_t walkable = 0;
    for (const std::string& name : m_walkableLayers) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Error("NavMeshSurface on '{}': unknown layer \"{}\"", GetGameObject().Name(), name);
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        walkable |= 1u << layer;
    }
    m_id = navigation->BakeAndRegister(GetWorld(), GetGameObject().SceneHandle(), m_settings, walkable);
}

void NavMeshSurface::OnDisable() {
    if (m_id == 0) return;
    Engine* engine = Engine::CurrentOrNull();
    if (NavigationSystem* navigation = engine ? engine->GetSystem<NavigationSystem>() : nullptr) {
        navigation->Unregister(m_id);
    }
    // Reset even when the navigation system is already gone, so a repeated disable returns early.
    m_id = 0;
}

}  // namespace engine
