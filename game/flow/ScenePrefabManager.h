#pragma once
// Creates and destroys the one live level copy. Load announces the change twice on the bus (before the old
// level goes, with every pool emptied then, and after the new one exists) and registers the new level's
// navigation with the engine.

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

#include <cstdint>
#include <vector>

namespace game {

class ScenePrefabManager final : public engine::Component {
public:
    // Destroys the live level, if any, and takes `templates` as the list that Load indexes.
    void SetScenePrefabsArray(const std::vector<engine::AssetRef<engine::Template>>& templates);
    // Load(firstSceneIndex); the flag has no effect.
    void Init(int firstSceneIndex, bool checkTestingGameplay);
    // Replaces the live level with a copy of template max(index, 0) modulo the template count.
    void Load(int sceneIndex);

    int SceneCount() const { return static_cast<int>(m_scenePrefabs.size()); }
    engine::GameObject* CurrentScene() const { return m_currentScene.Get(); }
    int CurrentSceneIndex() const { return m_currentSceneIndex; }
    int64_t FrameCountSinceLastLevelLoaded() const;
    engine::NavMeshId NavMeshId() const { return m_navMeshId; }

    void Awake() override;
    void OnDestroy() override;

private:
    void DestroyCurrent();
    void UnregisterNavMesh();

    std::vector<engine::AssetRef<engine::Template>> m_scenePrefabs;
    engine::Ref<engine::GameObject> m_currentScene;
    int m_currentSceneIndex = -1;
    int64_t m_frameCountLastLevelLoaded = -1;   // -1 before the first load
    engine::NavMeshId m_navMeshId = 0;
    engine::Subscription m_onQuit;
};

}  // namespace game
