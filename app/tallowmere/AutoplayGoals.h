#pragma once
// The autoplay's choices that need no scene: which exits lead on, and whether the hero carries what a
// construction still needs.

#include "game/flow/LevelType.h"
#include "game/shared/LootType.h"

#include <array>

namespace game {

// Where an exit takes the hero, in the order the autoplay prefers them: on to a later main-world level (or out of a
// dungeon), on a side trip into the dungeon when no exit leads on, and back to an earlier level only to fetch loot
// for a building that can still level up (two finished levels would otherwise send it to and fro for ever).
enum class ExitWay { LeadsOn = 0, SideTrip = 1, Back = 2 };
ExitWay WayOf(SwitchLevelTriggerType exitType, int exitLevelIndex, LevelType currentType, int currentLevelIndex);

// Per loot kind: how many a construction still needs, how many the hero carries, and whether it may pick up more
// of the kind (false once it carries as many as its capacity allows).
struct KindNeed {
    int left = 0;
    int carried = 0;
    bool canTakeMore = true;
};
using ConstructionNeed = std::array<KindNeed, static_cast<size_t>(LootType::Count)>;

struct CarriedShare {
    bool some = false;   // it carries at least one object of a kind still needed
    bool all = false;    // for every kind it carries what is needed, or all it can carry of it
};
CarriedShare ShareOf(const ConstructionNeed& need);

}  // namespace game
