#pragma once
// The text of one loot counter: the animated count abbreviated, and with the carrying capacity rule on, the
// count over the capacity ("1.2K/30").

#include <optional>
#include <string>

namespace game {

// capacity is set exactly when the capacity rule is on.
std::string LootCountText(double animatedCount, std::optional<double> capacity);

}  // namespace game
