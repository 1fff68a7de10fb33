#pragma once
// Results and options of the physics queries (PhysicsSystem::Raycast and friends).

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {

class Collider;

// Whether a query reports trigger colliders; UseGlobal follows PhysicsSystem::QueriesHitTriggers().
enum class QueryTriggers : int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer except "Ignore Raycast" (layer 2), the mask queries use unless told otherwise.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;        // world position of the hit; zero for a cast that started inside the collider
    Vector3 normal;       // unit surface normal at the hit, facing the query
    float distance = 0;   // metres along the query's direction; 0 for a cast that started inside the collider
};

}  // namespace engine
