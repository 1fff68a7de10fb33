/*
 * Describes a conversion of one loot kind into another and works out how many whole batches a
 * share of the player's loot makes.
 */
#include "game/economy/LootConverterParam.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>

namespace game {

void LootConverterParam::Describe(engine::Fields<LootConverterParam>& f) {
    f("m_inputLootType", &LootConverterParam::m_inputLootType)("m_inputLootCount", &LootConverterParam::m_inputLootCount)(
        "m_outputLootType", &LootConverterParam::m_outputLootType)(
        "m_outputLootCount", &LootConverterParam::m_outputLootCount)(
        "m_lootTargetTrans", &LootConverterParam::m_lootTargetTrans)(
        "m_lootTargetLocalOffset", &LootConverterParam::m_lootTargetLocalOffset);
}

void LootConverterParam::GetCountsByPercentage(float percentage, int playerLootCount, int& inputCount,
                                               int& outputCount) const {
    // Guards the division: an input count of 0 is treated as 1 here, though inputCount still comes
    // out as 0.
    const double batchSize = std::max(m_inputLootCount, 1);
    // With 3 in, 2 out, 20 loot and 0.5, this gives 3.33, cut to 3 batches: 9 in, 6 out. The
    // minimum is one batch, so inputCount can exceed what the player has.
    const int batches = static_cast<int>(std::trunc(std::max(playerLootCount / batchSize * percentage, 1.0)));
    inputCount = m_inputLootCount * batches;
    outputCount = m_outputLootCount * batches;
}

}  // namespace game
