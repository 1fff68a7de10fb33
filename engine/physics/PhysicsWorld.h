#pragma once
// Inside the physics module: the Bullet world and the records that tie components to Bullet objects. Bullet types
// are only forward-declared here; the .cpp files of this folder include Bullet itself.
//
// Every collider that takes part in the simulation has a ColliderRecord in a numbered slot. It lives either as a
// child shape of its Rigidbody's body or in a body of its own ("lone": static geometry, geometry that moved, and
// every trigger, so that a trigger never pushes the body it belongs to). Contacts are tracked per collider pair.

#include "engine/math/Math.h"
#include "engine/physics/ColliderShapeCache.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/FlatRegion.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConvexShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btStridingMeshInterface;
class btQuaternion;
class btTransform;
class btVector3;
struct btTriangleInfoMap;

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class World;
struct BodyRecord;

enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };
enum class ColliderKind : uint8_t;

// A collider's Bullet shape, built for one object scale. A triangle mesh also owns the arrays Bullet reads.
struct ColliderShape {
    ColliderShape() = default;
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape* shape = nullptr;
    btStridingMeshInterface* mesh = nullptr;
    btTriangleInfoMap* edges = nullptr;   // smooths contacts across a mesh's inner edges
    std::optional<FlatRegion> flat;       // a mesh that is one flat rectangle; the shape points at it
    std::vector<float> vertices;
    std::vector<int> indices;
    Vector3 offset;   // the collider's centre in its object's space, scaled
    ColliderKind kind{};
    Vector3 size;     // PrimitiveSize it was built for
};

btVector3 ToBullet(const Vector3& v);
btQuaternion ToBullet(const Quaternion& q);
Vector3 FromBullet(const btVector3& v);
Quaternion FromBullet(const btQuaternion& q);
bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);

// A box for queries and colliders, its rounding margin kept below a quarter of its smallest half-extent.
btConvexShape* NewBoxShape(const Vector3& halfExtents);

// Builds the shape of a collider for an object scale; on bad values logs one error naming the object and returns
// null. A mesh collider without any indices is no mesh yet: null without an error.
std::unique_ptr<ColliderShape> BuildColliderShape(const Collider& collider, const Vector3& scale);
// What a box, sphere or capsule collider's shape is built from at an object scale: a box's size; a sphere's radius;
// a capsule's radius, height and axis.
Vector3 PrimitiveSize(const Collider& collider, const Vector3& scale);

struct ColliderRecord {
    Collider* collider = nullptr;
    ObjectId id;
    GameObject* object = nullptr;
    Rigidbody* attached = nullptr;   // the rigid body it moves with
    BodyRecord* body = nullptr;      // the Bullet object it is part of
    BodyRecord* lone = nullptr;      // == body when it has a body of its own
    std::unique_ptr<ColliderShape> shape;
    Vector3 shapeScale{1.f};         // object scale the shape was built for
    Vector3 localPosition;           // pose in its rigid body's space (unscaled), for compound children
    Quaternion localRotation{1.f, 0.f, 0.f, 0.f};
    int slot = -1;
    int childIndex = -1;             // in the body's compound shape; -1 when the shape is the body's own
    bool trigger = false;
    bool moved = false;              // static geometry whose transform moved: simulated as kinematic from then on
    bool detached = false;           // being removed: its exits are being delivered
    // Who hears its contacts, as of the world's component version listenersVersion: the contact hooks that the
    // components of its object and of its rigid body's object override, those two objects, and the components
    // with a contact hook with their places in their objects' lists, first the object's, then the body
    // object's (kListenersUnlisted when there are more than fit: all are looked at).
    static constexpr uint8_t kListenersUnlisted = 0xFF;
    static constexpr size_t kListedListeners = 6;
    std::array<Component*, kListedListeners> listenerComponents{};
    std::array<uint8_t, kListedListeners> listenerIndex{};
    GameObject* listenerObjects[2] = {nullptr, nullptr};
    ObjectId listenerObjectIds[2];
    uint8_t listenerFirst[2] = {0, 0};
    uint8_t listenerCount[2] = {0, 0};
    uint8_t listeners = 0;
    uint64_t listenersVersion = ~uint64_t{0};
};

struct BodyRecord {
    btRigidBody* body = nullptr;                  // owned
    btCompoundShape* compound = nullptr;          // owned, when the colliders need one
    std::unique_ptr<btCollisionShape> placeholder;   // shape of a rigid body without solid colliders
    Rigidbody* rigidbody = nullptr;               // null for a lone collider's body
    GameObject* object = nullptr;                 // whose transform the body follows
    std::vector<ColliderRecord*> colliders;       // compound child order; exactly one for a lone body
    const void* owner = nullptr;                  // bodies with one owner never touch each other
    Matrix4 seenWorld{0.f};                       // the object's world matrix at the last sync
    Vector3 seenScale{1.f};
    Vector3 velocityBeforeStep;
    BodyKind kind = BodyKind::Static;
    int layer = 0;
    int index = -1;                               // position in PhysicsWorld's body list
    bool trigger = false;                         // a lone trigger collider's body
    bool solid = false;                           // has a shape that can touch anything
    bool inWorld = false;
    bool moveRequested = false;                   // a kinematic MovePosition/MoveRotation waits for the step
    bool awakeBeforeStep = false;                 // dynamic and kinematic bodies
    bool syncQueued = false;                      // its object or a collider's object moved since the last sync
    uint64_t changedInStep = ~uint64_t{0};        // the last contact step in which it was added, moved or rebuilt

