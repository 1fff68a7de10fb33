/*
 * Drives a real ScenePrefabManager through loads, replacements and rebakes, and checks the events
 * it sends, the level it holds and the navmesh registered with the engine. LoadJournal records the
 * load announcements, LoaderTest supplies three small levels with identical ground, and RebakeTest
 * puts a walled level in front of them. Tests of background work bake through engine::HeldNavBake,
 * so they can look at the state while a bake is unfinished and then release it. Released bakes
 * finish in real time, so those tests step frames in a loop that gives up after 20 seconds.
 */
#include "game/flow/ScenePrefabManager.h"

#include "engine/navigation/HeldNavBake.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/flow/FlowTestWorld.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace game::testing {
namespace {

// Listens from construction to destruction, so a test creates it before the loads it wants to see.
// The destructor must remove it, because the EventManager was given a pointer to this object.
class LoadJournal final : public IEventListener {
public:
    LoadJournal() { EventManager::AddListener(this, LoadingScenePrefabEvent::ID); }
    ~LoadJournal() override { EventManager::RemoveListener(this, LoadingScenePrefabEvent::ID); }
    // The cast result is used without a null check because the journal is registered for this one
    // event ID. Both vectors grow together, so levelAlive[i] belongs to entries[i]; a first load
    // of level 1 adds "-1>1 loading" and then "-1>1 loaded".
    void OnEvent(const BaseEvent& event) override {
        const auto* e = event.As<LoadingScenePrefabEvent>();
        entries.push_back(std::to_string(e->prevSceneIndex) + ">" + std::to_string(e->newSceneIndex) +
                          (e->newSceneLoaded ? " loaded" : " loading"));
        levelAlive.push_back(GetCurrent());
    }
    // Asked during each announcement, not afterwards. A test that checks levelAlive replaces this
    // default with a question to its own loader.
    std::function<bool()> GetCurrent = [] { return false; };
    std::vector<std::string> entries;
    std::vector<bool> levelAlive;
};

class LoaderTest : public FlowTestWorld {
protected:
    void SetUp() override {
        FlowTestWorld::SetUp();
        // The layer needs its name before the templates come in, since they refer to it by that
        // name, both for the ground object and in walkableLayers.
        engine::Layers::SetName(8, "Ground");
        for (int i = 0; i < 3; ++i) {
            const std::string name = "level_" + std::to_string(i);
            // A unit box scaled to 20 x 1 x 20 and centred at y -0.5 has its top at height 0 and
            // reaches from -10 to 10 on X and Z, where the tests' query points lie. The ground is
            // the same in all three levels, which the test of the cached bake relies on.
            AddContent(name, R"({"object": {"name": "Level_)" + std::to_string(i) +
                                 R"(", "components": [{"type": "ScenePrefabBase",
                "m_navMeshData": {"enabled": true, "walkableLayers": ["Ground"]}}],
                "children": [{"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20],
                              "components": [{"type": "BoxCollider"}]}]}})");
            m_levels.emplace_back(name, Content().FindTemplate(name));
        }
        m_loader = &Create("Loader").AddComponent<ScenePrefabManager>();
        m_loader->SetScenePrefabsArray(m_levels);
    }
    std::vector<engine::AssetRef<engine::Template>> m_levels;
    ScenePrefabManager* m_loader = nullptr;
};

struct WrapCase {
    int requested;
    int loaded;
};

class LoadIndexWraps : public LoaderTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LoadIndexWraps, AroundTheTemplateCountAndNegativesBecomeZero) {
    m_loader->Load(GetParam().requested);
    EXPECT_EQ(m_loader->CurrentSceneIndex(), GetParam().loaded);
    ASSERT_NE(m_loader->CurrentScene(), nullptr);
    EXPECT_EQ(m_loader->CurrentScene()->Name(), "Level_" + std::to_string(GetParam().loaded));
}

