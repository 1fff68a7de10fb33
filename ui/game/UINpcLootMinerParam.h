#pragma once
// What an NPC zone hands a loot miner's window: the miner, and where its upgrade price flies.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class LootMiner;

struct UINpcLootMinerParam {
    static void Describe(engine::Fields<UINpcLootMinerParam>& f);
    engine::Ref<LootMiner> lootMiner;
    engine::Ref<engine::GameObject> m_lootTargetTrans;   // the miner when empty
    engine::Vector3 m_lootTargetLocalOffset {0.f};      // metres (world) from it
};

}  // namespace game
