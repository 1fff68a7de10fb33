/*
 * Collects the colliders of one scene that stay put and hands their shapes to a NavMeshSource.
 * Collect walks the scene's root objects, filters the colliders below them and marks the rest as
 * walkable or obstacle by layer. AddCollider then adds a mesh as its triangles and the other
 * shapes as boxes, so a sphere or capsule takes up somewhat more room than its true surface.
 */
#include "engine/navigation/ColliderGeometryProvider.h"

#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Under an enabled Rigidbody a collider moves with it; that is decided here from the components rather than
// from the physics system, which may not have taken the objects in yet when a level's bake runs.
bool Moves(const GameObject& object) {
    // The walk starts at the object itself and goes up to the root. A disabled body doesn't end
    // it, because an enabled one further up still moves the collider.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->Enabled()) return true;
    }
    return false;
}

// Position and rotation of the collider's centre, without scale: spheres and capsules scale by their own rules.
Matrix4 Unscaled(const Transform& transform, const Vector3& localCenter) {
    const Matrix4 rotation = glm::mat4_cast(transform.Rotation());
    // Rotation is applied first, then the translation, so a box centred on zero turns about the
    // collider's centre and not about the object's origin.
    return glm::translate(Matrix4(1.f), transform.TransformPoint(localCenter)) * rotation;
}

void AddCollider(const Collider& collider, NavArea area, NavMeshSource& out) {
    const GameObject& object = collider.GetGameObject();
    const Transform& transform = object.GetTransform();
    // Mirrored objects have negative scale, which would otherwise turn into negative sizes below.
    const Vector3 scale = glm::abs(transform.LossyScale());
    switch (collider.Kind()) {
    case ColliderKind::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        // Centre and size stay in local space, and the world matrix brings in the scale. Scaling
        // the size here as well would apply it twice.
        out.AddBox(area, box.Center(), box.Size(), transform.WorldMatrix(), object.Name());
        break;
    }
    case ColliderKind::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        // The offset stands on the right, so the vertices are shifted in local space before the
        // object's scale and rotation act on them.
        const Matrix4 toWorld = transform.WorldMatrix() * glm::translate(Matrix4(1.f), mesh.Center());
        out.AddMesh(area, mesh.Vertices(), mesh.Indices(), toWorld, object.Name());
        break;
    }
    case ColliderKind::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        // A sphere stays round under uneven scale and follows the largest axis: radius 0.5 with
        // scale (1, 3, 2) is 3 across.
        const float across = 2.f * sphere.Radius() * std::max({scale.x, scale.y, scale.z});
        out.AddBox(area, Vectors::Zero, Vector3(across), Unscaled(transform, sphere.Center()), object.Name());
        break;
    }
    case ColliderKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        // The direction doubles as an index into vectors, so its enum values have to be 0, 1 and 2
        // for x, y and z.
        const int axis = static_cast<int>(capsule.Direction());
        // The thickness takes the larger scale of the two other axes; for axis 1 those are 2 and
        // 0.
        const float across = 2.f * capsule.Radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        Vector3 size(across);
        // The height includes the round ends, so it can't be less than the thickness. Height 2 at
        // scale 1 with a thickness of 3 gives a cube of 3.
        size[axis] = std::max(capsule.Height() * scale[axis], across);
        out.AddBox(area, Vectors::Zero, size, Unscaled(transform, capsule.Center()), object.Name());
        break;
    }
    }
}

}  // namespace

void ColliderGeometryProvider::Collect(World& world, int scene, uint32_t walkableLayers, NavMeshSource& out) {
    // The member vector keeps its capacity between roots and calls, which saves allocations. It
    // also means that one provider can't run two collections at once.
    std::vector<Collider*>& colliders = m_colliders;
    for (Transform* root : world.RootsOf(scene)) {
        colliders.clear();
        // Inactive objects are fetched too, since the ActiveSelfToRoot test below decides which of
        // them count.
        root->GetGameObject().GetComponentsInChildren(colliders, /*includeInactive=*/true);
        for (const Collider* collider : colliders) {
            const GameObject& object = collider->GetGameObject();
            if (!collider->Enabled() || collider->IsTrigger() || !ActiveSelfToRoot(object) || Moves(object)) continue;
            // The mask has one bit per layer: with mask 8, layer 3 gives (8 >> 3) & 1 = 1. Layers
            // outside the mask are still added, as obstacles, so that they block the mesh. The
            // layer has to be below 32 for the shift to be defined.
            const bool walkable = (walkableLayers >> object.Layer()) & 1u;
            AddCollider(*collider, walkable ? NavArea::Walkable : NavArea::Obstacle, out);
        }
    }
}

}  // namespace engine
