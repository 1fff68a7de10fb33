/*
 * Sorts an exit by the current level's type and index, and weighs a carried load against a
 * construction's needs, from the arguments alone.
 */
#include "app/tallowmere/AutoplayGoals.h"

namespace game {

ExitWay WayOf(SwitchLevelTriggerType exitType, int exitLevelIndex, LevelType currentType, int currentLevelIndex) {
    if (currentType != LevelType::Peaceful) {
        return exitType == SwitchLevelTriggerType::FixedLevelPoint ? ExitWay::LeadsOn : ExitWay::SideTrip;
    }
    if (exitType != SwitchLevelTriggerType::FixedLevelPoint) return ExitWay::SideTrip;
    return exitLevelIndex > currentLevelIndex ? ExitWay::LeadsOn : ExitWay::Back;
}

CarriedShare ShareOf(const ConstructionNeed& need) {
    CarriedShare share {false, true};
    for (const KindNeed& kind : need) {
        if (kind.left > 0 && kind.carried > 0) share.some = true;
        // Needing 5 and carrying 3 clears this only while more can be taken.
        if (kind.left > kind.carried && kind.canTakeMore) share.all = false;
    }
    // With nothing needed the loop leaves this true, so it is cleared here.
    share.all = share.all && share.some;
    return share;
}

}  // namespace game
