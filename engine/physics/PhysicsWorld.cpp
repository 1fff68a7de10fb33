// Sections: conversions · pair filter · set-up · slots and bodies · colliders and rigid bodies · building Bullet
// bodies · stepping (sync, write-back, contacts).

#include "engine/physics/PhysicsWorld.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FlatRegionAlgorithm.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SolverSettings.h"
#include "engine/scene/World.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

// ---------------------------------------------------------------- conversions

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The engine's Quaternion constructor takes w first, while Bullet's takes it last, so the
// components change places here and in ToBullet. Passing them straight through would yield a
// different rotation without a compile error.
Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

namespace {

bool IsFinite(const Matrix4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

bool NearlyEqual(const Vector3& a, const Vector3& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Compares unit quaternions through the cosine of half the angle between them. The absolute value
// is needed because q and -q are the same rotation. With the 1e-6 tolerance used below, two
// rotations count as equal up to about 0.0028 rad, or 0.16 degrees, apart.
bool NearlyEqual(const Quaternion& a, const Quaternion& b, float tolerance) {
    return std::fabs(glm::dot(a, b)) >= 1.f - tolerance;
}

// Mirroring is dropped: a scale of (-2, 1, 1) gives (2, 1, 1), so flipping an object's sign does
// not count as a change of scale and rebuilds no shape.
Vector3 ScaleOf(const GameObject& object) { return glm::abs(object.GetTransform().LossyScale()); }

// A layer outside 0 to kLayerCount - 1 counts as layer 0. AddToWorld shifts a bit by this value,
// so it has to stay in range.
int LayerOf(const GameObject& object) {
    const int layer = object.Layer();
    return layer >= 0 && layer < kLayerCount ? layer : 0;
}

// The user pointer is set to the owning BodyRecord when the Bullet body is first built, and the
// record outlives that body. Callers have to allow for null.
BodyRecord* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

// Whether two Bullet objects may touch at all. Static geometry never meets static geometry, and two solid
// bodies only meet when one of them is dynamic; a trigger meets anything that is not static like itself.
bool CanTouch(const BodyRecord& a, const BodyRecord& b) {
    // Equal owners mean parts of one rigid body, its trigger bodies included, or colliders on one
    // object that have no rigid body. A body that is not solid has no colliders and carries just
    // the placeholder sphere, which must not bump into anything.
    if (a.owner == b.owner || !a.solid || !b.solid) return false;
    if (!Layers::Collide(a.layer, b.layer)) return false;
    // Example: a kinematic door and a static wall make no pair while both are solid, since neither
    // could be pushed. If the wall is a trigger they do make one, so the door's entry can be
    // reported.
    if (a.trigger || b.trigger) return a.kind != BodyKind::Static || b.kind != BodyKind::Static;
    return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

// Called by Bullet for contacts with bodies that ask for it (triangle meshes). For a convex shape against a mesh
// Bullet always passes the mesh second.
bool AdjustMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                       const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    // Bullet's helper wants the mesh first, hence wrap1 before wrap0, together with the mesh's own
    // part and triangle index. It corrects normals at edges shared by two triangles, so that a
    // body sliding across a flat mesh does not catch on the seams.
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    return true;
}

// Decides pairs in the broadphase, before any contact is computed. With such a callback installed,
// Bullet asks it in place of its group and mask test. The answer is taken when a pair forms, so a
// body whose layer, kind or trigger state changes has to leave the world and be added again for
// the new answer to count.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const BodyRecord* a = BodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const BodyRecord* b = BodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        return a && b && CanTouch(*a, *b);
    }
};

}  // namespace

// ---------------------------------------------------------------- set-up

ColliderRecord* BodyRecord::ColliderAt(int childIndex) const {
    // The child index means something just for a compound, whose children BuildRigidBody adds in
    // the order of this list. Without a compound the one collider is returned whatever the index;
    // a body with no colliders, or an index out of range, gives null.
    if (colliders.empty()) return nullptr;
    if (!compound) return colliders.front();
    return childIndex >= 0 && childIndex < static_cast<int>(colliders.size()) ? colliders[childIndex] : nullptr;
}

// Frees the Bullet body and the compound, but not the collider shapes, which the ColliderRecords
// own. The body must have left the dynamics world before this runs.
BodyRecord::~BodyRecord() {
    delete body;
    delete compound;
}

// Returns the record to its initial state for the pool. Two things survive: the storage of the
// collider list, so that refilling it need not allocate, and the placeholder sphere. Both are
// moved out first because the assignment of a fresh BodyRecord would drop them.
void BodyRecord::Reset() {
    delete body;
    delete compound;
    body = nullptr;
    compound = nullptr;
    std::vector<ColliderRecord*> list = std::move(colliders);
    std::unique_ptr<btCollisionShape> sphere = std::move(placeholder);   // the same small sphere for every body
    *this = BodyRecord{};
    list.clear();
    colliders = std::move(list);
    placeholder = std::move(sphere);
}

// The dynamics world holds plain pointers to the configuration, dispatcher, broadphase and solver,
// so these are created before it and have to outlive it.
PhysicsWorld::PhysicsWorld(World& scene) : m_scene(scene), m_contacts(m_slots, scene) {
    m_configuration = NewCollisionConfiguration();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    UseFlatRegionContacts(*m_dispatcher);
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                           m_configuration.get());
    m_dynamics->setGravity(btVector3(0.f, -9.81f, 0.f));
    UseEngineSolverSettings(m_dynamics->getSolverInfo());
    // Sleeping bodies and static geometry keep their boxes; whatever moves them refreshes the box itself.
    m_dynamics->setForceUpdateAllAabbs(false);
    gContactAddedCallback = AdjustMeshContact;   // process-wide in Bullet; every world installs the same one
    m_filter = std::make_unique<PairFilter>();
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Step compares this snapshot with the current masks to notice that the layer matrix was
    // edited.
    for (int i = 0; i < kLayerCount; ++i) m_seenMatrix[i] = Layers::CollisionMask(i);
    // Lists that rise to the most colliders there have been: room for a level's worth from the start keeps a
    // pooled object's come and go off the heap when the count sets a new high.
    constexpr size_t kRecordRoom = 2048;
    m_freeSlots.reserve(kRecordRoom);
    m_syncQueue.reserve(kRecordRoom);
    m_rehome.reserve(64);
    m_joining.reserve(64);
}

