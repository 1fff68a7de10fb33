#pragma once
// One level of a loot miner: how much it holds and makes, the minions of a camp, and the price of reaching it.

#include "engine/content/FieldsFwd.h"
#include "game/shared/LootType.h"

namespace game {

struct LootMinerLevel {
    static void Describe(engine::Fields<LootMinerLevel>& f);
    int m_capacity = 0;                 // largest stock, 0 or more
    int m_countPerMinute = 0;           // units made per minute of game time, 0 or more
    int m_minionCount = 0;              // minions of a camp at this level
    int m_minionLootValueAdd = 0;       // added to each minion's loot value
    LootType m_upgradeLootType = LootType::Wood;
    int m_upgradeCost = 0;              // paid in m_upgradeLootType to reach this level; unused at the first
};

}  // namespace game
