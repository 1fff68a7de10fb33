// Ray casts, shape casts and overlap tests: PhysicsSystem's public side (argument checks) and PhysicsWorld's
// Bullet side (result callbacks that apply the layer mask and the trigger choice).

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Caps distances so that an infinite maxDistance still gives a finite end point for Bullet. The
// overlap queries also cap the sphere's radius and the box's half sizes with it.
constexpr float kMaxQueryDistance = 1e5f;

// Decides per body, before any shape is tested. An object without a BodyRecord is passed over. The
// layer is a bit number: layer 3 passes with mask 8, since 8 >> 3 leaves bit 0 set.
bool Accepts(const btCollisionObject* object, const PhysicsWorld::QueryFilter& filter) {
    const auto* body = object ? static_cast<const BodyRecord*>(object->getUserPointer()) : nullptr;
    return body && body->solid && ((filter.layerMask >> body->layer) & 1u) && (filter.triggers || !body->trigger);
}

// For a compound body Bullet reports the child in m_triangleIndex; for a mesh it is a triangle, not a collider.
const ColliderRecord* HitRecord(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    if (!body) return nullptr;
    // The -1 keeps a mesh's triangle number, say 57, from being taken for a child index. A null
    // result means there is no collider to report, and both collectors skip such a hit.
    return body->ColliderAt(body->compound && info ? info->m_triangleIndex : -1);
}

// Makes the normal point back against the travel, whichever side of a surface was met: going down
// with a normal of (0, -1, 0) gives (0, 1, 0).
Vector3 FacingNormal(const btVector3& normal, const Vector3& direction) {
    const Vector3 n = Normalized(FromBullet(normal));
    return Dot(n, direction) > 0.f ? -n : n;
}

// A total order (distance, then the collider), so an in-place sort gives the same list as a stable one without the
// stable sort's scratch buffer: the casts run every frame.
void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // The distances are compared exactly: a tolerance would break the strict ordering
        // std::sort requires.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider.Id().generation < b.collider.Id().generation;
    });
}

// Works in two modes: with all set it appends each reported hit to the caller's list, otherwise it
// keeps the nearest in best. direction must have unit length, because hit points are computed as
// from + direction * distance.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(PhysicsWorld::QueryFilter filter, bool all, const Vector3& from, const Vector3& direction,
                 float length, std::vector<RaycastHit>& hits)
        : filter(filter), all(all), from(from), direction(direction), length(length), hits(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ColliderRecord* record = HitRecord(result.m_collisionObject, result.m_localShapeInfo);
        // Returning the fraction unchanged leaves the ray's reach as it was, so a skipped hit
        // hides nothing behind it.
        if (!record) return m_closestHitFraction;
        // Bullet reports some normals in the object's space; those need the object's rotation but
        // not its position.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 80 is a distance of 20.
        const float distance = result.m_hitFraction * length;
        RaycastHit hit{record->collider, from + direction * distance, FacingNormal(normal, direction), distance};
        // The closest fraction is not lowered here, so Bullet goes on reporting farther hits. They
        // are not merged per collider.
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        best = hit;
        // hasHit() tests this pointer, and PhysicsWorld::Raycast relies on it to know that best
        // was filled.
        m_collisionObject = result.m_collisionObject;
        // Shortens the ray to this hit, so that Bullet only reports nearer ones from now on and
        // the last best is the nearest.
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    PhysicsWorld::QueryFilter filter;
    bool all;
    Vector3 from, direction;
    float length;
    std::vector<RaycastHit>& hits;
    RaycastHit best;
};