// The order matters. Bodies leave the dynamics world while it still exists, then the body records
// free their Bullet bodies, and after that the slots go, whose records own the shapes those bodies
// pointed at. The dynamics world is released before the filter that its pair cache refers to.
PhysicsWorld::~PhysicsWorld() {
    for (auto& body : m_bodies) {
        if (body->inWorld) m_dynamics->removeRigidBody(body->body);
    }
    m_bodies.clear();
    m_slots.clear();
    m_dynamics.reset();
    m_filter.reset();
}

Vector3 PhysicsWorld::Gravity() const { return FromBullet(m_dynamics->getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_dynamics->setGravity(ToBullet(gravity));
    // Bullet only hands the new gravity to awake bodies.
    for (auto& body : m_bodies) {
        // Lone bodies are static or kinematic, so a dynamic body has a Rigidbody and the pointer
        // can be followed. The kind has to be tested first for that reason.
        if (body->kind != BodyKind::Dynamic || !body->rigidbody->UseGravity()) continue;
        body->body->setGravity(ToBullet(gravity));
        // A sleeper would otherwise hang where it is, for instance on a ceiling after gravity has
        // been turned round.
        body->body->activate(true);
    }
}

// ---------------------------------------------------------------- slots and bodies

ColliderRecord& PhysicsWorld::NewSlot(Collider& collider) {
    // A slot is an index into m_slots that Bullet bodies carry as their user index and the contact
    // lists use as a name for the collider. It stays the same for as long as the collider is
    // simulated. The records are held by pointer, so their addresses survive growth of the list.
    int slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<int>(m_slots.size());
        m_slots.emplace_back();
    }
    // A pooled record still holds the values of its last collider, so it is wiped here, before any
    // field is filled in.
    if (m_spareRecords.empty()) {
        m_slots[slot] = std::make_unique<ColliderRecord>();
    } else {
        m_slots[slot] = std::move(m_spareRecords.back());
        m_spareRecords.pop_back();
        *m_slots[slot] = ColliderRecord{};
    }
    ColliderRecord& record = *m_slots[slot];
    record.collider = &collider;
    record.id = collider.Id();
    record.object = &collider.GetGameObject();
    record.slot = slot;
    record.trigger = collider.IsTrigger();
    // Balanced by the RemoveMoveWatcher in FreeSlot. AddRigidbody and RemoveRigidbody keep a
    // separate pair of calls for the body itself.
    record.object->GetTransform().AddMoveWatcher();
    return record;
}

void PhysicsWorld::FreeSlot(ColliderRecord& record) {
    record.object->GetTransform().RemoveMoveWatcher();
    // By now no Bullet body may refer to this shape; RemoveCollider sees to that by detaching the
    // record first.
    m_shapes.Keep(std::move(record.shape));
    const int slot = record.slot;
    // Its fields stay as they were until the record serves another collider.
    m_spareRecords.push_back(std::move(m_slots[slot]));
    m_freeSlots.push_back(slot);
}

BodyRecord& PhysicsWorld::NewBody() {
    if (m_spareBodies.empty()) {
        m_bodies.push_back(std::make_unique<BodyRecord>());
    } else {
        m_bodies.push_back(std::move(m_spareBodies.back()));
        m_spareBodies.pop_back();
    }
    BodyRecord& body = *m_bodies.back();
    // The index always equals the body's position in m_bodies. DeleteBody relies on it to find the
    // entry without a search.
    body.index = static_cast<int>(m_bodies.size()) - 1;
    return body;
}

void PhysicsWorld::DeleteBody(BodyRecord& body) {
    if (body.inWorld) RemoveFromWorld(body);
    // Step walks this list after the simulation and touches each Bullet body in it, so a body that
    // goes back to the pool must not stay listed.
    std::erase(m_freshStatics, &body);
    const int index = body.index;
    // Fills the gap with the last body instead of shifting the rest. With five bodies, deleting
    // index 1 moves the body at index 4 to 1 and gives it index 1. The records themselves do not
    // move, so references to them hold.
    if (index + 1 != static_cast<int>(m_bodies.size())) {
        std::swap(m_bodies[index], m_bodies.back());
        m_bodies[index]->index = index;
    }
    m_bodies.back()->Reset();
    m_spareBodies.push_back(std::move(m_bodies.back()));
    m_bodies.pop_back();
}

void PhysicsWorld::AddToWorld(BodyRecord& body) {
    body.layer = LayerOf(*body.object);
    // The layer is read afresh on each add and kept in body.layer, which SyncBody later compares
    // with the object's layer. The mask of -1 admits everything, as PairFilter makes the actual
    // choice.
    m_dynamics->addRigidBody(body.body, static_cast<int>(1u << body.layer), -1);
    body.inWorld = true;
    NoteBodyChanged(body);
    // Bullet adds kinematic bodies asleep, like static ones; they wake for their first step (see PrepareDynamics).
    if (body.kind != BodyKind::Static) body.body->activate(true);
}

void PhysicsWorld::RemoveFromWorld(BodyRecord& body) {
    if (!body.inWorld) return;
    // This reads body.colliders, so callers that are about to empty the list have to remove the
    // body first, as RemoveRigidbody does.
    WakeTouching(body);
    m_dynamics->removeRigidBody(body.body);
    body.inWorld = false;
}

