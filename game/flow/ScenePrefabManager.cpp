#include "game/flow/ScenePrefabManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/app/Engine.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/flow/ScenePrefabBase.h"

#include <algorithm>
#include <optional>

namespace game {
namespace {

engine::NavigationSystem* Navigation() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->GetSystem<engine::NavigationSystem>() : nullptr;
}

}  // namespace

void ScenePrefabManager::Awake() {
    m_onQuit = engine::Time::Current().OnApplicationQuit.Subscribe([this] { UnregisterNavMesh(); });
    EventManager::AddListener(this, Event_ConstructionFinished::ID);
    EventManager::AddListener(this, Event_BuildingUpgrade::ID);
    m_listening = true;
}

void ScenePrefabManager::OnDestroy() {
    UnregisterNavMesh();
    if (m_listening) {
        EventManager::RemoveListener(this, Event_ConstructionFinished::ID);
        EventManager::RemoveListener(this, Event_BuildingUpgrade::ID);
    }
    m_listening = false;
}

// A finished construction or a building's new level changes the ground the level offers. The construction
// announces its completion before it switches its finish objects, so the bake waits for the late update, when
// the level shows what it will show from now on.
void ScenePrefabManager::OnEvent(const BaseEvent& event) {
    const bool changesGround = event.As<Event_ConstructionFinished>() || event.As<Event_BuildingUpgrade>();
    if (changesGround && m_bakes && m_currentScene) m_rebakeRequested = true;
}

void ScenePrefabManager::LateUpdate() {
    if (m_rebakeRequested) StartRebake();
    PollRebake();
}

void ScenePrefabManager::SetScenePrefabsArray(const std::vector<engine::AssetRef<engine::Template>>& templates) {
    DestroyCurrent();
    m_currentSceneIndex = -1;
    m_scenePrefabs = templates;
}

void ScenePrefabManager::Init(int firstSceneIndex, bool /*checkTestingGameplay*/) { Load(firstSceneIndex); }

int64_t ScenePrefabManager::FrameCountSinceLastLevelLoaded() const {
    if (m_frameCountLastLevelLoaded < 0) return 0;
    return engine::Time::Current().FrameCount() - m_frameCountLastLevelLoaded;
}

// The old level is switched off before it is destroyed at the end of the frame: its colliders, lights and
// render settings must not mix into the new level's navigation bake and look in the frames between.
void ScenePrefabManager::DestroyCurrent() {
    CancelPendingBake();
    m_bakes = false;
    engine::GameObject* current = m_currentScene.Get();
    if (!current) return;
    engine::Log::Info("ScenePrefabManager: destroying level {}", current->Name());
    current->SetActive(false);
    GetWorld().Destroy(*current);
    m_currentScene.Reset();
}

void ScenePrefabManager::UnregisterNavMesh() {
    CancelPendingBake();
    if (m_navMeshId == 0) return;
    if (auto* navigation = Navigation()) navigation->Unregister(m_navMeshId);
    m_navMeshId = 0;
}

void ScenePrefabManager::CancelPendingBake() {
    m_rebakeRequested = false;
    auto* navigation = Navigation();
    for (engine::NavBakeId* bake : {&m_pendingBake, &m_rebake}) {
        if (*bake != 0 && navigation) navigation->CancelBake(*bake);
        *bake = 0;
    }
}

// A newer request restarts a bake still running: that one's geometry was collected before the change.
void ScenePrefabManager::StartRebake() {
    m_rebakeRequested = false;
    engine::NavigationSystem* navigation = Navigation();
    engine::GameObject* level = m_currentScene.Get();
    if (!navigation || !level || !m_bakes) return;
    engine::Log::Info("ScenePrefabManager: a construction changed level {}; baking its navigation again", level->Name());
    if (m_pendingBake != 0) {
        // The level's first navmesh is still baking: its replacement takes its place, so NavigationReady waits
        // for the newer one.
        navigation->CancelBake(m_pendingBake);
        m_pendingBake = navigation->StartBake(GetWorld(), level->SceneHandle(), m_bakeSettings, m_walkableLayers);
        NavigationReady();
        return;
    }
    if (m_rebake != 0) navigation->CancelBake(m_rebake);
    m_rebake = navigation->StartBake(GetWorld(), level->SceneHandle(), m_bakeSettings, m_walkableLayers);
}

