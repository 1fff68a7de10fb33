#pragma once
// One stage of a farm field: the tools that work its tiles, and the share of tiles that must have reached the
// next stage before the field moves on.

#include "engine/content/FieldsFwd.h"
#include "game/shared/FarmToolType.h"

#include <vector>

namespace game {

struct FarmState {
    static void Describe(engine::Fields<FarmState>& f);
    std::vector<FarmToolType> toolTypes;
    float minTileCountPercentToFinish = 0.75f;   // fraction 0..1 of the field's tiles
};

}  // namespace game
