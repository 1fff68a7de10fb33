#include "game/flow/SwitchLevelTrigger.h"

#include "engine/content/Fields.h"
#include "game/flow/GameManager.h"

namespace game {

void SwitchLevelTrigger::Describe(engine::Fields<SwitchLevelTrigger>& f) {
    f("m_type", &SwitchLevelTrigger::m_type)("m_levelIndex", &SwitchLevelTrigger::m_levelIndex)
     ("m_spawnPointId", &SwitchLevelTrigger::m_spawnPointId);
}

void SwitchLevelTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // A trigger entered during a switch is dropped by the switch's own guard.
    if (m_type == SwitchLevelTriggerType::FixedLevelPoint) {
        manager->SwitchLevel(LevelType::Peaceful, m_levelIndex, m_spawnPointId, false);
    } else {
        manager->SwitchLevel(LevelType::Dungeon, manager->SaveManager().Data().m_dungeonLevelIndex, "", false);
    }
}

}  // namespace game
