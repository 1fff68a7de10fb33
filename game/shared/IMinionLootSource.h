#pragma once
// What a minion gathers: the loot kind of the loot miner it works for. A minion's input implements it; the
// minion's loot holder and interaction volume ignore every other kind.

#include "game/shared/LootType.h"

namespace game {

class IMinionLootSource {
public:
    virtual ~IMinionLootSource() = default;
    virtual LootType FarmLootType() const = 0;
};

}  // namespace game
