#pragma once
// The panel on a loot miner: "stock/capacity" counting toward the stock, the object shown while it is full, and
// a pile that grows with the stock (its objects shown one by one as the stock fills, the last one at capacity).
// Texts and the pile are rewritten only when what they show changes.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/framework/UINumberTextAnimator.h"

#include <vector>

namespace engine {
class TextRenderer;
}

namespace game {

class LootMiner;

class LootMinerDisplay final : public engine::Component {
public:
    static void Describe(engine::Fields<LootMinerDisplay>& f);
    engine::Ref<LootMiner> m_lootMiner;                     // the parent's when empty
    engine::Ref<engine::TextRenderer> m_textCountByMaxCount;   // optional world text
    engine::Ref<engine::GameObject> m_fullDisplay;          // optional: shown exactly when full
    std::vector<engine::Ref<engine::GameObject>> m_stockPile;   // optional, shown in order as the stock fills
    float m_textAnimDuration = 0.25f;                      // seconds of unscaled time

    // How many of `pileSize` pile objects show for a stock out of a capacity: a share rounded up, so any stock
    // shows one and only a full miner shows them all.
    static int PileShown(int stock, int capacity, int pileSize);

    void Start() override;
    void Update() override;

private:
    void Refresh(bool force);

    UINumberTextAnimator m_animator;
    long long m_shownCount = -1;
    int m_shownCapacity = -1;
    int m_shownPile = -1;
    int m_shownFull = -1;
};

}  // namespace game
