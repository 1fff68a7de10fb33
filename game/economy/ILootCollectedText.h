#pragma once
// A pooled floating text that shows an amount gained: loot of a kind, or experience (LootType::Invalid).

#include "engine/math/Color.h"
#include "game/economy/LootType.h"

namespace game {

class ILootCollectedText {
public:
    virtual ~ILootCollectedText() = default;
    virtual void Show(LootType type, int amount, const engine::Color& color) = 0;
};

}  // namespace game