// The sweep's counterpart of RayCollector. It also leaves out the colliders in inside, which Sweep
// has to fill before the test starts.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(PhysicsWorld::QueryFilter filter, bool all, const Vector3& direction, float length,
                   const std::vector<const ColliderRecord*>& inside, std::vector<RaycastHit>& hits)
        : filter(filter), all(all), direction(direction), length(length), inside(inside), hits(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ColliderRecord* record = HitRecord(result.m_hitCollisionObject, result.m_localShapeInfo);
        // The comparison is per collider, so another child of the same compound body can still be
        // hit. The unchanged fraction keeps a skipped collider from shortening the sweep.
        if (!record || std::find(inside.begin(), inside.end(), record) != inside.end()) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Bullet names it "local", but a convex result's hit point is in world space.
        RaycastHit hit{record->collider, FromBullet(result.m_hitPointLocal), FacingNormal(normal, direction),
                       result.m_hitFraction * length};
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        best = hit;
        found = true;
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    PhysicsWorld::QueryFilter filter;
    bool all;
    Vector3 direction;
    float length;
    const std::vector<const ColliderRecord*>& inside;
    std::vector<RaycastHit>& hits;
    RaycastHit best;
    // Unlike the ray callback, Bullet's convex callback has no hit object to set, so this flag
    // tells Sweep that best is valid.
    bool found = false;
};

// Called by contactTest once per contact point; turns the points into a list of distinct
// colliders. The list in out must start empty, as it also serves to recognise repeats.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(PhysicsWorld::QueryFilter filter, const btCollisionObject& probe,
                     std::vector<const ColliderRecord*>& out)
        : filter(filter), probe(probe), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        if (point.getDistance() > 0.f) return 0.f;   // near, not touching
        // Bullet may pass the pair in either order, so the probe is recognised by its address. The
        // other side's index is then the one that names a compound's child.
        const bool probeFirst = wrap0->getCollisionObject() == &probe;
        const btCollisionObject* object = probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        if (!body) return 0.f;
        const ColliderRecord* record = body->ColliderAt(body->compound ? (probeFirst ? index1 : index0) : -1);
        // A box on a floor can give several points for one collider; it is listed once.
        if (record && std::find(out.begin(), out.end(), record) == out.end()) out.push_back(record);
        return 0.f;
    }

    PhysicsWorld::QueryFilter filter;
    const btCollisionObject& probe;
    std::vector<const ColliderRecord*>& out;
};

// Checks shared by every query; a bad argument is the caller's bug, so it is logged, never simulated.
bool CheckQuery(const char* query, const Vector3& origin, const Vector3& direction, float maxDistance) {
    // NaN is refused, but an infinite distance passes, since the callers cap it afterwards.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics {} with a non-finite origin, direction or distance is ignored", query);
        return false;
    }
    // A distance of zero or less, or a direction no longer than 1e-6, finds nothing and logs
    // nothing. It also keeps the callers from normalising a near-zero vector.
    return maxDistance > 0.f && SqrMagnitude(direction) > 1e-12f;
}

bool CheckRadius(const char* query, float radius) {
    if (!std::isfinite(radius) || !(radius > 0.f)) {
        Log::Error("Physics {} with the radius {} is ignored", query, radius);
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

bool PhysicsWorld::Raycast(const Vector3& from, const Vector3& direction, float maxDistance, QueryFilter filter,
                           std::vector<RaycastHit>& hits, bool all) const {
    // Expects a unit direction and a finite distance, which PhysicsSystem prepares. Clearing first
    // means that a miss leaves no hits from an earlier call.
    hits.clear();
    RayCollector collector(filter, all, from, direction, maxDistance, hits);
    m_dynamics->rayTest(ToBullet(from), ToBullet(from + direction * maxDistance), collector);
    // In all mode the collector has already filled hits; otherwise the list ends with at most this
    // one entry.
    if (!all && collector.hasHit()) hits.push_back(collector.best);
    SortHits(hits);
    return !hits.empty();
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& start, const Vector3& direction,
                         float maxDistance, QueryFilter filter, std::vector<RaycastHit>& hits, bool all) const {
    hits.clear();
    // Bullet's sweeps are unreliable against what the shape starts in; those are found by an overlap test.
    std::vector<const ColliderRecord*>& inside = m_sweepInside;
    Overlap(shape, start, filter, inside);
    // The end pose copies the rotation, so the shape slides without turning. From y = 5 straight
    // down with a distance of 3 it ends at y = 2, and a fraction of 0.5 means 1.5 travelled.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBullet(direction * maxDistance));
    SweepCollector collector(filter, all, direction, maxDistance, inside, hits);
    m_dynamics->convexSweepTest(&shape, start, end, collector, 0.f);
    if (all) {
        // Colliders the shape starts in are listed at distance 0, with a normal against the motion
        // and no real contact point. A single-hit sweep leaves them out.
        for (const ColliderRecord* record : inside) hits.push_back({record->collider, {}, -direction, 0.f});
    } else if (collector.found) {
        hits.push_back(collector.best);
    }
    SortHits(hits);
    return !hits.empty();
}

void PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                           std::vector<const ColliderRecord*>& out) const {
    out.clear();
    // A temporary object that is never added to the world; contactTest needs just its shape and
    // pose. It must be the same object the collector holds, which compares addresses.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCollector collector(filter, probe, out);
    m_dynamics->contactTest(&probe, collector);
    // Contacts arrive in whatever order Bullet finds them; sorting by slot makes the result
    // independent of that.
    std::sort(out.begin(), out.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->slot < b->slot; });
}

