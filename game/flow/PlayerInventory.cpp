/*
 * Keeps one count per loot type, filled from the save record in Start and then changed by AddLoot
 * and RemoveLoot. Types out of range and counts of 0 or less change nothing.
 */
#include "game/flow/PlayerInventory.h"

#include "game/flow/GameManager.h"

#include <algorithm>
#include <climits>

namespace game {

void PlayerInventory::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        const List<int>& saved = *manager->SaveManager().Data().m_lootTypeCounts;
        // Assigns rather than adds, and stops at the shorter length: types the saved list lacks
        // keep their count.
        for (int k = 0; k < kLootTypeCount && k < saved.Count(); ++k) m_counts[k] = saved[k];
    }
    m_initialized = true;
}

int PlayerInventory::GetLootCount(LootType type) const {
    const int k = Index(type);
    return k >= 0 && k < kLootTypeCount ? m_counts[k] : 0;
}

int PlayerInventory::AddLoot(LootType type, int count, bool, std::optional<engine::Vector3>,
                             std::optional<engine::Quaternion>, bool, bool) {
    const int k = Index(type);
    if (k < 0 || k >= kLootTypeCount || count <= 0) return 0;
    // With INT_MAX - 5 held, asking for 20 adds and returns 5.
    const int added = std::min(count, INT_MAX - m_counts[k]);
    m_counts[k] += added;
    return added;
}

void PlayerInventory::RemoveLoot(LootType type, int count, const engine::Vector3&, engine::Transform*) {
    const int k = Index(type);
    if (k < 0 || k >= kLootTypeCount || count <= 0) return;
    m_counts[k] = std::max(m_counts[k] - count, 0);
}

}  // namespace game
