#pragma once
// A harvestable object (trunk segment, rock, farm tile), or the drop of an enemy, as the characters see it: the spin attack and the minions'
// clean-up walk the level's resource list and harvest through this, and a minion's interaction volume checks the
// kind. The resource component implements it.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/shared/LootType.h"

namespace game {

class IResource : public engine::Component {
public:
    virtual LootType GetLootType() const = 0;
    virtual engine::Vector3 Position() const = 0;
    virtual bool IsFarmTile() const = 0;
    // The physics parker has switched the body off (the player is out of range).
    virtual bool IsRigidbodyDisabled() const = 0;
    virtual bool IsDestroyed() const = 0;
    // The full harvest: loot thrown away from the attacker, experience, effect, removal. Once only.
    virtual void DestroyMeAndSpawnLoot(const engine::Vector3& attackerPos) = 0;
    // Only the loot, thrown away from the attacker; the object stays (a killed enemy's drop).
    virtual void SpawnLoot(const engine::Vector3& attackerPos) = 0;
};

}  // namespace game