// ---------------------------------------------------------------- PhysicsSystem

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, uint32_t layerMask,
                            QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    if (!CheckQuery("Raycast", ray.origin, ray.direction, maxDistance)) return false;
    // Makes maxDistance a true length: a direction of (0, 0, 5) with a distance of 10 reaches 10,
    // not 50.
    const Vector3 direction = Normalized(ray.direction);
    if (!m_world->Raycast(ray.origin, direction, std::min(maxDistance, kMaxQueryDistance),
                          {layerMask, WantsTriggers(triggers)}, hits, false)) {
        return false;
    }
    // hit may be null when the caller just needs yes or no. On a miss it is left untouched.
    if (hit) *hit = hits.front();
    return true;
}

int PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& hits, uint32_t layerMask,
                              QueryTriggers triggers) const {
    // Cleared before the checks, so a refused query also returns an empty list that agrees with
    // its count of 0.
    hits.clear();
    if (!CheckQuery("RaycastAll", ray.origin, ray.direction, maxDistance)) return 0;
    m_world->Raycast(ray.origin, Normalized(ray.direction), std::min(maxDistance, kMaxQueryDistance),
                     {layerMask, WantsTriggers(triggers)}, hits, true);
    return static_cast<int>(hits.size());
}

// A collider the sphere already touches at its start is not reported here, whereas SphereCastAll
// lists it at distance 0.
bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                               RaycastHit* hit, uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    if (!CheckQuery("SphereCast", origin, direction, maxDistance) || !CheckRadius("SphereCast", radius)) return false;
    const btSphereShape sphere(radius);
    // A sphere looks the same however it is turned, so the rotation can stay the identity.
    const btTransform start(btQuaternion::getIdentity(), ToBullet(origin));
    if (!m_world->Sweep(sphere, start, Normalized(direction), std::min(maxDistance, kMaxQueryDistance),
                        {layerMask, WantsTriggers(triggers)}, hits, false)) {
        return false;
    }
    if (hit) *hit = hits.front();
    return true;
}

int PhysicsSystem::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                 std::vector<RaycastHit>& hits, uint32_t layerMask, QueryTriggers triggers) const {
    hits.clear();
    if (!CheckQuery("SphereCastAll", origin, direction, maxDistance) || !CheckRadius("SphereCastAll", radius)) {
        return 0;
    }
    const btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), ToBullet(origin));
    m_world->Sweep(sphere, start, Normalized(direction), std::min(maxDistance, kMaxQueryDistance),
                   {layerMask, WantsTriggers(triggers)}, hits, true);
    return static_cast<int>(hits.size());
}

namespace {

// A Y capsule turned onto the segment point0-point1, centred between them.
struct CapsuleProbe {
    // Bullet's capsule height is the distance between the end centres, without the caps: (0, 0, 0)
    // and (0, 2, 0) with radius 0.5 give height 2, total length 3 and centre (0, 1, 0). Points no
    // more than 1e-6 apart have no usable direction, so the capsule stays upright and is
    // practically a sphere.
    CapsuleProbe(const Vector3& point0, const Vector3& point1, float radius)
        : shape(radius, Distance(point0, point1)),
          pose(ToBullet(FromToRotation(Vectors::Up, Distance(point0, point1) > 1e-6f ? point1 - point0 : Vectors::Up)),
               ToBullet((point0 + point1) * 0.5f)) {}
    btCapsuleShape shape;
    btTransform pose;
};

}  // namespace

