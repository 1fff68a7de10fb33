#pragma once
// Small helpers the game's components share.

#include "engine/math/Math.h"
#include "engine/scene/Tags.h"
#include "game/shared/CharacterType.h"
#include "game/shared/StatType.h"

#include <string>

namespace engine {
class Component;
}

namespace game {

class Functions {
public:
    Functions() = delete;

    // "SPEED +{0}" (value × 100), "LOOT +{0}", "HEALTH +{0}", "STRENGTH +{0}", "CAPACITY +{0}", the number with
    // its fraction dropped; "" for any other type. statValue >= 0.
    static std::string FormatStat(StatType statType, float statValue);
    // "Player", "Minion", "Enemy", "Pet" (exactly); anything else is None.
    static CharacterType GetCharacterTypeByTag(engine::Tag tag);
    // Closes every open window of the layers NpcWindow, Default and PopupWindow, in that order, but `ignore`.
    static void CloseAllOtherWindows(const engine::Component* ignore);
    // `direction` scattered by up to ±randomForceAngle per axis, normalised, scaled, and never pointing down.
    static engine::Vector3 GetRandomForce(float forceScale, const engine::Vector3& direction, float randomForceAngle);
};

}  // namespace game
