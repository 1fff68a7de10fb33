// Bullet shapes for the collider components, with the checks that keep bad sizes and meshes out of the world.

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FlatRegionAlgorithm.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {
namespace {

// Sizes outside this range (metres, after scaling) are refused: below it Bullet's maths degenerates, above it
// the broadphase loses precision for everything else.
constexpr float kMinSize = 1e-4f;
constexpr float kMaxSize = 1e5f;
// Bullet's own default collision margin, the value NewBoxShape compares against.
constexpr float kDefaultMargin = 0.04f;

// NaN fails both comparisons and infinity exceeds the upper bound, so the sphere and capsule
// branches need no separate finite check. Zero and negative sizes are refused as well.
bool SizeInRange(float size) { return size >= kMinSize && size <= kMaxSize; }

const char* KindName(ColliderKind kind) {
    switch (kind) {
    case ColliderKind::Box: return "BoxCollider";
    case ColliderKind::Sphere: return "SphereCollider";
    case ColliderKind::Capsule: return "CapsuleCollider";
    case ColliderKind::Mesh: return "MeshCollider";
    }
    return "Collider";
}

// Returns null so that BuildColliderShape can log and leave in one statement. BuildMesh uses it
// only for the log line and reports failure through its own false.
std::unique_ptr<ColliderShape> Refuse(const Collider& collider, const std::string& why) {
    Log::Error("{} on '{}' {}; it is left out of the simulation", KindName(collider.Kind()),
               collider.GetGameObject().Name(), why);
    return nullptr;
}

std::string Describe(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

// Fills out in stages and returns false as soon as a check fails. The caller then drops the whole
// ColliderShape, so a partly filled one never gets out. An empty mesh fails without a log line.
bool BuildMesh(const MeshCollider& mesh, const Vector3& scale, ColliderShape& out) {
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<uint32_t>& indices = mesh.Indices();
    if (indices.empty()) return false;   // no mesh given yet
    if (indices.size() % 3 != 0) {
        Refuse(mesh, fmt::format("has {} indices, not a whole number of triangles", indices.size()));
        return false;
    }
    for (const Vector3& v : vertices) {
        if (!IsFinite(v)) {
            Refuse(mesh, "has a non-finite vertex");
            return false;
        }
    }
    // Has to come before the triangle loop below, which uses these indices to read vertices
    // unchecked.
    for (uint32_t index : indices) {
        if (index >= vertices.size()) {
            Refuse(mesh, fmt::format("has the index {} for {} vertices", index, vertices.size()));
            return false;
        }
    }
    // Every vertex is copied, including those no triangle uses, so the original indices stay valid
    // in the copy.
    out.vertices.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        const Vector3 scaled = v * scale;
        out.vertices.insert(out.vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    size_t degenerate = 0;
    out.indices.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const Vector3 pa = vertices[a] * scale, pb = vertices[b] * scale, pc = vertices[c] * scale;
        // Length of the cross product, which is twice the triangle's area, measured after scaling.
        // Legs of 0.001 m at a right angle give 1e-6 and are kept; legs of 0.000001 m give 1e-12
        // and are dropped. The negated comparison below also drops a NaN area.
        const float area2 = Magnitude(Cross(pb - pa, pc - pa));
        if (a == b || b == c || a == c || !(area2 > 1e-10f)) {
            ++degenerate;
            continue;
        }
        out.indices.insert(out.indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (out.indices.empty()) {
        Refuse(mesh, "has no triangle with an area");
        return false;
    }
    if (degenerate > 0) {
        Log::Error("MeshCollider on '{}' dropped {} degenerate triangles of {}", mesh.GetGameObject().Name(),
                   degenerate, indices.size() / 3);
    }
    // Bullet keeps pointers into these two vectors instead of copying them. They must be complete
    // by now, must not be resized later, and must live as long as the shape.
    auto* array = new btTriangleIndexVertexArray(static_cast<int>(out.indices.size() / 3), out.indices.data(),
                                                 3 * sizeof(int), static_cast<int>(vertices.size()),
                                                 out.vertices.data(), 3 * sizeof(float));
    out.mesh = array;
    // The flags ask for quantized bounds and for the tree to be built at once, so the array has to
    // be filled first.
    auto* shape = new btBvhTriangleMeshShape(array, true, true);
    out.shape = shape;
    // Without edge information a body sliding over the mesh catches on the edges between its triangles.
    out.edges = new btTriangleInfoMap();
    btGenerateInternalEdgeInfo(shape, out.edges);
    out.flat = FindFlatRegion(out.vertices, out.indices);
    if (out.flat) SetFlatRegion(*shape, &*out.flat);
    return true;
}

}  // namespace

// The shape goes first because it refers to the edge map and the triangle array. The vertex and
// index vectors are members, destroyed after this body, so they outlast the array that points into
// them.
ColliderShape::~ColliderShape() {
    delete shape;
    delete edges;
    delete mesh;
}

// The caller owns the result. The margin is lowered to a quarter of the smallest half extent when
// that is under 0.04: a half extent of 0.1 gives 0.025, while 0.5 would give 0.125 and is left
// alone.
btConvexShape* NewBoxShape(const Vector3& halfExtents) {
    auto* box = new btBoxShape(ToBullet(halfExtents));
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    if (smallest * 0.25f < kDefaultMargin) box->setMargin(smallest * 0.25f);
    return box;
}

// Packs what defines a primitive into one vector, whose meaning depends on the kind.
// ColliderShapeCache matches kept shapes by kind and this vector alone, so anything that alters
// the built shape must show up here. The centre offset may stay out because the cache sets it anew
// on reuse.
Vector3 PrimitiveSize(const Collider& collider, const Vector3& scale) {
    switch (collider.Kind()) {
    case ColliderKind::Box: return static_cast<const BoxCollider&>(collider).Size() * scale;
    case ColliderKind::Sphere:
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        return {static_cast<const SphereCollider&>(collider).Radius() * std::max({scale.x, scale.y, scale.z}), 0.f,
                0.f};
    case ColliderKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        const int axis = static_cast<int>(capsule.Direction());
        // The modulo picks the two axes across the capsule. With axis 1, radius 0.5, height 2 and
        // scale (1, 3, 2), across is 2, giving radius 1 and height 6.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // The axis is part of the size so that capsules differing only in direction do not match
        // in the cache.
        return {capsule.Radius() * across, capsule.Height() * scale[axis], static_cast<float>(axis)};
    }
    case ColliderKind::Mesh: break;
    }
    return {};
}

// Returns null when the collider is refused or its mesh is empty. Sizes are checked after scaling
// and before any primitive Bullet shape is created.
std::unique_ptr<ColliderShape> BuildColliderShape(const Collider& collider, const Vector3& scale) {
    if (!IsFinite(scale)) return Refuse(collider, "has a non-finite scale");
    if (!IsFinite(collider.Center())) return Refuse(collider, "has a non-finite centre");
    auto out = std::make_unique<ColliderShape>();
    out->offset = collider.Center() * scale;
    out->kind = collider.Kind();
    out->size = PrimitiveSize(collider, scale);
    switch (collider.Kind()) {
    case ColliderKind::Box: {
        const Vector3 size = out->size;
        if (!IsFinite(size) || !SizeInRange(size.x) || !SizeInRange(size.y) || !SizeInRange(size.z)) {
            return Refuse(collider, "has the size " + Describe(size) + " after scaling, outside 0.0001 to 100000 m");
        }
        // The collider stores full edge lengths while Bullet takes half extents, so a 2 m edge
        // becomes 1.
        out->shape = NewBoxShape(size * 0.5f);
        break;
    }
    case ColliderKind::Sphere: {
        const float radius = out->size.x;
        if (!SizeInRange(radius)) {
            return Refuse(collider, fmt::format("has the radius {} after scaling, outside 0.0001 to 100000 m", radius));
        }
        out->shape = new btSphereShape(radius);
        break;
    }
    case ColliderKind::Capsule: {
        const float radius = out->size.x;
        const float height = out->size.y;
        const int axis = static_cast<int>(out->size.z);
        if (!SizeInRange(radius) || !SizeInRange(height)) {
            return Refuse(collider, fmt::format("has the radius {} and height {} after scaling, outside 0.0001 to "
                                                "100000 m",
                                                radius, height));
        }
        // Bullet wants the distance between the cap centres, not the total height: height 2 with
        // radius 0.5 gives 1. A height below twice the radius is clamped to 0, which leaves a
        // sphere of that radius.
        const float cylinder = std::max(0.f, height - 2.f * radius);
        if (axis == 0) {
            out->shape = new btCapsuleShapeX(radius, cylinder);
        } else if (axis == 1) {
            // Bullet's plain capsule stands along Y; the other two axes have classes of their own.
            out->shape = new btCapsuleShape(radius, cylinder);
        } else {
            out->shape = new btCapsuleShapeZ(radius, cylinder);
        }
        break;
    }
    case ColliderKind::Mesh:
        if (!BuildMesh(static_cast<const MeshCollider&>(collider), scale, *out)) return nullptr;
        break;
    }
    return out;
}

}  // namespace engine
