/*
 * Ties each content key to a Reward member; the key strings must match those in the content.
 */
#include "game/shared/Reward.h"

#include "engine/content/Fields.h"

namespace game {

void Reward::Describe(engine::Fields<Reward>& f) {
    f("rewardType", &Reward::rewardType)("lootType", &Reward::lootType)("lootCount", &Reward::lootCount)
     ("skinName", &Reward::skinName);
}

}  // namespace game
