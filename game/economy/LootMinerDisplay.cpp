/*
 * Shows a miner's stock as a counting text, a full sign and a pile of objects. Start finds the
 * miner and draws everything once; Update then passes the current stock to the number animator and
 * calls Refresh, which compares with the m_shown values to skip needless writes. The miner is only
 * read, never changed.
 */
#include "game/economy/LootMinerDisplay.h"

#include "engine/content/Fields.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/economy/LootMiner.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void LootMinerDisplay::Describe(engine::Fields<LootMinerDisplay>& f) {
    f("m_lootMiner", &LootMinerDisplay::m_lootMiner)("m_textCountByMaxCount", &LootMinerDisplay::m_textCountByMaxCount)(
        "m_fullDisplay", &LootMinerDisplay::m_fullDisplay)("m_stockPile", &LootMinerDisplay::m_stockPile)(
        "m_textAnimDuration", &LootMinerDisplay::m_textAnimDuration);
}

// With 5 objects and a capacity of 100, a stock of 1 shows one object, while 90 rounds up to 5 and
// is held at 4. The inner max lets a pile of a single object show for any stock.
int LootMinerDisplay::PileShown(int stock, int capacity, int pileSize) {
    if (stock <= 0 || capacity <= 0 || pileSize <= 0) return 0;
    if (stock >= capacity) return pileSize;
    const int shown = static_cast<int>(std::ceil(static_cast<double>(stock) * pileSize / capacity));
    // Below capacity the last object stays hidden: a full pile means a full miner.
    return std::min(shown, std::max(pileSize - 1, 1));
}

void LootMinerDisplay::Start() {
    if (!m_lootMiner) m_lootMiner = GetGameObject().GetComponentInParent<LootMiner>();
    const LootMiner* miner = m_lootMiner.Get();
    m_animator.Reset(miner ? miner->Stock() : 0, true, m_textAnimDuration, 0.001f);
    Refresh(true);
}

// The target is set before the animator advances, so the text counts toward this frame's stock.
void LootMinerDisplay::Update() {
    const LootMiner* miner = m_lootMiner.Get();
    if (!miner) return;
    m_animator.SetTargetValue(miner->Stock());
    m_animator.Update();
    Refresh(false);
}

void LootMinerDisplay::Refresh(bool force) {
    const LootMiner* miner = m_lootMiner.Get();
    if (!miner) return;
    const int capacity = miner->CurrentLevel().m_capacity;
    const long long count = std::llround(m_animator.CurrentValue());
    if (engine::TextRenderer* text = m_textCountByMaxCount.Get();
        text && (force || count != m_shownCount || capacity != m_shownCapacity)) {
        text->m_text = std::to_string(count) + "/" + std::to_string(capacity);
    }
    m_shownCount = count;
    m_shownCapacity = capacity;
    // An int rather than a bool, so that m_shownFull can start at -1, which matches neither state.
    const int full = miner->IsFull() ? 1 : 0;
    if (engine::GameObject* display = m_fullDisplay.Get(); display && (force || full != m_shownFull)) {
        display->SetActive(full == 1);
    }
    m_shownFull = full;
    // The pile follows the real stock, not the counting text.
    const int pile = PileShown(miner->Stock(), capacity, static_cast<int>(m_stockPile.size()));
    if (force || pile != m_shownPile) {
        for (size_t i = 0; i < m_stockPile.size(); ++i) {
            // An empty entry is skipped but still counts toward the pile size.
            if (engine::GameObject* object = m_stockPile[i].Get()) object->SetActive(static_cast<int>(i) < pile);
        }
        m_shownPile = pile;
    }
}

}  // namespace game
