/*
 * Binds a farm stage's tool list and finish share to their content field names.
 */
#include "game/farm/FarmState.h"

#include "engine/content/Fields.h"

namespace game {

void FarmState::Describe(engine::Fields<FarmState>& f) {
    f("toolTypes", &FarmState::toolTypes)("minTileCountPercentToFinish", &FarmState::minTileCountPercentToFinish);
}

}  // namespace game
