#include "engine/physics/ColliderShapeCache.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A tumbling object's scale, read back from its turned matrix, wobbles in the last bits.
bool SameSize(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(a[i] - b[i]) <= 1e-6f * std::max(1.f, std::fabs(b[i])))) return false;
    }
    return true;
}

}  // namespace

ColliderShapeCache::ColliderShapeCache() { m_kept.reserve(kCapacity); }

ColliderShapeCache::~ColliderShapeCache() = default;

std::unique_ptr<ColliderShape> ColliderShapeCache::Build(const Collider& collider, const Vector3& scale) {
    if (collider.Kind() != ColliderKind::Mesh && IsFinite(scale) && IsFinite(collider.Center())) {
        const Vector3 size = PrimitiveSize(collider, scale);
        // The latest kept first: a pool's objects come back in runs of one kind.
        for (size_t i = m_kept.size(); i-- > 0;) {
            ColliderShape& kept = *m_kept[i];
            if (kept.kind != collider.Kind() || !SameSize(kept.size, size)) continue;
            std::unique_ptr<ColliderShape> shape = std::move(m_kept[i]);
            m_kept[i] = std::move(m_kept.back());
            m_kept.pop_back();
            shape->offset = collider.Center() * scale;
            return shape;
        }
    }
    return BuildColliderShape(collider, scale);
}

void ColliderShapeCache::Keep(std::unique_ptr<ColliderShape> shape) {
    if (!shape || shape->kind == ColliderKind::Mesh || m_kept.size() == kCapacity) return;
    m_kept.push_back(std::move(shape));
}

}  // namespace engine
