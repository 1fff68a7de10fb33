#pragma once
// A pooled floating text that shows an amount gained: loot of a kind, or experience (LootType::Invalid). It is
// placed and taken from the game manager's pool by the caller, and returns itself through the handle.

#include "core/ObjectHandle.h"
#include "engine/math/Color.h"
#include "game/shared/LootType.h"

namespace game {

class ILootCollectedText {
public:
    virtual ~ILootCollectedText() = default;
    virtual void Show(ObjectHandle handle, LootType type, int amount, const engine::Color& color) = 0;
};

}  // namespace game