void ScenePrefabManager::PollRebake() {
    if (m_rebake == 0) return;
    engine::NavigationSystem* navigation = Navigation();
    std::optional<engine::NavMeshId> id = 0;
    if (navigation) {
        // On a simulated clock the new navmesh takes over in the frame of the request, however fast the worker is,
        // so a run repeats exactly.
        id = navigation->BakeWait() == engine::NavBakeWait::Worker ? navigation->AwaitBake(m_rebake)
                                                                    : navigation->PollBake(m_rebake);
    }
    if (!id) return;
    m_rebake = 0;
    if (*id == 0) {
        const engine::GameObject* level = m_currentScene.Get();
        engine::Log::Warning("ScenePrefabManager: level {} keeps its previous navigation", level ? level->Name() : "");
        return;
    }
    if (m_navMeshId != 0) navigation->Unregister(m_navMeshId);
    m_navMeshId = *id;
}

bool ScenePrefabManager::NavigationReady() {
    if (m_pendingBake == 0) return true;
    auto* navigation = Navigation();
    const std::optional<engine::NavMeshId> id =
        navigation ? navigation->PollBake(m_pendingBake) : std::optional<engine::NavMeshId>(0);
    if (!id) return false;
    m_navMeshId = *id;
    m_pendingBake = 0;
    return true;
}

bool ScenePrefabManager::NeedNavigation() {
    if (m_pendingBake == 0) return true;
    auto* navigation = Navigation();
    if (!navigation || navigation->BakeWait() == engine::NavBakeWait::Frames) return NavigationReady();
    m_navMeshId = navigation->AwaitBake(m_pendingBake);
    m_pendingBake = 0;
    return true;
}

void ScenePrefabManager::Load(int sceneIndex, NavigationBake bake) {
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->NoteFrame("level load");
    const int prev = m_currentSceneIndex;
    int index = std::max(sceneIndex, 0);
    if (!m_scenePrefabs.empty()) index %= static_cast<int>(m_scenePrefabs.size());

    // Pools take all their objects back here, while the old level still exists.
    EventManager::ProcessEventNow(LoadingScenePrefabEvent(prev, index, false));
    DestroyCurrent();
    m_frameCountLastLevelLoaded = engine::Time::Current().FrameCount();
    if (index >= static_cast<int>(m_scenePrefabs.size()) || !m_scenePrefabs[index]) {
        engine::Log::Error("ScenePrefabManager: no level template {} to load", index);
        return;
    }

    const engine::Template& source = *m_scenePrefabs[index];
    engine::GameObject& level = engine::Instantiate(source);
    m_currentScene = &level;
    m_currentSceneIndex = index;
    if (const size_t clone = level.Name().find("(Clone)"); clone != std::string::npos) {
        level.SetName(level.Name().substr(0, clone));
    }

    const ScenePrefabBase* base = level.GetComponent<ScenePrefabBase>();
    if (!base) {
        engine::Log::Error("Level Prefab has no 'ScenePrefabBase' Component! Add it!");
        return;
    }

    UnregisterNavMesh();
    if (base->m_navMeshData.enabled) {
        if (auto* navigation = Navigation()) {
            uint32_t walkable = 0;
            for (const std::string& name : base->m_navMeshData.walkableLayers) {
                const int layer = engine::Layers::NameToLayer(name);
                if (layer < 0) {
                    engine::Log::Error("Level {}: unknown walkable layer \"{}\"", level.Name(), name);
                    continue;
                }
                walkable |= 1u << layer;
            }
            m_bakes = true;
            m_bakeSettings = base->m_navMeshData.settings;
            m_walkableLayers = walkable;
            // The level's constructions restored their saved states in their Awake, inside Instantiate, so this
            // bake already sees the finished ones.
            const engine::NavMeshBuildSettings& settings = m_bakeSettings;
            if (bake == NavigationBake::Now) {
                m_navMeshId = navigation->BakeAndRegister(GetWorld(), level.SceneHandle(), settings, walkable);
            } else {
                m_pendingBake = navigation->StartBake(GetWorld(), level.SceneHandle(), settings, walkable);
                NavigationReady();   // a cached bake is there at once
            }
        }
    }

    EventManager::ProcessEventNow(LoadingScenePrefabEvent(prev, index, true));
}

}  // namespace game
