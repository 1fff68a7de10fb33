#pragma once
// A capsule swept from one end centre to the other: every collider it meets, nearest first.

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class PhysicsSystem;

// The capsule with end centres p0 and p1 swept along p0 -> p1 over |p1 - p0| (no direction when the ends are
// 1e-5 or closer). At most kMaxCapsuleCastHits hits, sorted by distance; `results` is cleared first.
inline constexpr size_t kMaxCapsuleCastHits = 200;
int CapsuleCastAllSorted(const PhysicsSystem& physics, const Vector3& p0, const Vector3& p1, float radius,
                         std::vector<RaycastHit>& results, uint32_t layerMask);

}  // namespace engine
