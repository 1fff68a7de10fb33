#pragma once
// The physics service of the engine, on Bullet. Each physics step (after FixedUpdate) it takes the transforms that
// game code moved into the simulation, steps by Time::FixedDeltaTime(), writes dynamic bodies back to their
// transforms and calls the contact callbacks of both objects of every touching pair (enter, stay, exit).
// Gravity is -9.81 m/s² on Y; which layers meet follows engine::Layers.
//
// Queries see the world as of the last step, plus what SyncTransforms() pushed in since. Add the system to the
// engine before creating objects with colliders: components register with it when they are enabled.

#include "engine/app/EngineSystem.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Engine;
class PhysicsWorld;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    // The running engine's physics system, or null when there is none.
    static PhysicsSystem* Find();

    void PhysicsStep() override;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    // Pushes transform moves made since the last step into the simulation now, for queries that must see them.
    void SyncTransforms();
    // Shapes for the inactive colliders under `root`, built now, so the first time each joins the world (a pooled
    // object's first use in play) builds nothing.
    void KeepShapesFor(const GameObject& root);

    // --- queries. Distances are metres; maxDistance is clamped to 100 km. Casts report colliders they start
    // inside only in the *All variants (distance 0). Results of *All come nearest first.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit = nullptr,
                 uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    int RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& hits,
                   uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    RaycastHit* hit = nullptr, uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                      std::vector<RaycastHit>& hits, uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // A capsule with the end centres point0 and point1, swept along direction.
    bool CapsuleCast(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                     float maxDistance, RaycastHit* hit = nullptr, uint32_t layerMask = kDefaultRaycastLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    int CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                       float maxDistance, std::vector<RaycastHit>& hits, uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Colliders overlapping the volume, in a stable order; out is cleared first.
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                   std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal) const;

    size_t BodyCount() const;   // Bullet objects in the world (rigid bodies and lone colliders)

    // --- called by the physics components
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ShapeChanged(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);
    void RigidbodySettingsChanged(Rigidbody& rigidbody);
    void Teleport(Rigidbody& rigidbody, const Vector3& position, const Quaternion& rotation);

private:
    bool WantsTriggers(QueryTriggers triggers) const;

    Engine& m_engine;
    std::unique_ptr<PhysicsWorld> m_world;
    bool m_queriesHitTriggers = true;
};

}  // namespace engine