    BodyRecord() = default;
    ~BodyRecord();
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(BodyRecord&&) = default;
    ColliderRecord* ColliderAt(int childIndex) const;
    // Back to a new record for another body; the Bullet objects go, the collider list's room stays.
    void Reset();
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- components
    ColliderRecord* AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord& record);
    void ColliderShapeChanged(ColliderRecord& record);
    // Builds the shape a collider not yet in the world will take and keeps it for that moment.
    void KeepShapeFor(const Collider& collider);
    BodyRecord* AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(BodyRecord& body);
    void RigidbodySettingsChanged(BodyRecord& body);   // mass, kinematic, gravity, freezing
    void Teleport(BodyRecord& body, const Vector3& position, const Quaternion& rotation);

    // --- stepping
    void Step(float dt);
    void SyncTransforms();

    // --- queries (PhysicsQueries.cpp)
    struct QueryFilter {
        uint32_t layerMask;
        bool triggers;
    };
    bool Raycast(const Vector3& from, const Vector3& direction, float maxDistance, QueryFilter filter,
                 std::vector<RaycastHit>& hits, bool all) const;
    bool Sweep(const btConvexShape& shape, const btTransform& start, const Vector3& direction, float maxDistance,
               QueryFilter filter, std::vector<RaycastHit>& hits, bool all) const;
    void Overlap(const btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                 std::vector<const ColliderRecord*>& out) const;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    size_t BodyCount() const { return m_bodies.size(); }

private:
    ColliderRecord& NewSlot(Collider& collider);
    void FreeSlot(ColliderRecord& record);
    BodyRecord& NewBody();
    void DeleteBody(BodyRecord& body);

    Rigidbody* FindAttachedRigidbody(const GameObject& object) const;
    void Attach(ColliderRecord& record, Rigidbody* rigidbody);
    void Detach(ColliderRecord& record);
    void BuildRigidBody(BodyRecord& body);   // (re)creates the Bullet body from the record and adds it
    void BuildLoneBody(BodyRecord& body);
    void AddToWorld(BodyRecord& body);
    void RemoveFromWorld(BodyRecord& body);
    void WakeTouching(const BodyRecord& body);
    void RefreshFilters();   // layer or collision matrix changed: re-add every body

    void QueueSyncOf(const GameObject& object);
    void QueueSync(BodyRecord& body);
    void SyncBody(BodyRecord& body);
    void SyncCompoundChildren(BodyRecord& body);
    void RebuildShapes(BodyRecord& body);
    bool PrepareDynamics(float dt);   // true when nothing is awake
    bool StoodStill(const BodyRecord& body) const;
    bool WriteBack();                 // true when a body moved
    void CollectContacts(bool quiet);
    bool Resting(const btCollisionObject* object) const;
    void NoteBodyChanged(BodyRecord& body) {
        body.changedInStep = m_contactStep;
        ++m_bodyChanges;
    }
    static int SlotAt(const btCollisionObject* object, int childIndex);

    World& m_scene;
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    // What a sweep starts inside, kept between sweeps so casts made every frame take no memory.
    mutable std::vector<const ColliderRecord*> m_sweepInside;

    std::vector<std::unique_ptr<ColliderRecord>> m_slots;   // null entries are free
    std::vector<int> m_freeSlots;
    std::vector<std::unique_ptr<BodyRecord>> m_bodies;      // creation order, swap-removed
    // Records of colliders and bodies that left, and their shapes, for the next ones: pooled objects come and go
    // without allocating.
    std::vector<std::unique_ptr<ColliderRecord>> m_spareRecords;
    std::vector<std::unique_ptr<BodyRecord>> m_spareBodies;
    ColliderShapeCache m_shapes;
    std::vector<ColliderRecord*> m_rehome;   // RemoveRigidbody's list, kept for its room
    std::vector<Collider*> m_joining;        // AddRigidbody's list, likewise
    std::vector<BodyRecord*> m_syncQueue;
    std::vector<BodyRecord*> m_freshStatics;   // static bodies awake for their first step
    std::array<uint32_t, 32> m_seenMatrix{};
    ContactTracker m_contacts;
    uint64_t m_contactStep = 0;   // the step whose contacts are collected next
    uint64_t m_bodyChanges = 0;   // bodies added, moved or rebuilt, ever
    uint64_t m_bodyChangesCollected = 0;   // as of the last collection
    bool m_stepping = false;
};

}  // namespace engine
