#include "game/flow/ScenePrefabManager.h"

#include "engine/navigation/HeldNavBake.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/flow/FlowTestWorld.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace game::testing {
namespace {

class LoadJournal final : public IEventListener {
public:
    LoadJournal() { EventManager::AddListener(this, LoadingScenePrefabEvent::ID); }
    ~LoadJournal() override { EventManager::RemoveListener(this, LoadingScenePrefabEvent::ID); }
    void OnEvent(const BaseEvent& event) override {
        const auto* e = event.As<LoadingScenePrefabEvent>();
        entries.push_back(std::to_string(e->prevSceneIndex) + ">" + std::to_string(e->newSceneIndex) +
                          (e->newSceneLoaded ? " loaded" : " loading"));
        levelAlive.push_back(GetCurrent());
    }
    std::function<bool()> GetCurrent = [] { return false; };
    std::vector<std::string> entries;
    std::vector<bool> levelAlive;
};

class LoaderTest : public FlowTestWorld {
protected:
    void SetUp() override {
        FlowTestWorld::SetUp();
        engine::Layers::SetName(8, "Ground");
        for (int i = 0; i < 3; ++i) {
            const std::string name = "level_" + std::to_string(i);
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

INSTANTIATE_TEST_SUITE_P(Flow, LoadIndexWraps,
                         ::testing::Values(WrapCase{7, 1}, WrapCase{-2, 0}, WrapCase{2, 2}, WrapCase{3, 0}));

TEST_F(LoaderTest, AnnouncesTheLoadBeforeAndAfterAndDestroysTheOldLevelAtTheEndOfTheFrame) {
    LoadJournal journal;
    journal.GetCurrent = [this] { return m_loader->CurrentScene() != nullptr; };
    m_loader->Load(1);
    engine::Ref<engine::GameObject> first = m_loader->CurrentScene();
    m_loader->Load(2);
    EXPECT_THAT(journal.entries, ::testing::ElementsAre("-1>1 loading", "-1>1 loaded", "1>2 loading", "1>2 loaded"));
    EXPECT_THAT(journal.levelAlive, ::testing::ElementsAre(false, true, true, true));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->ActiveSelf()) << "switched off at once";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(m_loader->FrameCountSinceLastLevelLoaded(), 1);

    m_loader->SetScenePrefabsArray(m_levels);
    EXPECT_EQ(m_loader->CurrentScene(), nullptr);
    EXPECT_EQ(m_loader->CurrentSceneIndex(), -1);
}

TEST_F(LoaderTest, ATemplateWithoutScenePrefabBaseIsCreatedButNotAnnounced) {
    AddContent("plain", R"json({"object": {"name": "Plain(Clone)"}})json");
    m_loader->SetScenePrefabsArray({engine::AssetRef<engine::Template>("plain", Content().FindTemplate("plain"))});
    LoadJournal journal;
    m_log.Clear();
    m_loader->Load(0);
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
    EXPECT_EQ(navigation.PendingBakeCount(), 1u) << "level 0's bake went with level 0";
    held.Release();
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
    EXPECT_TRUE(m_loader->NavigationReady());
    EXPECT_NE(m_loader->NavMeshId(), 0u);
    EXPECT_EQ(navigation.RegisteredCount(), 1u);
}

}  // namespace
}  // namespace game::testing
