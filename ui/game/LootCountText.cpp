/*
 * Formats the count and, for kinds other than gold, appends a slash and the capacity when one is
 * given.
 */
#include "ui/game/LootCountText.h"

#include "game/shared/NumberFormat.h"

namespace game {

std::string LootCountText(LootType lootType, double animatedCount, std::optional<double> capacity) {
    std::string text = FormatIdleGameGold(animatedCount, true);
    if (!capacity || lootType == LootType::Gold) return text;
    return text + "/" + FormatIdleGameGold(*capacity, true);
}

}  // namespace game
