#pragma once
// One level of a building: its price in the building's cost kind, and the objects reaching it shows and hides.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game {

struct BuildingState {
    static void Describe(engine::Fields<BuildingState>& f);
    int cost = 0;   // loot of the building's kind; never charged for the starting level
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
};

}  // namespace game
