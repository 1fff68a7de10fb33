#pragma once
// The rate of a loot converter: one batch of the input kind sells for the output of one batch, only in whole
// batches; and where the sold loot flies. Set on the NPC zone and copied into the converter window when it opens.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/shared/LootType.h"

namespace game {

struct LootConverterParam {
    static void Describe(engine::Fields<LootConverterParam>& f);
    LootType m_inputLootType = LootType::Wood;
    int m_inputLootCount = 10;                            // one batch, above 0
    LootType m_outputLootType = LootType::GoldBar;
    int m_outputLootCount = 1;                            // what one batch gives, 0 or more
    engine::Ref<engine::GameObject> m_lootTargetTrans;     // where sold loot flies; the player when empty
    engine::Vector3 m_lootTargetLocalOffset {0.f};        // metres (world) from it

    // Whole batches for a share (1 all, 0.5 half) of what is carried; at least one, so half of one and a half
    // batches sells one. The caller checks that one batch is carried.
    void GetCountsByPercentage(float percentage, int playerLootCount, int& inputCount, int& outputCount) const;
};

}  // namespace game
