#pragma once
// Names the physics components for content: "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
// "MeshCollider".

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
