/*
 * Bakes a navmesh from a small level of colliders, then probes it with point and path queries to
 * see which colliders left holes in it. The fixture names the layer and registers the component
 * types first, because the level text refers to both. Instantiating the level is what triggers the
 * bake, so the tests query right afterwards. A hole is wider than its collider by the agent
 * radius, and the reaches given to the probes have to be read against that margin.
 */
#include "engine/navigation/ColliderGeometryProvider.h"

#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavTestLevel.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 40 x 40 m ground mesh with one example of everything a level's colliders may be.
constexpr const char* kColliderLevel = R"({"object": {"name": "Level",
    "components": [{"type": "NavMeshSurface", "m_walkableLayers": ["Ground"]}],
    "children": [
        {"name": "Ground", "layer": "Ground", "components": [{"type": "MeshCollider",
            "m_vertices": [[-20, 0, -20], [20, 0, -20], [20, 0, 20], [-20, 0, 20]], "m_indices": [0, 2, 1, 0, 3, 2]}]},
        {"name": "Wall", "position": [0, 1, -3], "components": [{"type": "BoxCollider", "m_size": [1, 2, 20]}]},
        {"name": "Tree", "position": [-5, 2, 5],
         "components": [{"type": "CapsuleCollider", "m_radius": 0.5, "m_height": 4}]},
        {"name": "Rock", "position": [8, 0, -8], "scale": [2, 2, 2],
         "components": [{"type": "SphereCollider", "m_radius": 1}]},
        {"name": "Crate", "position": [5, 0.5, 5], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
        {"name": "Cart", "position": [12, 0.5, 12], "children": [
            {"name": "Wheel", "components": [{"type": "BoxCollider"}]}],
         "components": [{"type": "Rigidbody", "m_isKinematic": true}]},
        {"name": "Zone", "position": [-8, 1, -8], "components": [{"type": "BoxCollider", "m_isTrigger": true,
                                                                   "m_size": [3, 2, 3]}]},
        {"name": "Hidden", "active": false, "position": [-12, 1, 12],
         "components": [{"type": "BoxCollider", "m_size": [3, 2, 3]}]}
    ]}})";

class ColliderGeometryTest : public TestWorld {
protected:
    ColliderGeometryTest() {
        Layers::SetName(kGroundLayer, "Ground");
        m_navigation = &GetEngine().AddSystem(std::make_unique<NavigationSystem>());
        RegisterNavigationComponents(Content().Components());
        RegisterPhysicsComponents(Content().Components());
    }
    bool Walkable(const Vector3& point, float reach = 0.4f) {
        // The reach is a straight-line distance with height included, so a probe fails when the
        // closest mesh is farther off than that.
        return m_navigation->SamplePosition(point, reach).has_value();
    }

    // Not owned: the engine took the system over in AddSystem.
    NavigationSystem* m_navigation;
};

TEST_F(ColliderGeometryTest, StaticCollidersShapeTheNavMeshAndMovingOnesDoNot) {
    ASSERT_NE(dynamic_cast<ColliderGeometryProvider*>(m_navigation->GeometryProvider()), nullptr);
    GameObject& level = Instantiate(*AddTemplate("level", kColliderLevel));
    ASSERT_TRUE(level.GetComponent<NavMeshSurface>()->HasNavMesh());

    NavPath path;
    // The wall covers x -0.5 to 0.5 and z -13 to 7, so it cuts the straight line at z = 0. A
    // direct walk would have just two corners.
    ASSERT_EQ(m_navigation->CalculatePath({-5, 0, 0}, {5, 0, 0}, path), NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);   // round the wall
    EXPECT_FALSE(Walkable({-5, 0, 5}, 0.8f));    // the tree's capsule, 1 m across, plus the agent radius
    // Half a width of 2 m plus the 0.5 m agent radius starts the mesh about 2.5 m out: a reach of
    // 2 misses it, 3 finds it.
    EXPECT_FALSE(Walkable({8, 0, -8}, 2.f));     // the rock: radius 1 scaled by 2
    EXPECT_TRUE(Walkable({8, 0, -8}, 3.f));
    EXPECT_TRUE(Walkable({5, 0, 5}));            // the crate is dynamic,
    EXPECT_TRUE(Walkable({12, 0, 12}));          // the cart kinematic,
    // Were this 3 m box baked, the mesh would start about 2 m away and the default reach of 0.4
    // would miss it.
    EXPECT_TRUE(Walkable({-8, 0, -8}));          // the zone a trigger,
    EXPECT_TRUE(Walkable({-12, 0, 12}));         // and the hidden box inactive
}

TEST_F(ColliderGeometryTest, DisabledColliderIsLeftOutOfTheNextBake) {
    GameObject& level = Instantiate(*AddTemplate("level", kColliderLevel));
    EXPECT_FALSE(Walkable({0, 0, 0}, 0.8f));   // inside the wall's footprint
    // The collider is switched off while the level is inactive, so the bake on reactivation
    // already finds it disabled.
    level.SetActive(false);
    level.GetTransform().Find("Wall")->GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    level.SetActive(true);
    EXPECT_TRUE(Walkable({0, 0, 0}));
    // Without the wall the geometry hashes differently, so the cache cannot answer and a second
    // bake is counted.
    EXPECT_EQ(m_navigation->Builder().BakeCount(), 2);
}

}  // namespace
}  // namespace engine
