/*
 * Gives a convex shape resting over a flat mesh its contacts from the mesh's plane, and hands
 * other pairs to Bullet's triangle algorithm. UseFlatRegionContacts registers the create
 * functions; Bullet calls one for a new pair, and the algorithm it builds tries OnPlane in
 * processCollision before falling back. The region travels from SetFlatRegion to OnPlane in the
 * mesh shape's user pointer. The dispatcher must use a configuration from
 * NewCollisionConfiguration, whose pool blocks are large enough for this algorithm.
 */
#include "engine/physics/FlatRegionAlgorithm.h"

#include "engine/physics/FlatRegion.h"

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <new>

namespace engine {
namespace {

class FlatRegionAlgorithm final : public btCollisionAlgorithm {
public:
    FlatRegionAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped)
        : btCollisionAlgorithm(ci), m_triangles(ci, body0, body1, swapped), m_swapped(swapped) {
        // The triangle algorithm makes the manifold in its own constructor, so it can be fetched
        // here once and kept for the pair's lifetime.
        btManifoldArray manifolds;
        m_triangles.getAllContactManifolds(manifolds);
        m_manifold = manifolds.size() > 0 ? manifolds[0] : nullptr;
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btCollisionObjectWrapper* convex = m_swapped ? body1 : body0;
        const btCollisionObjectWrapper* mesh = m_swapped ? body0 : body1;
        // The null test has to come first, because OnPlane reads the manifold's threshold straight
        // away.
        if (!m_manifold || !OnPlane(*convex, *mesh, *result)) m_triangles.processCollision(body0, body1, info, result);
    }

    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return m_triangles.calculateTimeOfImpact(body0, body1, info, result);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { m_triangles.getAllContactManifolds(manifolds); }

private:
    // False (nothing done) when the shape is not wholly over the inside of a flat region.
    bool OnPlane(const btCollisionObjectWrapper& convexWrap, const btCollisionObjectWrapper& meshWrap,
                 btManifoldResult& result) {
        // The cast is unchecked: a triangle mesh shape routed here must carry a FlatRegion or null
        // in its user pointer, nothing else.
        const auto* region = static_cast<const FlatRegion*>(meshWrap.getCollisionShape()->getUserPointer());
        if (!region) return false;
        const auto& convex = *static_cast<const btConvexShape*>(convexWrap.getCollisionShape());
        const btTransform& meshPose = meshWrap.getWorldTransform();
        // Working in the mesh's space lets the shape's bounds be compared directly with the
        // region's axis, height and rectangle, however the ground is turned.
        const btTransform convexInMesh = meshPose.inverseTimes(convexWrap.getWorldTransform());
        btVector3 lo, hi;
        convex.getAabb(convexInMesh, lo, hi);
        // The rectangle's two coordinates follow the normal axis cyclically: for axis 1 (Y), u is
        // 2 (Z) and v is 0 (X), so min[0] is a Z value.
        const int axis = region->axis, u = (axis + 1) % 3, v = (axis + 2) % 3;
        const btScalar threshold = m_manifold->getContactBreakingThreshold();
        // Every point of the shape then lies over the inside, where the plane is the nearest part of the mesh;
        // the threshold keeps a rounding error from letting a rim edge be nearer.
        if (lo[u] < region->min[0] + threshold || hi[u] > region->max[0] - threshold ||
            lo[v] < region->min[1] + threshold || hi[v] > region->max[1] - threshold) {
            return false;
        }
        // The side the shape is mostly on: the shorter way out, as the triangle contacts would find it.
        const btScalar side = lo[axis] + hi[axis] >= 2.f * region->height ? 1.f : -1.f;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        const btVector3 towardPlane = -normal * convexInMesh.getBasis();   // = basis transposed times -normal
        const btVector3 normalInWorld = meshPose.getBasis() * normal;

        // Must precede addContactPoint and refreshContactPoints, which both work on the manifold
        // set here.
        result.setPersistentManifold(m_manifold);
        auto touch = [&](const btVector3& pointInConvex) {
            const btVector3 p = convexInMesh(pointInConvex);
            // Signed gap on the chosen side, negative when sunk in: with side 1 and height 0, a
            // point at -0.01 gives -0.01.
            const btScalar distance = side * (p[axis] - region->height);
            if (distance >= threshold) return;
            btVector3 onPlane = p;
            onPlane[axis] = region->height;
            result.addContactPoint(normalInWorld, meshPose(onPlane), distance);
        };
        switch (convex.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(convex);
            // Bullet's box is a smaller box with rounded corners; the triangle contacts meet that, so do these.
            const btVector3& half = box.getHalfExtentsWithoutMargin();
            // Moves a core corner to the nearest point of its rounding. With a half size of 0.25
            // and a margin of 0.04, a box lying flat has corners at 0.21 and reaches 0.25 again.
            const btVector3 rounding = towardPlane * box.getMargin();
            for (int i = 0; i < 8; ++i) {
                const btVector3 corner((i & 1) ? -half.x() : half.x(), (i & 2) ? -half.y() : half.y(),
                                       (i & 4) ? -half.z() : half.z());
                touch(corner + rounding);
            }
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(convex);
            btVector3 end(0, 0, 0);
            // Bullet's half height leaves out the caps, so this is the centre of one end sphere
            // and its negative is the other.
            end[capsule.getUpAxis()] = capsule.getHalfHeight();
            const btVector3 rounding = towardPlane * capsule.getRadius();
            touch(end + rounding);
            touch(-end + rounding);
            break;
        }
        // A sphere touches a plane in one point, so its farthest point towards the plane is
        // enough.
        default: touch(convex.localGetSupportingVertex(towardPlane)); break;
        }
        // Drops points left from earlier steps, from either path, that have since separated or
        // slid away.
        result.refreshContactPoints();
        return true;
    }

    btConvexConcaveCollisionAlgorithm m_triangles;   // owns the pair's manifold
    btPersistentManifold* m_manifold = nullptr;
    bool m_swapped;
};

// Bullet looks up create functions by the ordered pair of shape types, so the order is fixed per
// instance and stored in the algorithm.
template <bool Swapped> struct CreateFlatRegionAlgorithm final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(FlatRegionAlgorithm));
        return new (memory) FlatRegionAlgorithm(ci, body0, body1, Swapped);
    }
};

}  // namespace

std::unique_ptr<btDefaultCollisionConfiguration> NewCollisionConfiguration() {
    btDefaultCollisionConstructionInfo info;
    // Bullet's pool hands out blocks of one size without checking; ours must fit in them.
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(FlatRegionAlgorithm);
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

void UseFlatRegionContacts(btCollisionDispatcher& dispatcher) {
    // The dispatcher keeps bare pointers to these, so they are static to outlive it; they hold no
    // state and can serve several dispatchers.
    static CreateFlatRegionAlgorithm<false> convexFirst;
    static CreateFlatRegionAlgorithm<true> meshFirst;
    for (int convex : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(convex, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexFirst);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, convex, &meshFirst);
    }
}

void SetFlatRegion(btCollisionShape& mesh, const FlatRegion* region) {
    // The const_cast is there because Bullet stores a void*; OnPlane reads the region back as
    // const.
    mesh.setUserPointer(const_cast<FlatRegion*>(region));
}

}  // namespace engine
