#include "engine/navigation/NavigationSystem.h"

#include "engine/content/Fields.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Matrix4 kIdentity(1.f);
constexpr int kGroundLayer = 8;

std::shared_ptr<const NavMeshData> FloorAt(const Vector3& centre, float half) {
    NavMeshSource source;
    source.AddBox(NavArea::Walkable, centre - Vector3(0, 0.5f, 0), {2 * half, 1, 2 * half}, kIdentity, "floor");
    return NavMeshBuilder::BakeUncached(NavMeshBuildSettings{}, source);
}

// Stands in for a box collider: what the test geometry provider below collects.
class TestBox final : public Component {
public:
    static void Describe(Fields<TestBox>& f) { f("m_size", &TestBox::m_size); }
    Vector3 m_size{1.f};
};

// Collects every enabled TestBox of active objects: walkable on a walkable layer, an obstacle otherwise.
class TestBoxProvider final : public INavGeometryProvider {
public:
    void Collect(World& world, int scene, uint32_t walkableLayers, NavMeshSource& out) override {
        ++collects;
        for (Transform* root : world.RootsOf(scene)) {
            std::vector<TestBox*> boxes;
            root->GetGameObject().GetComponentsInChildren(boxes, /*includeInactive=*/true);
            for (TestBox* box : boxes) {
                const GameObject& object = box->GetGameObject();
                if (!box->Enabled() || !ActiveSelfToRoot(object)) continue;
                const bool walkable = (walkableLayers >> object.Layer()) & 1u;
                out.AddBox(walkable ? NavArea::Walkable : NavArea::Obstacle, Vectors::Zero, box->m_size,
                           object.GetTransform().WorldMatrix(), object.Name());
            }
        }
    }
    int collects = 0;
};

class NavigationSystemTest : public TestWorld {
protected:
    NavigationSystemTest() {
        Layers::SetName(kGroundLayer, "Ground");
        m_navigation = &GetEngine().AddSystem(std::make_unique<NavigationSystem>());
        auto provider = std::make_unique<TestBoxProvider>();
        m_provider = provider.get();
        m_navigation->SetGeometryProvider(std::move(provider));
        RegisterNavigationComponents(Content().Components());
        RegisterNavigationDataTypes(Content());
        Content().Components().Register<TestBox>("TestBox");
    }

    NavPathStatus PathStatus(const Vector3& from, const Vector3& to) {
        NavPath path;
        return m_navigation->CalculatePath(from, to, path);
    }

    NavigationSystem* m_navigation;
    TestBoxProvider* m_provider;
};

TEST_F(NavigationSystemTest, QueriesGoToTheLatestRegisteredNavMesh) {
    NavRaycastHit hit;
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Invalid);
    EXPECT_FALSE(m_navigation->SamplePosition({0, 0, 0}, 1.f));
    EXPECT_TRUE(m_navigation->Raycast({0, 0, 0}, {3, 0, 3}, hit));

    const NavMeshId a = m_navigation->Register(FloorAt({0, 0, 0}, 10.f));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Complete);

    const NavMeshId b = m_navigation->Register(FloorAt({100, 0, 0}, 10.f));
    ASSERT_NE(b, 0u);
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Invalid);
    EXPECT_EQ(PathStatus({100, 0, 0}, {103, 0, 3}), NavPathStatus::Complete);
    EXPECT_FALSE(m_navigation->Raycast({100, 0, 0}, {103, 0, 3}, hit));

    EXPECT_TRUE(m_navigation->Unregister(b));
    EXPECT_FALSE(m_navigation->Unregister(b));
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Complete);
    EXPECT_TRUE(m_navigation->Unregister(a));
    EXPECT_EQ(m_navigation->Current(), nullptr);
    EXPECT_EQ(m_navigation->Register(nullptr), 0u);
}

constexpr const char* kLevel = R"({"object": {
    "name": "Level",
    "components": [{"type": "NavMeshSurface", "m_settings": {"agentRadius": 0.4}, "m_walkableLayers": ["Ground"]}],
    "children": [
        {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "TestBox", "m_size": [30, 1, 30]}]},
        {"name": "Wall", "position": [0, 1, -3],
         "components": [{"type": "TestBox", "m_size": [1, 2, 20]}]}
    ]}})";

TEST_F(NavigationSystemTest, SurfaceBakesOnEnableAndUnregistersOnDisable) {
    GameObject& level = Instantiate(*AddTemplate("level", kLevel));
    auto* surface = level.GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->HasNavMesh());
    EXPECT_FLOAT_EQ(m_navigation->Current()->Data().Settings().agentRadius, 0.4f);
    NavPath path;
    ASSERT_EQ(m_navigation->CalculatePath({-5, 0, 0}, {5, 0, 0}, path), NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);   // around the wall

    level.SetActive(false);
    EXPECT_FALSE(surface->HasNavMesh());
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    // Re-activating runs the surface's OnEnable before the world has marked the children active again.
    level.SetActive(true);
    EXPECT_TRUE(surface->HasNavMesh());
    EXPECT_EQ(m_navigation->Builder().BakeCount(), 1);
    EXPECT_EQ(m_navigation->Builder().CacheHitCount(), 1);
}

TEST_F(NavigationSystemTest, LevelSwitchReusesTheCachedBake) {
    auto level = AddTemplate("level", kLevel);
    Instantiate(*level);
    GetWorld().LoadScene("other");   // the level's objects go, and with them its navmesh
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    Instantiate(*level);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    EXPECT_EQ(m_provider->collects, 2);
    EXPECT_EQ(m_navigation->Builder().BakeCount(), 1);
}

TEST_F(NavigationSystemTest, LevelWithoutGroundHasNoNavigation) {
    GameObject& level = Instantiate(*AddTemplate("level", R"({"object": {
        "name": "Level",
        "components": [{"type": "NavMeshSurface", "m_walkableLayers": ["Ground", "Lava"]}],
        "children": [{"name": "Rock", "components": [{"type": "TestBox"}]}]}})"));
    EXPECT_FALSE(level.GetComponent<NavMeshSurface>()->HasNavMesh());
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "NavMeshSurface on 'Level': unknown layer \"Lava\""));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "NavMesh bake failed: no walkable geometry"));
    EXPECT_EQ(PathStatus({0, 0, 0}, {1, 0, 1}), NavPathStatus::Invalid);
}

TEST_F(NavigationSystemTest, BadSettingsInContentAreAFailedBake) {
    Instantiate(*AddTemplate("level", R"({"object": {
        "name": "Level",
        "components": [{"type": "NavMeshSurface", "m_settings": {"cellSize": 0}}],
        "children": [{"name": "Floor", "layer": "Ground", "components": [{"type": "TestBox"}]}]}})"));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "NavMesh bake failed: cellSize must be between"));
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    EXPECT_NE(ContentErrorOf("bad", R"({"data": "NavMeshBuildSettings", "values": {"agentRadus": 1}})").find(
                  "/values/agentRadus: unknown field"),
              std::string::npos);
}

}  // namespace
}  // namespace engine