void PhysicsWorld::WakeTouching(const BodyRecord& body) {
    // Bodies resting on something that goes away (or is rebuilt) must notice: Bullet would let them sleep on.
    for (const ColliderRecord* collider : body.colliders) {
        m_contacts.ForEachPartner(collider->slot, [&](int slot) {
            const ColliderRecord* other = m_slots[slot].get();
            // A partner's slot may be empty by now, or its record may be between bodies, hence the
            // null tests. Colliders of this same body are passed over, and static or kinematic
            // partners have no fall to resume.
            if (other && other->body && other->body != &body && other->body->kind == BodyKind::Dynamic) {
                other->body->body->activate(true);
            }
        });
    }
}

// Leaving and rejoining makes Bullet drop a body's pairs and find them again, which puts each one
// to PairFilter under the new layer matrix. Pairs already in the cache would otherwise keep their
// old answer.
void PhysicsWorld::RefreshFilters() {
    for (auto& body : m_bodies) {
        if (!body->inWorld) continue;
        RemoveFromWorld(*body);
        AddToWorld(*body);
    }
}

// ---------------------------------------------------------------- colliders and rigid bodies

Rigidbody* PhysicsWorld::FindAttachedRigidbody(const GameObject& object) const {
    // The search starts at the object itself and goes up, so the nearest Rigidbody wins. One
    // without a record is not simulated and is passed over; RemoveRigidbody clears m_record early
    // so that this search no longer finds the body that is leaving.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        Rigidbody* rigidbody = t->GetGameObject().GetComponent<Rigidbody>();
        if (rigidbody && rigidbody->m_record) return rigidbody;
    }
    return nullptr;
}

ColliderRecord* PhysicsWorld::AddCollider(Collider& collider) {
    assert(!m_stepping && "colliders cannot join while Bullet steps");
    GameObject& object = collider.GetGameObject();
    const Vector3 scale = ScaleOf(object);
    std::unique_ptr<ColliderShape> shape = m_shapes.Build(collider, scale);
    // The shape is built before a slot is taken, so a refused collider leaves nothing to undo. The
    // caller gets null.
    if (!shape) return nullptr;
    ColliderRecord& record = NewSlot(collider);
    record.shape = std::move(shape);
    record.shapeScale = scale;
    Rigidbody* rigidbody = FindAttachedRigidbody(object);
    if (rigidbody && collider.Kind() == ColliderKind::Mesh) {
        Log::Error("MeshCollider on '{}' is static geometry: it does not move with the Rigidbody on '{}'",
                   object.Name(), rigidbody->GetGameObject().Name());
        rigidbody = nullptr;
    }
    Attach(record, rigidbody);
    return &record;
}

void PhysicsWorld::RemoveCollider(ColliderRecord& record) {
    record.detached = true;
    // Cleared before the exits go out, so that a callback which adds a Rigidbody, or a sync of
    // this object, no longer picks the collider up.
    record.collider->m_record = nullptr;
    Detach(record);
    // The record keeps its slot until its exits are out, so callbacks that add colliders get other slots.
    m_contacts.Forget(record);
    FreeSlot(record);
}

void PhysicsWorld::ColliderShapeChanged(ColliderRecord& record) {
    const Vector3 scale = ScaleOf(*record.object);
    std::unique_ptr<ColliderShape> shape = m_shapes.Build(*record.collider, scale);
    if (!shape) return;   // refused: the collider keeps its last valid shape
    // The old shape is held until the rebuild is done, because the Bullet body or its compound
    // points at it up to that moment.
    std::unique_ptr<ColliderShape> old = std::move(record.shape);
    record.shape = std::move(shape);
    record.shapeScale = scale;
    if (record.lone) {
        BuildLoneBody(*record.lone);
    } else if (record.body) {
        BuildRigidBody(*record.body);
    }
    m_shapes.Keep(std::move(old));   // no body holds it now
}

void PhysicsWorld::KeepShapeFor(const Collider& collider) {
    // Prepares a shape at the object's current scale without creating a record or a body for it.
    m_shapes.Keep(BuildColliderShape(collider, ScaleOf(collider.GetGameObject())));
}

void PhysicsWorld::Attach(ColliderRecord& record, Rigidbody* rigidbody) {
    record.attached = rigidbody;
    record.listenersVersion = ~uint64_t{0};   // another object may hear its contacts now
    // A solid collider under a Rigidbody shares that Rigidbody's body. Everything else, which
    // means triggers and colliders with no Rigidbody above them, gets a lone body of its own
    // below. The record must not belong to a body when this is called.
    if (rigidbody && !record.trigger) {
        BodyRecord& body = *rigidbody->m_record;
        record.body = &body;
        record.lone = nullptr;
        body.colliders.push_back(&record);
        BuildRigidBody(body);
        return;
    }
    BodyRecord& body = NewBody();
    body.object = record.object;
    body.colliders.assign(1, &record);
    body.trigger = record.trigger;
    // A trigger under a Rigidbody names that Rigidbody as its owner, so CanTouch keeps it from
    // meeting the solid colliders of the same rigid body.
    body.owner = rigidbody ? static_cast<const void*>(rigidbody) : static_cast<const void*>(record.object);
    // A trigger under a Rigidbody follows a moving object, so it is kinematic from the start. The
    // moved flag lives in the collider's record, so geometry once found to move stays kinematic
    // when it is attached anew.
    body.kind = rigidbody || record.moved ? BodyKind::Kinematic : BodyKind::Static;
    record.body = record.lone = &body;
    record.childIndex = -1;
    BuildLoneBody(body);
}

void PhysicsWorld::Detach(ColliderRecord& record) {
    if (record.lone) {
        DeleteBody(*record.lone);
    } else if (BodyRecord* body = record.body) {
        // The record leaves the list before the rebuild, so the new shape is made without it and
        // Bullet lets go of its shape. Removing the last collider leaves the body with the
        // placeholder sphere.
        std::erase(body->colliders, &record);
        record.body = nullptr;
        BuildRigidBody(*body);
    }
    record.body = record.lone = nullptr;
    record.childIndex = -1;
}

