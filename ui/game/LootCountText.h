#pragma once
// The text of one loot counter: the animated count abbreviated, and with the carrying capacity rule on, the
// count over the capacity ("12/30"). Gold is never limited by the capacity, so its row shows the count alone.

#include "game/shared/LootType.h"

#include <optional>
#include <string>

namespace game {

// capacity is set exactly when the capacity rule is on.
std::string LootCountText(LootType lootType, double animatedCount, std::optional<double> capacity);

}  // namespace game
