#pragma once
// The player's equipped pets as the player's stats read them: each pet adds its value to one stat.

#include "game/shared/StatType.h"

#include <functional>

namespace game {

class IPlayerPetSpawner {
public:
    virtual ~IPlayerPetSpawner() = default;
    virtual void ForEachEquippedPet(const std::function<void(StatType statType, float statValue)>& visit) const = 0;
};

}  // namespace game
