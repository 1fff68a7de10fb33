#pragma once
// Copies of object templates. The whole new tree's Awake and OnEnable have run when Instantiate returns; Start
// waits for the copy's first frame, so the caller may still adjust values.

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/scene/World.h"

namespace engine {

// Keeps the template root's own position and rotation (local to the parent if one is given).
GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
// Places the copy's root at a world position and rotation.
GameObject& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

inline GameObject& Instantiate(const AssetRef<Template>& source, Transform* parent = nullptr) {
    return Instantiate(*source, parent);
}
inline GameObject& Instantiate(const AssetRef<Template>& source, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Instantiate(*source, position, rotation, parent);
}

}  // namespace engine
