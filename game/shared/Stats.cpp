/*
 * Pairs each stat member with its field name; a member left out here is not described to Fields.
 */
#include "game/shared/Stats.h"

#include "engine/content/Fields.h"

namespace game {

void Stats::Describe(engine::Fields<Stats>& f) {
    f("movementSpeed", &Stats::movementSpeed)("lootValue", &Stats::lootValue)("maxHealth", &Stats::maxHealth)
     ("strength", &Stats::strength)("lootCapacity", &Stats::lootCapacity);
}

}  // namespace game
