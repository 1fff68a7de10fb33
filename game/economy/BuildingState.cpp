/*
 * Binds a level's price and its two object lists to content keys of the same names.
 */
#include "game/economy/BuildingState.h"

#include "engine/content/Fields.h"

namespace game {

void BuildingState::Describe(engine::Fields<BuildingState>& f) {
    f("cost", &BuildingState::cost)("objectsToEnable", &BuildingState::objectsToEnable)
     ("objectsToDisable", &BuildingState::objectsToDisable);
}

}  // namespace game
