/*
 * Compares the unlock state of each world with the one remembered from the last check and queues
 * the worlds that went from locked to unlocked. Events only raise a flag; the comparison itself
 * runs in Update(), so several events in one frame cost one check. The first pass after the game
 * is initialised just records the starting state.
 */
#include "game/flow/CheckForNewWorldUnlock.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIContracts.h"

namespace game {
namespace {

constexpr uint32_t kWatchedEvents[] = {Event_BuildingUpgrade::ID, Event_PlayerLevelUp::ID, LoadingScenePrefabEvent::ID};

}  // namespace

void CheckForNewWorldUnlock::Describe(engine::Fields<CheckForNewWorldUnlock>& f) {
    f("m_windowPrefab", &CheckForNewWorldUnlock::m_windowPrefab);
}

void CheckForNewWorldUnlock::Awake() {
    for (uint32_t id : kWatchedEvents) EventManager::AddListener(this, id);
    m_listening = true;
}

void CheckForNewWorldUnlock::OnDestroy() {
    if (!m_listening) return;
    for (uint32_t id : kWatchedEvents) EventManager::RemoveListener(this, id);
    m_listening = false;
}

void CheckForNewWorldUnlock::OnEvent(const BaseEvent& event) {
    // The new level is not there yet when the old one is about to go.
    if (const auto* load = event.As<LoadingScenePrefabEvent>(); load && !load->newSceneLoaded) return;
    // Only noted here, since Update() does the reading once the game's data is there.
    m_changed = true;
}

void CheckForNewWorldUnlock::Update() {
    GameManager* manager = GameManager::Instance();
    if (!manager || !GameManager::Data()) return;
    const SaveDataManager& save = manager->SaveManager();
    if (!m_initialized) {
        if (!GameManager::IsInitialized()) return;
        const size_t worlds = GameManager::Data()->m_mainLevelDataArray.size();
        m_worldsUnlocked.resize(worlds);
        for (size_t i = 0; i < worlds; ++i) m_worldsUnlocked[i] = save.IsMainLevelUnlocked(static_cast<int>(i));
        m_initialized = true;
        // The starting state was read just now, so changes flagged before this point are already
        // part of it.
        m_changed = false;
        m_recordGeneration = save.RecordGeneration();
    }
    if (m_changed || m_recordGeneration != save.RecordGeneration()) Check();
    if (m_eventQueue.empty()) return;
    const int world = m_eventQueue.front();
    // Taken off the queue before it is shown, so a world is announced once even when there is no
    // window to open; the others wait for later frames.
    m_eventQueue.pop_front();
    IWindowManager* windows = manager->WindowManager();
    if (windows && m_windowPrefab) {
        windows->OpenNewWorldWindow(*m_windowPrefab, world);
    } else {
        engine::Log::Info("New world {} unlocked (no window manager to show it)", world);
    }
}

void CheckForNewWorldUnlock::Check() {
    const SaveDataManager& save = GameManager::Instance()->SaveManager();
    m_changed = false;
    m_recordGeneration = save.RecordGeneration();
    ++m_checks;
    for (size_t i = 0; i < m_worldsUnlocked.size(); ++i) {
        const bool unlocked = save.IsMainLevelUnlocked(static_cast<int>(i));
        // With {open, locked, locked} remembered and {open, open, locked} read, only index 1 is
        // queued.
        if (!m_worldsUnlocked[i] && unlocked) m_eventQueue.push_back(static_cast<int>(i));
        // Stored in both directions: a world locked again, as after a reset record, is announced
        // anew when it next opens.
        m_worldsUnlocked[i] = unlocked;
    }
}

}  // namespace game
