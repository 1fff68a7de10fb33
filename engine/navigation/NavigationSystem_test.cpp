/*
 * Tests the navigation service in a small test world whose levels are boxes, which TestBoxProvider
 * turns into walkable ground or obstacles by layer. The first fixture covers registration, queries
 * and levels whose NavMeshSurface bakes by itself when enabled. The second calls StartBake
 * directly and gives the worker a bake function that the test can hold and release, so it can look
 * at the system before, during and after a bake. Bake, cache hit and collect counts show which
 * route a navmesh came by, since the queries alone would not tell.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/content/Fields.h"
#include "engine/navigation/HeldNavBake.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavTestLevel.h"
#include "engine/navigation/Navigation.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

// Bakes a square floor whose top, not its middle, is at the given centre: the box is 1 m thick and
// sits half a metre lower. FloorAt({100, 0, 0}, 10) gives a box centred on (100, -0.5, 0) that
// spans x = 90..110 with its top at y = 0. It bypasses the system's builder, so that builder's
// cache and counts stay untouched.
std::shared_ptr<const NavMeshData> FloorAt(const Vector3& centre, float half) {
    NavMeshSource source;
    source.AddBox(NavArea::Walkable, centre - Vector3(0, 0.5f, 0), {2 * half, 1, 2 * half}, kIdentity, "floor");
    return NavMeshBuilder::BakeUncached(NavMeshBuildSettings{}, source);
}

// Stands in for a box collider: what the test geometry provider below collects.
class TestBox final : public Component {
public:
    // Lets level JSON set the size; a box that leaves it out, like the rocks below, stays a 1 m
    // cube.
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
            // A surface may collect while its children are not yet marked active again, so
            // inactive ones are fetched too and the loop below decides by ActiveSelfToRoot. Asking
            // for active ones alone would lose the floor when a level is switched back on.
            root->GetGameObject().GetComponentsInChildren(boxes, /*includeInactive=*/true);
            for (TestBox* box : boxes) {
                const GameObject& object = box->GetGameObject();
                if (!box->Enabled() || !ActiveSelfToRoot(object)) continue;
                // Tests the object's bit in the layer mask. With only layer 8 walkable the mask is
                // 256: layer 8 gives 256 >> 8 = 1, walkable, while layer 0 gives 256 & 1 = 0, an
                // obstacle.
                const bool walkable = (walkableLayers >> object.Layer()) & 1u;
                out.AddBox(walkable ? NavArea::Walkable : NavArea::Obstacle, Vectors::Zero, box->m_size,
                           object.GetTransform().WorldMatrix(), object.Name());
            }
        }
    }
    // Tells a level that was collected again from one that was also baked again.
    int collects = 0;
};

class NavigationSystemTest : public TestWorld {
protected:
    NavigationSystemTest() {
        Layers::SetName(kGroundLayer, "Ground");
        m_navigation = &GetEngine().AddSystem(std::make_unique<NavigationSystem>());
        auto provider = std::make_unique<TestBoxProvider>();
        // Kept as a plain pointer because the system takes ownership on the next line; it is valid
        // as long as the system keeps this provider.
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
    // With nothing registered, each query must still give its "nothing" answer: no path, no point,
    // a blocked ray.
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Invalid);
    EXPECT_FALSE(m_navigation->SamplePosition({0, 0, 0}, 1.f));
    EXPECT_TRUE(m_navigation->Raycast({0, 0, 0}, {3, 0, 3}, hit));

    const NavMeshId a = m_navigation->Register(FloorAt({0, 0, 0}, 10.f));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Complete);

    const NavMeshId b = m_navigation->Register(FloorAt({100, 0, 0}, 10.f));
    ASSERT_NE(b, 0u);
    // The first navmesh is still registered and covers these points, but navmeshes are not merged:
    // only the latest is asked, and it starts at x = 90.
    EXPECT_EQ(PathStatus({0, 0, 0}, {3, 0, 3}), NavPathStatus::Invalid);
    EXPECT_EQ(PathStatus({100, 0, 0}, {103, 0, 3}), NavPathStatus::Complete);
    EXPECT_FALSE(m_navigation->Raycast({100, 0, 0}, {103, 0, 3}, hit));

    EXPECT_TRUE(m_navigation->Unregister(b));
    // An id is good for one removal; the second call finds no entry and must leave the first
    // navmesh alone.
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
    // Shows that the settings written in the level reach the bake.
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
    // A hit also proves that the second collect found the same boxes: had it missed the children,
    // the input hash would differ and the cached bake would not be found.
    EXPECT_EQ(m_navigation->Builder().CacheHitCount(), 1);
}

TEST_F(NavigationSystemTest, LevelSwitchReusesTheCachedBake) {
    auto level = AddTemplate("level", kLevel);
    Instantiate(*level);
    GetWorld().LoadScene("other");   // the level's objects go, and with them its navmesh
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    Instantiate(*level);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    // The geometry is collected on every load, because the cache is looked up by a hash of it.
    // Only the build itself is saved.
    EXPECT_EQ(m_provider->collects, 2);
    EXPECT_EQ(m_navigation->Builder().BakeCount(), 1);
}