BodyRecord* PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    assert(!m_stepping && "rigid bodies cannot join while Bullet steps");
    GameObject& object = rigidbody.GetGameObject();
    BodyRecord& body = NewBody();
    body.rigidbody = &rigidbody;
    body.object = &object;
    body.owner = &rigidbody;
    // Has to be set before the colliders are gathered: FindAttachedRigidbody ignores a Rigidbody
    // without a record, and none would join.
    rigidbody.m_record = &body;
    object.GetTransform().AddMoveWatcher();
    // The first build has no colliders and uses the placeholder, which gives the velocities a
    // Bullet body to go to. Each collider that joins below causes a rebuild, and BuildRigidBody
    // carries a dynamic body's velocities across it.
    BuildRigidBody(body);
    body.body->setLinearVelocity(ToBullet(rigidbody.m_velocity));
    body.body->setAngularVelocity(ToBullet(rigidbody.m_angularVelocity));

    // Colliders already simulated on this object and below it (down to another rigid body) join the body.
    std::vector<Collider*> colliders = std::move(m_joining);   // moved out: safe should this ever nest
    colliders.clear();
    object.GetComponentsInChildren(colliders);
    for (Collider* collider : colliders) {
        ColliderRecord* record = collider->m_record;
        if (!record || collider->Kind() == ColliderKind::Mesh || record->attached == &rigidbody) continue;
        // A nearer Rigidbody keeps its colliders. If a wheel below a car has its own, adding one
        // to the car leaves the wheel's colliders where they are.
        if (FindAttachedRigidbody(*record->object) != &rigidbody) continue;
        Detach(*record);
        Attach(*record, &rigidbody);
    }
    m_joining = std::move(colliders);
    return &body;
}

void PhysicsWorld::RemoveRigidbody(BodyRecord& body) {
    m_contacts.NoteChange();   // a dispatch in progress must look again at who hears what
    Rigidbody& rigidbody = *body.rigidbody;
    rigidbody.m_record = nullptr;
    rigidbody.m_velocity = {};
    rigidbody.m_angularVelocity = {};
    std::vector<ColliderRecord*> rehome = std::move(m_rehome);
    // Two groups need a new home: the solid colliders listed in the body, and the triggers below
    // it, which have lone bodies and are found by walking the slots. The list is a copy because
    // body.colliders is emptied before the body is deleted.
    rehome.assign(body.colliders.begin(), body.colliders.end());
    for (auto& slot : m_slots) {
        if (!slot || slot->attached != &rigidbody || !slot->lone) continue;
        if (slot->detached) {
            slot->attached = nullptr;   // leaving anyway; its exits go to its own object only
        } else {
            rehome.push_back(slot.get());
        }
    }
    RemoveFromWorld(body);
    for (ColliderRecord* record : body.colliders) {
        record->body = nullptr;
        record->childIndex = -1;
    }
    body.colliders.clear();
    body.object->GetTransform().RemoveMoveWatcher();
    DeleteBody(body);
    for (ColliderRecord* record : rehome) {
        // Triggers still have their lone body, which is replaced because its owner and kind may
        // differ now. The solid ones lost theirs above. Each collider then joins the next
        // Rigidbody up the hierarchy, or stands alone if there is none.
        if (record->lone) Detach(*record);
        Attach(*record, FindAttachedRigidbody(*record->object));
    }
    m_rehome = std::move(rehome);
}

// A full rebuild reads mass, constraints, gravity and the kinematic setting from the component
// again, and wakes the body so that it reacts to them.
void PhysicsWorld::RigidbodySettingsChanged(BodyRecord& body) { BuildRigidBody(body); }

void PhysicsWorld::Teleport(BodyRecord& body, const Vector3& position, const Quaternion& rotation) {
    Transform& transform = body.object->GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    // Recorded as seen, so the next sync does not take this pose for an outside move and apply it
    // a second time.
    body.seenWorld = transform.WorldMatrix();
    const btTransform pose(ToBullet(glm::normalize(rotation)), ToBullet(position));
    body.body->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the difference between these two poses.
    // Setting both makes the jump count as no movement, so it does not fling what the body
    // touches.
    body.body->setInterpolationWorldTransform(pose);
    body.moveRequested = false;
    NoteBodyChanged(body);
    if (body.kind != BodyKind::Static) body.body->activate(true);
    // Bullet refreshes the boxes of active bodies as it steps, which covers the dynamic body just
    // woken. For the other kinds the box is brought up to date here.
    if (body.kind != BodyKind::Dynamic && body.inWorld) m_dynamics->updateSingleAabb(body.body);
}

// ---------------------------------------------------------------- building Bullet bodies

