#include "engine/effects/CapsuleCastAllSorted.h"

#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace engine {

int CapsuleCastAllSorted(const PhysicsSystem& physics, const Vector3& p0, const Vector3& p1, float radius,
                         std::vector<RaycastHit>& results, uint32_t layerMask) {
    const Vector3 line = p1 - p0;
    const float distance = Magnitude(line);
    const Vector3 direction = distance > 1e-5f ? line / distance : Vector3(0.f);
    physics.CapsuleCastAll(p0, p1, radius, direction, distance, results, layerMask);
    if (results.size() > kMaxCapsuleCastHits) results.resize(kMaxCapsuleCastHits);
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(results.size());
}

}  // namespace engine
