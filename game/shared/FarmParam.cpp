/*
 * Names a farm tool's settings for content loading and decides whether a tile is within the tool's
 * reach.
 */
#include "game/shared/FarmParam.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>

namespace game {

void FarmParam::Describe(engine::Fields<FarmParam>& f) {
    f("maxDistance", &FarmParam::maxDistance)("maxDistanceToIgnoreAngle", &FarmParam::maxDistanceToIgnoreAngle)
     ("maxAngle", &FarmParam::maxAngle)("timeInterval", &FarmParam::timeInterval)
     ("triggerAnimOnlyOnSuccessHit", &FarmParam::triggerAnimOnlyOnSuccessHit)
     ("lootSpawnCount", &FarmParam::lootSpawnCount)("lootValue", &FarmParam::lootValue);
}

bool FarmParam::Reaches(const engine::Vector3& position, const engine::Vector3& forward,
                        const engine::Vector3& tile) const {
    const engine::Vector2 f(forward.x, forward.z);
    const engine::Vector2 d(tile.x - position.x, tile.z - position.z);
    const float c = glm::dot(d, d);
    // Squares are compared to avoid a root: by default a tile 0.4 away gives 0.16 < 0.25 and
    // counts whatever the facing.
    if (c < maxDistanceToIgnoreAngle * maxDistanceToIgnoreAngle) return true;
    // Written as a negation so that a NaN distance is refused too; exactly maxDistance is out of
    // reach.
    if (!(c < maxDistance * maxDistance)) return false;
    // Dividing the dot product by this gives the cosine; the clamp stops rounding from handing
    // acos a value beyond 1.
    const float lengths = glm::length(f) * std::sqrt(c);
    // Facing and tile direction undefined (a tile right under the character): counts as straight ahead.
    const float angle = lengths < 1e-15f ? 0.f
                                         : glm::degrees(std::acos(std::clamp(glm::dot(f, d) / lengths, -1.f, 1.f)));
    return angle < maxAngle;
}

}  // namespace game
