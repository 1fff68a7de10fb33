/*
 * Derives direction and length of the sweep from the two end centres, leaves the cast to the
 * physics system and limits the number of hits.
 */
#include "engine/effects/CapsuleCastAllSorted.h"

#include "engine/physics/PhysicsSystem.h"


namespace engine {

int CapsuleCastAllSorted(const PhysicsSystem& physics, const Vector3& p0, const Vector3& p1, float radius,
                         std::vector<RaycastHit>& results, uint32_t layerMask) {
    const Vector3 line = p1 - p0;
    const float distance = Magnitude(line);
    const Vector3 direction = distance > 1e-5f ? line / distance : Vector3(0.f);
    physics.CapsuleCastAll(p0, p1, radius, direction, distance, results, layerMask);   // nearest first
    // The hits are sorted, so cutting the list drops the farthest.
    if (results.size() > kMaxCapsuleCastHits) results.resize(kMaxCapsuleCastHits);
    return static_cast<int>(results.size());
}

}  // namespace engine
