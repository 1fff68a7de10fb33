#include "ui/game/LootCountText.h"

#include "game/shared/NumberFormat.h"

namespace game {

std::string LootCountText(double animatedCount, std::optional<double> capacity) {
    std::string text = FormatIdleGameGold(animatedCount, true);
    if (!capacity) return text;
    return text + "/" + FormatIdleGameGold(*capacity, true);
}

}  // namespace game