void PhysicsWorld::BuildRigidBody(BodyRecord& body) {
    const Rigidbody& rigidbody = *body.rigidbody;
    const Transform& transform = body.object->GetTransform();
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    // Velocities are read first because the kinematic branch below clears them and a dynamic body
    // gets them back at the end.
    if (body.body && body.inWorld) {
        linear = body.body->getLinearVelocity();
        angular = body.body->getAngularVelocity();
        RemoveFromWorld(body);
    }

    // The shape: a single collider on the body's own object is used as it is; anything else needs a compound.
    btCompoundShape* oldCompound = body.compound;
    body.compound = nullptr;
    btCollisionShape* shape = nullptr;
    const Vector3 bodyPosition = transform.Position();
    const Quaternion bodyRotation = transform.Rotation();
    const Quaternion inverseRotation = glm::inverse(bodyRotation);
    // Bullet takes a body's origin as its centre of mass and a plain shape sits exactly there. A
    // single collider with an offset of (0, 1, 0), or one on a child object, therefore needs a
    // compound to hold its local pose.
    if (body.colliders.size() == 1 && body.colliders[0]->object == body.object &&
        body.colliders[0]->shape->offset == Vectors::Zero) {
        shape = body.colliders[0]->shape->shape;
        body.colliders[0]->childIndex = -1;
    } else if (!body.colliders.empty()) {
        body.compound = new btCompoundShape(true, static_cast<int>(body.colliders.size()));
        for (size_t i = 0; i < body.colliders.size(); ++i) {
            ColliderRecord& child = *body.colliders[i];
            if (child.object == body.object) {
                child.localPosition = {};
                child.localRotation = Quaternion(1.f, 0.f, 0.f, 0.f);
            } else {
                const Transform& t = child.object->GetTransform();
                // Example: the body is at (10, 0, 0), turned 90 degrees about y, and the child is
                // at (10, 0, 2). The difference (0, 0, 2), turned back by 90 degrees, gives a
                // local position of (-2, 0, 0). Scale is not part of this pose, as it is already
                // built into the shape.
                child.localPosition = inverseRotation * (t.Position() - bodyPosition);
                child.localRotation = glm::normalize(inverseRotation * t.Rotation());
            }
            const btTransform local(ToBullet(child.localRotation),
                                    ToBullet(child.localPosition + child.localRotation * child.shape->offset));
            // Must match the position in body.colliders, since ColliderAt uses it to turn a
            // contact's child index into a collider and SyncCompoundChildren uses it to update the
            // child.
            child.childIndex = static_cast<int>(i);
            body.compound->addChildShape(local, child.shape->shape);
        }
        shape = body.compound;
    } else {
        // A Rigidbody without colliders still has to fall and move, and Bullet needs some shape to
        // give it inertia. The solid flag below keeps the sphere out of all pairs.
        if (!body.placeholder) body.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = body.placeholder.get();
    }
    body.solid = !body.colliders.empty();

    if (!body.body) {
        // Zero mass is provisional, the real one is set further down. There is no motion state:
        // SyncBody writes poses into the body and WriteBack reads them out.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
        body.body = new btRigidBody(info);
        body.body->setUserPointer(&body);
        btTransform pose = btTransform::getIdentity();
        if (IsFinite(bodyPosition) && IsFinite(bodyRotation)) {
            pose = btTransform(ToBullet(bodyRotation), ToBullet(bodyPosition));
        } else {
            Log::Error("Rigidbody on '{}' starts at a non-finite position; its body starts at the origin",
                       body.object->Name());
        }
        body.body->setWorldTransform(pose);
        body.body->setInterpolationWorldTransform(pose);
        body.seenWorld = transform.WorldMatrix();
        body.seenScale = ScaleOf(*body.object);
    } else {
        body.body->setCollisionShape(shape);
    }
    // Deleted just now, after the body has been given its new shape, because until then it still
    // pointed at the old compound.
    delete oldCompound;

    btRigidBody& b = *body.body;
    // Lets CollectContacts read the slot straight from the Bullet object. A compound or an empty
    // body gets -1, which sends the lookup through SlotAt instead.
    b.setUserIndex(!body.compound && body.colliders.size() == 1 ? body.colliders[0]->slot : -1);
    b.setUserIndex2(0);
    // Both bits are cleared first so that a Rigidbody can switch between kinematic and dynamic
    // without a leftover from its former kind.
    const int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                btCollisionObject::CF_STATIC_OBJECT);
    if (rigidbody.IsKinematic()) {
        body.kind = BodyKind::Kinematic;
        b.setMassProps(0.f, btVector3(0, 0, 0));
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        linear = angular = btVector3(0, 0, 0);
    } else {
        body.kind = BodyKind::Dynamic;
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(rigidbody.Mass(), inertia);
        b.setCollisionFlags(flags);
        b.setMassProps(rigidbody.Mass(), inertia);
    }
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0.f);
    // setMassProps changes just the inertia along the body's own axes; this derives the
    // world-space one for the current rotation.
    b.updateInertiaTensor();
    b.setDamping(0.f, 0.f);   // drag is applied per step by PrepareDynamics, with the units designers expect
    b.setAngularFactor(btVector3(rigidbody.IsRotationFrozen(0) ? 0.f : 1.f, rigidbody.IsRotationFrozen(1) ? 0.f : 1.f,
                                 rigidbody.IsRotationFrozen(2) ? 0.f : 1.f));
    // Decided before AddToWorld, because Bullet hands the world's gravity to a dynamic body as it
    // is added unless this flag is set. Gravity from an earlier build is cleared by hand, as the
    // flag alone would leave it in place.
    if (rigidbody.UseGravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    AddToWorld(body);
    if (body.kind == BodyKind::Dynamic) {
        b.setLinearVelocity(linear);
        b.setAngularVelocity(angular);
    }
}

void PhysicsWorld::BuildLoneBody(BodyRecord& body) {
    // A lone body has exactly one collider, so its shape is used directly and the offset goes into
    // the body's pose instead of a compound.
    ColliderRecord& record = *body.colliders.front();
    if (body.inWorld) RemoveFromWorld(body);
    btCollisionShape* shape = record.shape->shape;
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
        body.body = new btRigidBody(info);
        body.body->setUserPointer(&body);
    } else {
        body.body->setCollisionShape(shape);
    }
    body.solid = true;
    btRigidBody& b = *body.body;
    b.setUserIndex(record.slot);
    b.setUserIndex2(body.trigger ? 1 : 0);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Without this flag Bullet would not call AdjustMeshContact for contacts with this body.
    if (record.shape->edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.kind == BodyKind::Kinematic) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        b.setCollisionFlags(flags);
    }
    const Transform& transform = body.object->GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    // Stored before the pose is checked, so a non-finite transform is logged here and not again by
    // the next sync.
    body.seenWorld = transform.WorldMatrix();
    body.seenScale = ScaleOf(*body.object);
    if (IsFinite(position) && IsFinite(rotation)) {
        const btTransform pose(ToBullet(rotation), ToBullet(position + rotation * record.shape->offset));
        b.setWorldTransform(pose);
        b.setInterpolationWorldTransform(pose);
    } else {
        Log::Error("{} on '{}' has a non-finite position; it stays at its last valid pose",
                   record.collider->Kind() == ColliderKind::Mesh ? "MeshCollider" : "Collider", body.object->Name());
    }
    AddToWorld(body);
    if (body.kind == BodyKind::Static) {
        // Bullet puts static bodies to sleep as they are added, and never looks at a pair of sleepers: awake for
        // one step, the body meets what already sleeps inside it; those contacts then hold while both sleep.
        b.forceActivationState(ACTIVE_TAG);
        m_freshStatics.push_back(&body);
    }
}

