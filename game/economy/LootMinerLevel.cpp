/*
 * Binds each field of a loot miner level to the content key of the same name; no value range is
 * checked here.
 */
#include "game/economy/LootMinerLevel.h"

#include "engine/content/Fields.h"

namespace game {

void LootMinerLevel::Describe(engine::Fields<LootMinerLevel>& f) {
    f("m_capacity", &LootMinerLevel::m_capacity)("m_countPerMinute", &LootMinerLevel::m_countPerMinute)(
        "m_minionCount", &LootMinerLevel::m_minionCount)("m_minionLootValueAdd", &LootMinerLevel::m_minionLootValueAdd)(
        "m_upgradeLootType", &LootMinerLevel::m_upgradeLootType)("m_upgradeCost", &LootMinerLevel::m_upgradeCost);
}

}  // namespace game