bool PhysicsSystem::CapsuleCast(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                                float maxDistance, RaycastHit* hit, uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    // CheckQuery looks at one origin, so point1 needs its own test before the probe computes a
    // length and rotation from it.
    if (!CheckQuery("CapsuleCast", point0, direction, maxDistance) || !IsFinite(point1) ||
        !CheckRadius("CapsuleCast", radius)) {
        return false;
    }
    const CapsuleProbe probe(point0, point1, radius);
    if (!m_world->Sweep(probe.shape, probe.pose, Normalized(direction), std::min(maxDistance, kMaxQueryDistance),
                        {layerMask, WantsTriggers(triggers)}, hits, false)) {
        return false;
    }
    if (hit) *hit = hits.front();
    return true;
}

int PhysicsSystem::CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius,
                                  const Vector3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                                  uint32_t layerMask, QueryTriggers triggers) const {
    hits.clear();
    if (!CheckQuery("CapsuleCastAll", point0, direction, maxDistance) || !IsFinite(point1) ||
        !CheckRadius("CapsuleCastAll", radius)) {
        return 0;
    }
    const CapsuleProbe probe(point0, point1, radius);
    m_world->Sweep(probe.shape, probe.pose, Normalized(direction), std::min(maxDistance, kMaxQueryDistance),
                   {layerMask, WantsTriggers(triggers)}, hits, true);
    // The count includes colliders the capsule starts in, which Sweep adds at distance 0.
    return static_cast<int>(hits.size());
}

// Exact touching counts as overlap, because the collector drops only points with a positive
// distance. The colliders come in slot order, not by nearness.
int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                                 uint32_t layerMask, QueryTriggers triggers) const {
    out.clear();
    if (!IsFinite(center)) {
        Log::Error("Physics OverlapSphere with a non-finite centre is ignored");
        return 0;
    }
    if (!CheckRadius("OverlapSphere", radius)) return 0;
    const btSphereShape sphere(std::min(radius, kMaxQueryDistance));
    std::vector<const ColliderRecord*> records;
    m_world->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)),
                     {layerMask, WantsTriggers(triggers)}, records);
    for (const ColliderRecord* record : records) out.push_back(record->collider);
    return static_cast<int>(out.size());
}

int PhysicsSystem::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                              std::vector<Collider*>& out, uint32_t layerMask, QueryTriggers triggers) const {
    out.clear();
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(rotation)) {
        Log::Error("Physics OverlapBox with a non-finite centre, size or rotation is ignored");
        return 0;
    }
    // Each half size must be above zero; one flat side is enough to refuse the whole box.
    if (!(halfExtents.x > 0.f && halfExtents.y > 0.f && halfExtents.z > 0.f)) {
        Log::Error("Physics OverlapBox with the half size ({}, {}, {}) is ignored", halfExtents.x, halfExtents.y,
                   halfExtents.z);
        return 0;
    }
    // The cap works per component: half sizes (200000, 1, 1) become (100000, 1, 1). The unique_ptr
    // owns the new shape until the query is done.
    const std::unique_ptr<btConvexShape> box(NewBoxShape(glm::min(halfExtents, Vector3(kMaxQueryDistance))));
    std::vector<const ColliderRecord*> records;
    // Normalising lets callers pass a rotation that is not of unit length; glm turns an all-zero
    // quaternion into the identity.
    m_world->Overlap(*box, btTransform(ToBullet(glm::normalize(rotation)), ToBullet(center)),
                     {layerMask, WantsTriggers(triggers)}, records);
    for (const ColliderRecord* record : records) out.push_back(record->collider);
    return static_cast<int>(out.size());
}

}  // namespace engine