void PhysicsWorld::RebuildShapes(BodyRecord& body) {
    std::vector<std::unique_ptr<ColliderShape>> retired;   // may sit in the Bullet body until it is rebuilt
    for (ColliderRecord* record : body.colliders) {
        const Vector3 scale = ScaleOf(*record->object);
        // Each collider is compared with the scale it was last built for, so in a compound just
        // the ones that changed are built again.
        if (NearlyEqual(scale, record->shapeScale, 1e-6f)) continue;
        // A refused scale is remembered too, so its error is logged once and not every step.
        record->shapeScale = scale;
        std::unique_ptr<ColliderShape> shape = BuildColliderShape(*record->collider, scale);
        if (!shape) continue;
        retired.push_back(std::move(record->shape));
        record->shape = std::move(shape);
    }
    // Nothing was replaced, either because no scale changed or because each new shape was refused.
    // The Bullet body then stays as it is, with its contacts.
    if (retired.empty()) return;
    if (body.rigidbody) {
        BuildRigidBody(body);
    } else {
        BuildLoneBody(body);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SyncBody(BodyRecord& body) {
    GameObject& object = *body.object;
    // PairFilter is asked when pairs form, so a new layer takes effect by removing the body and
    // adding it again.
    if (body.layer != LayerOf(object)) {
        RemoveFromWorld(body);
        AddToWorld(body);
    }
    const Transform& transform = object.GetTransform();
    const Matrix4& world = transform.WorldMatrix();
    // Bitwise, so a matrix with a NaN in it counts as seen and its error is logged once.
    if (std::memcmp(&world, &body.seenWorld, sizeof world) != 0) {
        body.seenWorld = world;
        if (!IsFinite(world)) {
            Log::Error("'{}' has a non-finite transform; its physics body keeps its last valid pose", object.Name());
            return;
        }
        const Vector3 scale = ScaleOf(object);
        if (!NearlyEqual(scale, body.seenScale, 1e-6f)) {
            body.seenScale = scale;
            RebuildShapes(body);
        }
        const Vector3 position = transform.Position();
        const Quaternion rotation = transform.Rotation();
        // Read after RebuildShapes, which may have replaced the shape. A rigid body's offsets are
        // already inside its compound, so its own pose takes none.
        const Vector3 offset = body.rigidbody ? Vectors::Zero : body.colliders.front()->shape->offset;
        const btTransform pose(ToBullet(rotation), ToBullet(position + rotation * offset));
        body.body->setWorldTransform(pose);
        body.body->setInterpolationWorldTransform(pose);
        // Moving the transform overrides a pending request to move the body, which would otherwise
        // be written back over it after the step.
        body.moveRequested = false;
        NoteBodyChanged(body);
        if (body.kind == BodyKind::Dynamic) {
            body.body->activate(true);
        } else if (!body.rigidbody && body.kind == BodyKind::Static) {
            // Geometry that moves once is likely to move again: from now on it is kinematic, so it wakes what it
            // touches and meets other static geometry's triggers.
            body.colliders.front()->moved = true;
            body.kind = BodyKind::Kinematic;
            // The kind is changed before the rebuild, as the rebuild sets the collision flags from
            // it and adds the body again, so its pairs are judged as those of a kinematic body.
            BuildLoneBody(body);
        } else if (body.inWorld) {
            if (body.kind == BodyKind::Kinematic) body.body->activate(true);
            m_dynamics->updateSingleAabb(body.body);
        }
    }
    if (body.compound) SyncCompoundChildren(body);
}

void PhysicsWorld::SyncCompoundChildren(BodyRecord& body) {
    const Transform& transform = body.object->GetTransform();
    const Vector3 bodyPosition = transform.Position();
    const Quaternion inverseRotation = glm::inverse(transform.Rotation());
    bool moved = false;
    for (ColliderRecord* child : body.colliders) {
        if (child->object == body.object) continue;
        const Transform& t = child->object->GetTransform();
        if (!IsFinite(t.WorldMatrix())) continue;
        if (!NearlyEqual(ScaleOf(*child->object), child->shapeScale, 1e-6f)) {
            RebuildShapes(body);   // rebuilds the compound, child poses included
            return;
        }
        const Vector3 localPosition = inverseRotation * (t.Position() - bodyPosition);
        const Quaternion localRotation = glm::normalize(inverseRotation * t.Rotation());
        // The local pose is derived from world transforms and picks up rounding as the body
        // travels. An exact comparison would see movement in nearly every step and keep the body
        // from falling asleep.
        if (NearlyEqual(localPosition, child->localPosition, 1e-5f) &&
            NearlyEqual(localRotation, child->localRotation, 1e-6f)) {
            continue;
        }
        // Stored just when it is applied, so slow movement adds up against the last applied pose.
        // A child that creeps 4e-6 per step is skipped at 4e-6 and 8e-6 and updated at 1.2e-5.
        child->localPosition = localPosition;
        child->localRotation = localRotation;
        const btTransform local(ToBullet(localRotation),
                                ToBullet(localPosition + localRotation * child->shape->offset));
        // The false puts off the compound's own bounds, which are recalculated once after the loop
        // however many children moved.
        body.compound->updateChildTransform(child->childIndex, local, false);
        moved = true;
    }
    if (moved) {
        NoteBodyChanged(body);
        body.compound->recalculateLocalAabb();
        if (body.kind != BodyKind::Static) body.body->activate(true);
        if (body.inWorld) m_dynamics->updateSingleAabb(body.body);
    }
}

// Only bodies whose objects (or whose colliders' objects) moved or changed layer since the last sync are looked at;
// the world lists those objects as their transforms change.
void PhysicsWorld::SyncTransforms() {
    m_scene.TakeMoved([&](const GameObject& object) { QueueSyncOf(object); });
    for (BodyRecord* body : m_syncQueue) {
        body->syncQueued = false;
        SyncBody(*body);
    }
    m_syncQueue.clear();
}

// Several components may lead to the same body. An object with a Rigidbody and two solid boxes
// reaches its body three times, and QueueSync lists it once.
void PhysicsWorld::QueueSyncOf(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (const auto* collider = ComponentCast<Collider>(component.get())) {
            if (collider->m_record && collider->m_record->body) QueueSync(*collider->m_record->body);
        } else if (const auto* rigidbody = ComponentCast<Rigidbody>(component.get())) {
            if (rigidbody->m_record) QueueSync(*rigidbody->m_record);
        }
    }
}

void PhysicsWorld::QueueSync(BodyRecord& body) {
    if (body.syncQueued) return;
    body.syncQueued = true;
    m_syncQueue.push_back(&body);
}

// Returns true when no body is awake going into the step. Runs after the sync, which may wake
// bodies, and records for each one the state that WriteBack and Resting compare with afterwards.
bool PhysicsWorld::PrepareDynamics(float dt) {
    bool still = true;
    for (auto& record : m_bodies) {
        BodyRecord& body = *record;
        if (body.kind == BodyKind::Static) {
            body.velocityBeforeStep = {};
            continue;
        }
        btRigidBody& b = *body.body;
        if (body.kind == BodyKind::Kinematic) {
            if (body.moveRequested) {
                // A requested move counts as a change, so the body is not put to sleep and the
                // step is not taken for a quiet one.
                NoteBodyChanged(body);
            } else if (b.isActive() && StoodStill(body)) {
                b.setActivationState(ISLAND_SLEEPING);
                b.setLinearVelocity(btVector3(0, 0, 0));   // what is left is rounding of a pose against itself
                b.setAngularVelocity(btVector3(0, 0, 0));
            }
            body.awakeBeforeStep = b.isActive();
            still = still && !body.awakeBeforeStep;
            body.velocityBeforeStep = FromBullet(b.getLinearVelocity());
            continue;
        }
        body.awakeBeforeStep = b.isActive();
        if (!body.awakeBeforeStep) {
            body.velocityBeforeStep = {};
            continue;
        }
        still = false;
        const Rigidbody& rigidbody = *body.rigidbody;
        if (rigidbody.Drag() > 0.f) {
            // Drag 2 with a step of 0.02 s leaves a factor of 0.96. Drag 60 would give -0.2, and
            // the clamp to zero then stops the body instead of sending it backwards.
            b.setLinearVelocity(b.getLinearVelocity() * std::max(0.f, 1.f - rigidbody.Drag() * dt));
        }
        if (rigidbody.AngularDrag() > 0.f) {
            b.setAngularVelocity(b.getAngularVelocity() * std::max(0.f, 1.f - rigidbody.AngularDrag() * dt));
        }
        // Taken after drag but before Bullet applies gravity and contact impulses, so it is the
        // speed the body brings into this step.
        body.velocityBeforeStep = FromBullet(b.getLinearVelocity());
    }
    return still;
}

// A kinematic body that was not moved, added or rebuilt in this step or the last: the last step, awake, has worked
// its velocity out from standing still. Asleep, it is like static geometry and no longer wakes what rests on it.
bool PhysicsWorld::StoodStill(const BodyRecord& body) const {
    // For a body with changedInStep 10 the test fails in step 11, as 11 < 11 is false, and holds
    // from step 12 on. The largest value is tested apart because adding one would wrap it to 0.
    return body.changedInStep == ~uint64_t{0} || body.changedInStep + 1 < m_contactStep;
}

bool PhysicsWorld::WriteBack() {
    bool anyMoved = false;
    for (auto& record : m_bodies) {
        BodyRecord& body = *record;
        // Lone bodies take their pose from their transform and have nothing to write back. A
        // trigger below a rigid body thus catches up with this step's movement at the next sync.
        if (!body.rigidbody) continue;
        // Both ends of the step count for a dynamic body: one that fell asleep during it still has
        // a last pose to write, and one that was woken during it has already moved.
        const bool moved = body.kind == BodyKind::Dynamic ? body.awakeBeforeStep || body.body->isActive()
                                                          : body.moveRequested;
        if (!moved) continue;
        anyMoved = true;
        body.moveRequested = false;
        btRigidBody& b = *body.body;
        Transform& transform = body.object->GetTransform();
        const btTransform& pose = b.getWorldTransform();
        const Vector3 position = FromBullet(pose.getOrigin());
        const Quaternion rotation = FromBullet(pose.getRotation());   // once: it is worked out from the matrix
        if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(FromBullet(b.getLinearVelocity())) ||
            !IsFinite(FromBullet(b.getAngularVelocity()))) {
            Log::Error("Rigidbody on '{}' reached a non-finite state; it is put back where it was, at rest",
                       body.object->Name());
            // The transform has not been written yet in this step, so it still holds the pose from
            // before it. The origin and a default rotation stand in if even that is not finite.
            const Vector3 lastPosition = IsFinite(transform.Position()) ? transform.Position() : Vector3{};
            const Quaternion lastRotation = IsFinite(transform.Rotation()) ? transform.Rotation() : Quaternion{};
            Teleport(body, lastPosition, lastRotation);
            // Teleport leaves velocities alone, so the bad values have to be cleared as well, or
            // the next step would spoil the pose again.
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.clearForces();
            continue;
        }
        // Without a parent, local and world pose are the same, so the conversion into the parent's
        // space is skipped.
        if (transform.Parent()) {
            transform.SetPositionAndRotation(position, rotation);
        } else {
            transform.SetLocalPositionAndRotation(position, rotation);
        }
        // Marks the engine's own write as seen; otherwise the next sync would take it for an
        // outside move and wake the body every step.
        body.seenWorld = transform.WorldMatrix();
    }
    return anyMoved;
}

