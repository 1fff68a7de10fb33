#pragma once
// The values of a character's five stats, copied by value. A row of the player's stats table holds the value of
// every stat at one upgrade level.

#include "engine/content/FieldsFwd.h"

#include <cstdint>

namespace game {

struct Stats {
    static void Describe(engine::Fields<Stats>& f);
    float movementSpeed = 1;    // multiplier on acceleration and top speed
    int32_t lootValue = 0;      // added to the value of every loot item collected
    int32_t maxHealth = 100;    // health after spawning and after revival
    int32_t strength = 1;       // damage per axe hit, per spin tick and per enemy contact hit
    int32_t lootCapacity = 0;   // most of each loot kind but gold a carrier may hold (capacity rule on)

    bool operator==(const Stats&) const = default;
};

}  // namespace game
