/*
 * Binds the content keys of the loot miner window's parameters to their fields, so a zone's
 * template can fill them.
 */
#include "ui/game/UINpcLootMinerParam.h"

#include "engine/content/Fields.h"
#include "game/economy/LootMiner.h"

namespace game {

void UINpcLootMinerParam::Describe(engine::Fields<UINpcLootMinerParam>& f) {
    f("lootMiner", &UINpcLootMinerParam::lootMiner)("m_lootTargetTrans", &UINpcLootMinerParam::m_lootTargetTrans)(
        "m_lootTargetLocalOffset", &UINpcLootMinerParam::m_lootTargetLocalOffset);
}

}  // namespace game