void PhysicsWorld::CollectContacts(bool quiet) {
    m_contacts.BeginStep();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        // The user indices hold the slot of a body's only collider (-1 for a compound) and whether it is a trigger,
        // so most manifolds are read without visiting the records.
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const bool trigger = ((object0->getUserIndex2() | object1->getUserIndex2()) & 1) != 0;
        if (trigger && object0->getUserIndex() >= 0 && object1->getUserIndex() >= 0) {
            // One pair of colliders: a single overlapping point says all there is to say.
            for (int p = 0; p < points; ++p) {
                // Bullet also keeps points where the shapes are merely close, with a positive
                // distance. A trigger counts those as outside.
                if (manifold->getContactPoint(p).getDistance() > 0.f) continue;
                m_contacts.AddTriggerContact(object0->getUserIndex(), object1->getUserIndex());
                break;
            }
            continue;
        }
        // Bullet leaves the manifold of two untouched sleepers as it was: last step's record of the pair still holds.
        if (!trigger && object0->getUserIndex() >= 0 && object1->getUserIndex() >= 0 && Resting(object0) &&
            Resting(object1) && m_contacts.CarryForward(object0->getUserIndex(), object1->getUserIndex())) {
            continue;
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // For a compound, m_index0 is the child that was hit: child 2 leads to colliders[2]
            // and its slot. A mesh has its slot as user index, so its triangle index is not
            // mistaken for a child.
            const int slot0 = object0->getUserIndex() >= 0 ? object0->getUserIndex() : SlotAt(object0, point.m_index0);
            const int slot1 = object1->getUserIndex() >= 0 ? object1->getUserIndex() : SlotAt(object1, point.m_index1);
            if (slot0 < 0 || slot1 < 0) continue;
            if (trigger) {
                if (point.getDistance() <= 0.f) m_contacts.AddTriggerContact(slot0, slot1);
                continue;
            }
            // The contact is placed halfway between the two surfaces: points at y 0.02 and -0.01
            // give y 0.005.
            const Vector3 where = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            m_contacts.AddContact(slot0, slot1, where, FromBullet(point.m_normalWorldOnB), point.getDistance(),
                                  point.getAppliedImpulse());
        }
    }
    m_contacts.EndStep(quiet);
}

