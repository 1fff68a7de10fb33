#pragma once
// Creates and destroys the one live level copy. Load announces the change twice on the bus (before the old
// level goes, with every pool emptied then, and after the new one exists) and registers the new level's
// navigation with the engine, baked at once or, for a load behind the loading screen, on the engine's bake worker.
// A construction of the live level that is finished changes what can be walked, so the level is baked again on the
// worker; its current navmesh goes on answering queries until the new one takes its place.

#include "core/IEventListener.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

#include <cstdint>
#include <vector>

namespace game {

// When a loaded level's navmesh is baked: before Load returns, or in the background while frames go on (a cached
// bake is registered at once either way).
enum class NavigationBake : uint8_t { Now, Background };

class ScenePrefabManager final : public engine::Component, public IEventListener {
public:
    // Destroys the live level, if any, and takes `templates` as the list that Load indexes.
    void SetScenePrefabsArray(const std::vector<engine::AssetRef<engine::Template>>& templates);
    // Load(firstSceneIndex); the flag has no effect.
    void Init(int firstSceneIndex, bool checkTestingGameplay);
    // Replaces the live level with a copy of template max(index, 0) modulo the template count.
    void Load(int sceneIndex, NavigationBake bake = NavigationBake::Now);
    // False while the live level's navigation is still baking in the background; once the bake is done its
    // navmesh (none if it failed) becomes the level's and this is true.
    bool NavigationReady();
    // For when the level is about to play and cannot without its navigation: as NavigationReady, except that an
    // engine that waits for bakes on the worker (engine::NavBakeWait) waits here until the bake is done.
    bool NeedNavigation();

    int SceneCount() const { return static_cast<int>(m_scenePrefabs.size()); }
    engine::GameObject* CurrentScene() const { return m_currentScene.Get(); }
    int CurrentSceneIndex() const { return m_currentSceneIndex; }
    int64_t FrameCountSinceLastLevelLoaded() const;
    engine::NavMeshId NavMeshId() const { return m_navMeshId; }   // 0 while a background bake runs
    // True from a finished construction until the navmesh baked after it has replaced the level's previous one.
    bool RebakePending() const { return m_rebakeRequested || m_rebake != 0; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnEvent(const BaseEvent& event) override;

private:
    void DestroyCurrent();
    void UnregisterNavMesh();
    void CancelPendingBake();
    void StartRebake();
    void PollRebake();

    std::vector<engine::AssetRef<engine::Template>> m_scenePrefabs;
    engine::Ref<engine::GameObject> m_currentScene;
    int m_currentSceneIndex = -1;
    int64_t m_frameCountLastLevelLoaded = -1;   // -1 before the first load
    engine::NavMeshId m_navMeshId = 0;
    engine::NavBakeId m_pendingBake = 0;   // the live level's background bake, until it is done
    // How the live level bakes; m_bakes is false for a level without navigation.
    bool m_bakes = false;
    engine::NavMeshBuildSettings m_bakeSettings;
    uint32_t m_walkableLayers = 0;
    bool m_rebakeRequested = false;   // a construction finished; the bake starts once its objects have switched
    engine::NavBakeId m_rebake = 0;   // a bake of the live level that will replace m_navMeshId
    bool m_listening = false;
    engine::Subscription m_onQuit;
};

}  // namespace game
