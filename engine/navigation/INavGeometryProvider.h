#pragma once
// Where a level's bake geometry comes from: something that walks one scene's static colliders and adds those on
// walkable layers as walkable surfaces and the others as obstacles.

#include "engine/scene/GameObject.h"

#include <cstdint>

namespace engine {

class NavMeshSource;
class World;

class INavGeometryProvider {
public:
    virtual ~INavGeometryProvider() = default;
    virtual void Collect(World& world, int scene, uint32_t walkableLayers, NavMeshSource& out) = 0;
};

// Whether the object and all its parents are active by their own flags. A bake may run from the OnEnable of a
// level's root while the world is still activating its children (their active-in-hierarchy flag not yet set),
// so providers decide by this rather than by ActiveInHierarchy.
inline bool ActiveSelfToRoot(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (!t->GetGameObject().ActiveSelf()) return false;
    }
    return true;
}

}  // namespace engine