// With three templates, 7 becomes 7 % 3 = 1 and 3 becomes 0, while -2 is raised to 0 before the
// modulo.
INSTANTIATE_TEST_SUITE_P(Flow, LoadIndexWraps,
                         ::testing::Values(WrapCase{7, 1}, WrapCase{-2, 0}, WrapCase{2, 2}, WrapCase{3, 0}));

TEST_F(LoaderTest, AnnouncesTheLoadBeforeAndAfterAndDestroysTheOldLevelAtTheEndOfTheFrame) {
    LoadJournal journal;
    journal.GetCurrent = [this] { return m_loader->CurrentScene() != nullptr; };
    m_loader->Load(1);
    // A Ref instead of a plain pointer, so that the test can see below when the object is
    // destroyed.
    engine::Ref<engine::GameObject> first = m_loader->CurrentScene();
    m_loader->Load(2);
    EXPECT_THAT(journal.entries, ::testing::ElementsAre("-1>1 loading", "-1>1 loaded", "1>2 loading", "1>2 loaded"));
    // The third value is true because the old level still exists when its replacement is
    // announced.
    EXPECT_THAT(journal.levelAlive, ::testing::ElementsAre(false, true, true, true));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->ActiveSelf()) << "switched off at once";
    // The destruction is carried out as this frame ends, and the same frame brings the count since
    // the load to 1.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(m_loader->FrameCountSinceLastLevelLoaded(), 1);

    // Setting the list drops the live level even when the list is the same as before.
    m_loader->SetScenePrefabsArray(m_levels);
    EXPECT_EQ(m_loader->CurrentScene(), nullptr);
    EXPECT_EQ(m_loader->CurrentSceneIndex(), -1);
}

TEST_F(LoaderTest, ATemplateWithoutScenePrefabBaseIsCreatedButNotAnnounced) {
    AddContent("plain", R"json({"object": {"name": "Plain(Clone)"}})json");
    m_loader->SetScenePrefabsArray({engine::AssetRef<engine::Template>("plain", Content().FindTemplate("plain"))});
    LoadJournal journal;
    // Cleared so that the error found below can only come from this Load.
    m_log.Clear();
    m_loader->Load(0);
    // The second announcement is missing, although the level itself exists.
    EXPECT_THAT(journal.entries, ::testing::ElementsAre("-1>0 loading"));
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "Level Prefab has no 'ScenePrefabBase' Component! Add it!"));
    ASSERT_NE(m_loader->CurrentScene(), nullptr);
    EXPECT_EQ(m_loader->CurrentScene()->Name(), "Plain") << "the copy suffix is cut";
}

TEST_F(LoaderTest, RegistersEachLevelsNavigationInPlaceOfThePrevious) {
    auto& navigation = GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>());
    m_loader->Load(0);
    EXPECT_NE(m_loader->NavMeshId(), 0u);
    EXPECT_EQ(navigation.RegisteredCount(), 1u);
    EXPECT_TRUE(navigation.SamplePosition({3, 0, 3}, 1.f));
    const engine::NavMeshId first = m_loader->NavMeshId();
    m_loader->Load(1);
    EXPECT_NE(m_loader->NavMeshId(), first);
    // Still one: the first level's navmesh was unregistered when the second took over.
    EXPECT_EQ(navigation.RegisteredCount(), 1u);
    GetTime().NotifyApplicationQuit();
    EXPECT_EQ(navigation.RegisteredCount(), 0u);
}

