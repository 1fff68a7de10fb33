#include "app/tallowmere/ArenaStart.h"

#include "engine/log/Log.h"
#include "game/flow/GameManager.h"

namespace game {

void ArenaStart::LateFrame() {
    GameManager* manager = GameManager::Instance();
    if (m_done || !manager || !GameManager::IsInitialized() || manager->IsSwitchingLevel()) return;
    m_done = true;
    const int arenas = static_cast<int>(manager->m_dungeonLevels.size());
    if (m_arena >= arenas) {
        engine::Log::Error("--arena {}: the game has {} arenas", m_arena, arenas);
        return;
    }
    // The gate leads into the saved arena, so the win's choice of the next one starts from this one.
    manager->SaveManager().Data().m_dungeonLevelIndex = m_arena;
    manager->SwitchLevel(LevelType::Dungeon, m_arena, "", false);
}

}  // namespace game
