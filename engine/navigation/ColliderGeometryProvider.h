#pragma once
// The navigation system's usual geometry provider: the static colliders of a scene. Box and mesh colliders go in
// as they are; spheres and capsules as the boxes around them. Colliders that move (under a Rigidbody, dynamic or
// kinematic), triggers, disabled colliders and colliders of inactive objects are left out.

#include "engine/navigation/INavGeometryProvider.h"

#include <vector>

namespace engine {

class Collider;

class ColliderGeometryProvider final : public INavGeometryProvider {
public:
    void Collect(World& world, int scene, uint32_t walkableLayers, NavMeshSource& out) override;

private:
    std::vector<Collider*> m_colliders;   // kept between rebakes
};

}  // namespace engine
