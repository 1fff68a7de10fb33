#include "game/flow/CheckForNewWorldUnlock.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIContracts.h"

namespace game {

void CheckForNewWorldUnlock::Describe(engine::Fields<CheckForNewWorldUnlock>& f) {
    f("m_windowPrefab", &CheckForNewWorldUnlock::m_windowPrefab);
}

void CheckForNewWorldUnlock::Update() {
    GameManager* manager = GameManager::Instance();
    if (!manager || !GameManager::Data()) return;
    const SaveDataManager& save = manager->SaveManager();
    const size_t worlds = GameManager::Data()->m_mainLevelDataArray.size();
    if (!m_initialized) {
        if (!GameManager::IsInitialized()) return;
        m_worldsUnlocked.resize(worlds);
        for (size_t i = 0; i < worlds; ++i) m_worldsUnlocked[i] = save.IsMainLevelUnlocked(static_cast<int>(i));
        m_initialized = true;
    }
    for (size_t i = 0; i < m_worldsUnlocked.size(); ++i) {
        const bool unlocked = save.IsMainLevelUnlocked(static_cast<int>(i));
        if (!m_worldsUnlocked[i] && unlocked) m_eventQueue.push_back(static_cast<int>(i));
        m_worldsUnlocked[i] = unlocked;
    }
    if (m_eventQueue.empty()) return;
    const int world = m_eventQueue.front();
    m_eventQueue.pop_front();
    IWindowManager* windows = manager->WindowManager();
    if (windows && m_windowPrefab) {
        windows->OpenNewWorldWindow(*m_windowPrefab, world);
    } else {
        engine::Log::Info("New world {} unlocked (no window manager to show it)", world);
    }
}

}  // namespace game