TEST_F(NavigationSystemTest, LevelWithoutGroundHasNoNavigation) {
    GameObject& level = Instantiate(*AddTemplate("level", R"({"object": {
        "name": "Level",
        "components": [{"type": "NavMeshSurface", "m_walkableLayers": ["Ground", "Lava"]}],
        "children": [{"name": "Rock", "components": [{"type": "TestBox"}]}]}})"));
    // Two separate errors come from one level: the unknown layer is reported and the bake still
    // goes ahead with the layers that are known. It then fails because the rock, which is not on
    // the Ground layer, is an obstacle and nothing walkable remains.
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
    // The floor here is on the Ground layer, so the zero cell size is what fails the bake.
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "NavMesh bake failed: cellSize must be between"));
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    // The misspelt agentRadus must be reported with its path; if it were ignored, the author of
    // the content would not learn that the setting has no effect.
    EXPECT_NE(ContentErrorOf("bad", R"({"data": "NavMeshBuildSettings", "values": {"agentRadus": 1}})").find(
                  "/values/agentRadus: unknown field"),
              std::string::npos);
}

// ---------------------------------------------------------------------------------------------- background bakes

class BackgroundBakeTest : public TestWorld {
protected:
    BackgroundBakeTest() {
        Layers::SetName(kGroundLayer, "Ground");
        // Each bake that misses the cache runs through m_held, so the test decides when it may
        // finish.
        m_navigation = &GetEngine().AddSystem(std::make_unique<NavigationSystem>(m_held.Function()));
        m_navigation->SetGeometryProvider(std::make_unique<TestBoxProvider>());
        Content().Components().Register<TestBox>("TestBox");
    }

    // A level of a floor and a wall in a scene of its own (the previous scene's objects go).
    int AddLevel(const std::string& scene, float floorSize) {
        // Loaded first, so the objects created below belong to the scene whose handle is returned.
        // Levels with different floor sizes have different input hashes and so never share a
        // cached bake.
        const int handle = GetWorld().LoadScene(scene);
        GameObject& floor = Create("Floor");
        floor.SetLayer(kGroundLayer);
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<TestBox>().m_size = {floorSize, 1, floorSize};
        GameObject& wall = Create("Wall");
        wall.GetTransform().SetPosition({0, 1, -3});
        wall.AddComponent<TestBox>().m_size = {1, 2, 20};
        return handle;
    }
    NavBakeId Start(int scene) {
        return m_navigation->StartBake(GetWorld(), scene, NavMeshBuildSettings{}, 1u << kGroundLayer);
    }
    // Polls with frames in between until the worker is done (bounded well past any real bake).
    std::optional<NavMeshId> WaitFor(NavBakeId id) {
        // Limited by real time, since frames on a simulated clock say nothing about how far the
        // worker has got. The poll before the loop lets a finished bake return without running a
        // frame. After 20 s the result is still empty, and the caller's check fails instead of
        // hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::optional<NavMeshId> result = m_navigation->PollBake(id);
        while (!result && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
            result = m_navigation->PollBake(id);
        }
        return result;
    }

    HeldNavBake m_held;
    NavigationSystem* m_navigation;
};