TEST_F(LoaderTest, ABackgroundBakeJoinsTheLevelWhenDoneAndANewerLoadDropsAnUnfinishedOne) {
    engine::HeldNavBake held;
    auto& navigation = GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>(held.Function()));
    LoadJournal journal;
    m_loader->Load(0, NavigationBake::Background);
    EXPECT_THAT(journal.entries, ::testing::ElementsAre("-1>0 loading", "-1>0 loaded")) << "announced at once";
    EXPECT_FALSE(m_loader->NavigationReady());
    EXPECT_EQ(m_loader->NavMeshId(), 0u);

    m_loader->Load(1, NavigationBake::Background);
    // Two background loads leave one pending bake, not two.
    EXPECT_EQ(navigation.PendingBakeCount(), 1u) << "level 0's bake went with level 0";
    held.Release();
    // The limit is real time because the bake runs on another thread, which stepping frames does
    // not speed up.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_loader->NavigationReady() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    ASSERT_TRUE(m_loader->NavigationReady());
    EXPECT_NE(m_loader->NavMeshId(), 0u);
    EXPECT_EQ(navigation.RegisteredCount(), 1u);
    EXPECT_TRUE(navigation.SamplePosition({3, 0, 3}, 1.f));

    // Level 2 has the same ground: its load takes the cached bake before it returns.
    held.Release(false);
    m_loader->Load(2, NavigationBake::Background);
    // Asked straight after Load, with no frame or wait between, so only a bake that was already
    // available can pass.
    EXPECT_TRUE(m_loader->NavigationReady());
    EXPECT_NE(m_loader->NavMeshId(), 0u);
    EXPECT_EQ(navigation.RegisteredCount(), 1u);
}

// A level whose ground a wall cuts in two, and a navigation service whose background bakes wait for the test.
// Hiding the wall and announcing a finished construction stands for a construction that clears the way.
class RebakeTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // The wall covers z -0.5 to 0.5 over the full width of the ground, so there is no way
        // round it. The post stands at (6, -6), off the line that Crossing asks for, so hiding it
        // changes the level without opening the way.
        AddContent("walled", R"({"object": {"name": "Walled", "components": [{"type": "ScenePrefabBase",
            "m_navMeshData": {"enabled": true, "walkableLayers": ["Ground"]}}],
            "children": [
              {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20],
               "components": [{"type": "BoxCollider"}]},
              {"name": "Wall", "position": [0, 1, 0], "scale": [20, 2, 1], "components": [{"type": "BoxCollider"}]},
              {"name": "Post", "position": [6, 1, -6], "components": [{"type": "BoxCollider"}]}]}})");
        // The walled level becomes index 0 and level_0 moves to index 1. The loader got its list
        // before this insertion, so it has to be given the new one.
        m_levels.insert(m_levels.begin(), {"walled", Content().FindTemplate("walled")});
        m_loader->SetScenePrefabsArray(m_levels);
        m_navigation = &GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>(m_held.Function()));
        m_navigation->SetBakeWait(engine::NavBakeWait::Frames);
    }
    // The two points lie on either side of the wall, so the status tells which state of the level
    // the registered navmesh was baked from: Partial with the wall, Complete without it.
    engine::NavPathStatus Crossing() {
        engine::NavPath path;
        return m_navigation->CalculatePath({0, 0, -5}, {0, 0, 5}, path);
    }
    // The wall is hidden before the event, so the bake that follows finds the way open. The event
    // only requests that bake; callers step a frame to get it started.
    void OpenTheWall() {
        m_loader->CurrentScene()->GetTransform().Find("Wall")->GetGameObject().SetActive(false);
        EventManager::ProcessEventNow(Event_ConstructionFinished("gate"));
    }
    // Frames go on until the rebake has replaced the navmesh (or 20 s of real time have passed).
    bool FramesUntilRebaked() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_loader->RebakePending() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        // False after a timeout, so the caller's assertion fails instead of the test hanging.
        return !m_loader->RebakePending();
    }
    engine::HeldNavBake m_held;
    engine::NavigationSystem* m_navigation = nullptr;
};