// Asleep through the whole step (or static geometry), and not added, moved or rebuilt since the last collection.
bool PhysicsWorld::Resting(const btCollisionObject* object) const {
    const BodyRecord* body = BodyOf(object);
    // Without a record, or with a change since the last collection, last step's contacts may no
    // longer describe the body, so they have to be read again.
    if (!body || body->changedInStep == m_contactStep) return false;
    switch (body->kind) {
    case BodyKind::Static: return true;
    case BodyKind::Kinematic:
    case BodyKind::Dynamic: return !body->awakeBeforeStep && !object->isActive();
    }
    return false;
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is turned away too; dt <= 0 would be false for
    // it and let it through.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    bool matrixChanged = false;
    for (int i = 0; i < kLayerCount; ++i) {
        if (m_seenMatrix[i] != Layers::CollisionMask(i)) {
            m_seenMatrix[i] = Layers::CollisionMask(i);
            matrixChanged = true;
        }
    }
    if (matrixChanged) RefreshFilters();
    // Comes before PrepareDynamics, as moved transforms wake bodies and change the velocities and
    // sleep states recorded there.
    SyncTransforms();
    const bool still = PrepareDynamics(dt);
    m_stepping = true;
    // With no substeps allowed, Bullet advances once by exactly dt and neither saves up time nor
    // interpolates.
    m_dynamics->stepSimulation(dt, 0, dt);
    m_stepping = false;
    for (BodyRecord* body : m_freshStatics) {
        // The one step awake is over, so new static bodies go to sleep like the rest. The kind is
        // checked because a body that moved in the meantime has become kinematic.
        if (body->kind == BodyKind::Static) body->body->forceActivationState(ISLAND_SLEEPING);
    }
    m_freshStatics.clear();
    const bool moved = WriteBack();
    // Nothing awake before or after the step, nothing added, moved or rebuilt since the last collection: Bullet
    // has left every manifold as it was.
    const bool quiet = still && !moved && m_bodyChanges == m_bodyChangesCollected;
    const bool replay = quiet && m_contacts.CanReplay();
    if (!replay) CollectContacts(quiet);
    // What callbacks change from here on counts for the next step.
    ++m_contactStep;
    // Copied before the callbacks run, so a body they add, move or rebuild makes the two counts
    // differ and the next step collects its contacts anew.
    m_bodyChangesCollected = m_bodyChanges;
    if (replay) {
        m_contacts.Replay();
    } else {
        m_contacts.Dispatch();
    }
}

// The slower way to a slot, for bodies whose user index is -1. It gives -1 when no collider
// answers to the index, and CollectContacts skips such points.
int PhysicsWorld::SlotAt(const btCollisionObject* object, int childIndex) {
    const BodyRecord* body = BodyOf(object);
    const ColliderRecord* record = body ? body->ColliderAt(childIndex) : nullptr;
    return record ? record->slot : -1;
}

}  // namespace engine
