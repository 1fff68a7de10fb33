#pragma once
// The reach and rhythm of one farm tool and what one successful use yields.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace game {

struct FarmParam {
    static void Describe(engine::Fields<FarmParam>& f);
    float maxDistance = 1.5f;                 // metres (XZ) within which facing matters
    float maxDistanceToIgnoreAngle = 0.5f;    // metres (XZ) within which any direction counts
    float maxAngle = 60;                      // degrees between facing and the tile's direction
    float timeInterval = 0.5f;                // seconds between two working steps
    bool triggerAnimOnlyOnSuccessHit = false; // swing only when a tile was worked
    int32_t lootSpawnCount = 1;               // loot items per harvested tile
    int32_t lootValue = 1;                    // value of each harvested or released item

    // Whether a character at `position` facing `forward` works a tile at `tile`, all taken flat (X, Z): within
    // maxDistanceToIgnoreAngle in any direction, or within maxDistance and less than maxAngle off its facing.
    bool Reaches(const engine::Vector3& position, const engine::Vector3& forward, const engine::Vector3& tile) const;
};

}  // namespace game