TEST_F(RebakeTest, AFinishedConstructionRebakesInTheBackgroundWhileTheOldNavmeshGoesOnAnswering) {
    m_loader->Load(0);
    // Load bakes before it returns by default, so the id is valid although background bakes are
    // still held.
    const engine::NavMeshId before = m_loader->NavMeshId();
    ASSERT_NE(before, 0u);
    EXPECT_EQ(Crossing(), engine::NavPathStatus::Partial) << "the wall cuts the ground";

    OpenTheWall();
    Frames(3);
    ASSERT_TRUE(m_held.AwaitCalls(1)) << "the bake went to the worker";
    EXPECT_TRUE(m_loader->RebakePending());
    EXPECT_EQ(m_loader->NavMeshId(), before);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    EXPECT_EQ(Crossing(), engine::NavPathStatus::Partial) << "the old navmesh answers until the new one is ready";

    m_held.Release();
    ASSERT_TRUE(FramesUntilRebaked());
    EXPECT_NE(m_loader->NavMeshId(), before);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u) << "the old navmesh went when the new one came";
    EXPECT_EQ(Crossing(), engine::NavPathStatus::Complete);
}

TEST_F(RebakeTest, ASecondFinishWhileTheRebakeRunsRestartsItOnTheNewerLevel) {
    m_loader->Load(0);
    // This first change leaves the wall up, so a bake of it would still give a Partial crossing.
    // The Complete at the end can therefore only come from the second bake.
    m_loader->CurrentScene()->GetTransform().Find("Post")->GetGameObject().SetActive(false);
    EventManager::ProcessEventNow(Event_ConstructionFinished("pole"));   // the wall still stands
    Frames(1);
    // Waits until the first bake has really begun; otherwise the second finish might not interrupt
    // anything.
    ASSERT_TRUE(m_held.AwaitCalls(1));
    OpenTheWall();
    Frames(1);
    ASSERT_TRUE(m_held.AwaitCalls(2)) << "a new bake started";
    m_held.Release();
    ASSERT_TRUE(FramesUntilRebaked());
    EXPECT_TRUE(m_held.SawCancel()) << "the first bake was stopped";
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    EXPECT_EQ(Crossing(), engine::NavPathStatus::Complete);
}

TEST_F(RebakeTest, AFinishDuringTheLoadTimeBakeMakesTheLevelWaitForTheNewerBake) {
    m_loader->Load(0, NavigationBake::Background);
    Frames(1);
    ASSERT_TRUE(m_held.AwaitCalls(1));
    // The bake under way started with the wall up, so its result would be out of date. The level
    // has no earlier navmesh to use meanwhile and stays not ready until the newer bake is done.
    OpenTheWall();
    Frames(1);
    ASSERT_TRUE(m_held.AwaitCalls(2));
    EXPECT_FALSE(m_loader->NavigationReady());
    m_held.Release();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_loader->NavigationReady() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    ASSERT_TRUE(m_loader->NavigationReady());
    EXPECT_FALSE(m_loader->RebakePending());
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    EXPECT_EQ(Crossing(), engine::NavPathStatus::Complete);
}

TEST_F(RebakeTest, ALevelReplacedDuringTheRebakeDropsIt) {
    m_loader->Load(0);
    OpenTheWall();
    Frames(1);
    ASSERT_TRUE(m_held.AwaitCalls(1));
    // Index 1 is a level without a wall, baked before Load returns, so it has its own navmesh at
    // once.
    m_loader->Load(1);
    const engine::NavMeshId next = m_loader->NavMeshId();
    EXPECT_FALSE(m_loader->RebakePending());
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
    m_held.Release();
    // These frames give a late result of the dropped bake the chance to show itself; the id must
    // stay that of the new level.
    Frames(3);
    EXPECT_EQ(m_loader->NavMeshId(), next);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
}

TEST_F(RebakeTest, AFinishWithoutALiveLevelBakesNothing) {
    EventManager::ProcessEventNow(Event_ConstructionFinished("gate"));
    Frames(2);
    EXPECT_FALSE(m_loader->RebakePending());
    // Zero calls shows that no bake was even started, not merely that none is left.
    EXPECT_EQ(m_held.Calls(), 0);
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
}

}  // namespace
}  // namespace game::testing
