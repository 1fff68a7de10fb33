#pragma once
// Inside the physics module: shapes of colliders that left the simulation, kept for the next collider of the same
// kind and size. Pooled objects (loot, projectiles) leave and join all the time with one shape each, so they get
// theirs back without building anything. Meshes are never kept: their arrays are theirs alone.

#include "engine/math/Math.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
struct ColliderShape;

class ColliderShapeCache {
public:
    ColliderShapeCache();
    ~ColliderShapeCache();
    ColliderShapeCache(const ColliderShapeCache&) = delete;
    ColliderShapeCache& operator=(const ColliderShapeCache&) = delete;

    // The collider's shape at the object scale: a kept one that matches, or a new one (null when refused).
    std::unique_ptr<ColliderShape> Build(const Collider& collider, const Vector3& scale);
    // A shape no Bullet object uses any more. Beyond the capacity it is freed.
    void Keep(std::unique_ptr<ColliderShape> shape);
    size_t Kept() const { return m_kept.size(); }

    static constexpr size_t kCapacity = 512;

private:
    std::vector<std::unique_ptr<ColliderShape>> m_kept;
};

}  // namespace engine