TEST_F(BackgroundBakeTest, BakesOffTheMainThreadWhileFramesGoOnAndRegistersOnTheMainThread) {
    const int scene = AddLevel("level", 30);
    const NavBakeId bake = Start(scene);
    ASSERT_NE(bake, 0u);
    // Waits until the worker is inside the bake function. Without this the checks below could pass
    // merely because the bake had not started yet.
    ASSERT_TRUE(m_held.AwaitCalls(1));
    Frames(30);
    EXPECT_FALSE(m_navigation->PollBake(bake)) << "still held";
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    EXPECT_EQ(m_held.Calls(), 1);
    EXPECT_NE(m_held.BakeThread(), std::this_thread::get_id());

    m_held.Release();
    const std::optional<NavMeshId> id = WaitFor(bake);
    ASSERT_TRUE(id);
    ASSERT_NE(*id, 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
    NavPath path;
    EXPECT_EQ(m_navigation->CalculatePath({-5, 0, 0}, {5, 0, 0}, path), NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u) << "around the wall";
    // The successful poll erased the bake, so its id is now unknown and gives 0, not an empty
    // optional that would mean "still running".
    EXPECT_EQ(m_navigation->PollBake(bake), NavMeshId{0}) << "a bake is handed over once";
    EXPECT_TRUE(m_navigation->Unregister(*id));
}

TEST_F(BackgroundBakeTest, AwaitingABakeBlocksUntilTheWorkerIsDone) {
    EXPECT_EQ(m_navigation->BakeWait(), NavBakeWait::Worker) << "a headless engine's clock is simulated";
    // The main thread is about to block and could not release the bake, so the hold has to end by
    // itself.
    m_held.HoldAtMost(std::chrono::milliseconds(100));
    // Taken before the bake starts, so a slow machine can only lengthen the measured time and
    // never break the lower bound below.
    const auto start = std::chrono::steady_clock::now();
    const NavMeshId id = m_navigation->AwaitBake(Start(AddLevel("level", 30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
}

TEST_F(BackgroundBakeTest, TheSameGeometryAgainIsRegisteredAtOnceFromTheCache) {
    const int scene = AddLevel("level", 30);
    m_held.Release();
    const std::optional<NavMeshId> first = WaitFor(Start(scene));
    ASSERT_TRUE(first && *first != 0);
    // Takes the navmesh out of the queries but leaves its data in the builder's cache.
    m_navigation->Unregister(*first);

    // Holds bakes again: if the next one went to the worker it could not finish, so the immediate
    // result below can only come from the cache.
    m_held.Release(false);
    const NavBakeId again = Start(scene);
    const std::optional<NavMeshId> second = m_navigation->PollBake(again);
    ASSERT_TRUE(second) << "no frame, no worker";
    EXPECT_NE(*second, 0u);
    EXPECT_EQ(m_held.Calls(), 1);
    EXPECT_EQ(m_navigation->Builder().BakeCount(), 1);
    EXPECT_EQ(m_navigation->Builder().CacheHitCount(), 1);

    // The synchronous path shares the cache.
    EXPECT_NE(m_navigation->BakeAndRegister(GetWorld(), scene, NavMeshBuildSettings{}, 1u << kGroundLayer), 0u);
    EXPECT_EQ(m_navigation->Builder().CacheHitCount(), 2);
}

TEST_F(BackgroundBakeTest, AFailedBakeIsReportedOnTheMainThreadAsNoNavMesh) {
    const int scene = GetWorld().LoadScene("bare");
    // Not on the Ground layer, so the scene holds an obstacle and nothing to walk on.
    Create("Rock").AddComponent<TestBox>();
    m_held.Release();
    const NavBakeId bake = Start(scene);
    const std::optional<NavMeshId> id = WaitFor(bake);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, 0u);
    // Exactly one error: the failure is logged when the result is taken over, and not again when
    // it is polled.
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "NavMesh bake failed: no walkable geometry"));
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    // Failures are not cached: the next try bakes (and reports) again.
    EXPECT_EQ(m_navigation->AwaitBake(Start(scene)), 0u);
    EXPECT_EQ(m_held.Calls(), 2);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 2);
}

TEST_F(BackgroundBakeTest, ACancelledBakeRegistersNothingEvenOnceTheWorkerHasFinishedIt) {
    const NavBakeId running = Start(AddLevel("a", 30));
    // Cancelled while still held, so the worker's later end of it finds no pending bake to
    // register a navmesh for.
    m_navigation->CancelBake(running);
    // A second bake finishes while nobody polls: the frame registers it, and cancelling takes it back.
    m_held.Release();
    const NavBakeId finished = Start(AddLevel("b", 20));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Watches the count instead of calling PollBake, which would hand the navmesh over and forget
    // the bake; CancelBake could then no longer take it back.
    while (m_navigation->RegisteredCount() == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u) << "only the bake nobody cancelled";
    m_navigation->CancelBake(finished);
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
    EXPECT_EQ(m_navigation->PollBake(running), NavMeshId{0});
    // A cancelled bake looks like any unknown one, whether it was stopped midway or had already
    // registered its navmesh.
    EXPECT_EQ(m_navigation->PollBake(finished), NavMeshId{0});
}

TEST_F(BackgroundBakeTest, DestroyingTheSystemDuringABakeStopsItPromptly) {
    HeldNavBake held;   // never released: only the cancel lets its bake go
    // A system of the test's own, not the engine's, so that it can be destroyed midway. It is
    // declared after the held bake, which therefore outlives it even if a check above the reset
    // ends the test early.
    auto navigation = std::make_unique<NavigationSystem>(held.Function());
    navigation->SetGeometryProvider(std::make_unique<TestBoxProvider>());
    const int scene = AddLevel("level", 30);
    navigation->StartBake(GetWorld(), scene, NavMeshBuildSettings{}, 1u << kGroundLayer);
    // Queues behind the first bake, which occupies the worker. Loading another scene does not
    // disturb that one, as its job owns the geometry collected earlier.
    navigation->StartBake(GetWorld(), AddLevel("other", 20), NavMeshBuildSettings{}, 1u << kGroundLayer);
    ASSERT_TRUE(held.AwaitCalls(1));

    const auto start = std::chrono::steady_clock::now();
    navigation.reset();
    // Half of the held bake's own time limit: finishing sooner shows that the cancel ended it and
    // not the limit running out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, HeldNavBake::kGiveUp / 2);
    EXPECT_TRUE(held.SawCancel());
    EXPECT_EQ(held.Calls(), 1) << "the queued bake never starts";
}

}  // namespace
}  // namespace engine
