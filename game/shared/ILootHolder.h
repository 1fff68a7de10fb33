#pragma once
// The carried inventory of the player as the save manager and the level see it: true counts per loot kind and
// the kinds of the objects shown on the back. The loot holder component implements it.

#include "engine/math/Math.h"
#include "game/shared/LootType.h"

#include <optional>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class ILootHolder {
public:
    virtual ~ILootHolder() = default;

    // True once the saved inventory has been restored into the holder; before that the save record is the truth.
    virtual bool IsInitialized() const = 0;
    virtual int GetLootCount(LootType type) const = 0;
    // The kind of each object on the stack, bottom first.
    virtual void GetStackLootTypes(std::vector<LootType>& out) const = 0;

    // Returns the amount added.
    virtual int AddLoot(LootType type, int count, bool feedback, std::optional<engine::Vector3> spawnPosition,
                        std::optional<engine::Quaternion> spawnRotation, bool addToStack, bool ignoreLimit) = 0;
    // Pays `count` out; the stack objects fly to the parent's world position + targetPosLocal (a world offset).
    virtual void RemoveLoot(LootType type, int count, const engine::Vector3& targetPosLocal,
                            engine::Transform* parent) = 0;
    // Takes every active loot object of the live level as if the holder had walked over it.
    virtual void CollectLyingLoot() = 0;
    // The object the stack is laid out on, which the skin-bound pet borrows while it carries the stack.
    virtual engine::Transform* LootStackAnchor() const { return nullptr; }
};

}  // namespace game
