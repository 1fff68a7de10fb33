// The small components of levels: player-level gates, the new-world watcher, level exits and level lighting.
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextRenderer.h"
#include "game/flow/CheckForNewWorldUnlock.h"
#include "game/flow/FlowTestWorld.h"
#include "game/flow/PlayerLevelEnabler.h"
#include "game/flow/SwitchLevelTrigger.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace game::testing {
namespace {

// ---------------------------------------------------------------------------------------------- PlayerLevelEnabler

class LevelGate : public FlowTestWorld {
protected:
    // Bridge is listed both as an object and as a collider owner, and it has two colliders, so the
    // test can tell whether all colliders of a referenced object are switched or just the first.
    // Barrier has only its collider switched and stays active itself.
    void SetUp() override {
        FlowTestWorld::SetUp();
        auto source = AddTemplate("gate", R"({"object": {"name": "Gate", "components": [
            {"type": "PlayerLevelEnabler", "m_minPlayerLevel": 2, "m_textMesh": {"ref": "Sign"},
             "m_objectsToEnable": [{"ref": "Bridge"}], "m_objectsToDisable": [{"ref": "Rocks"}],
             "m_collidersToEnable": [{"ref": "Bridge"}], "m_collidersToDisable": [{"ref": "Barrier"}]}],
            "children": [
                {"name": "Sign", "components": [{"type": "TextRenderer"}]},
                {"name": "Bridge", "components": [{"type": "BoxCollider"}, {"type": "BoxCollider"}]},
                {"name": "Rocks"},
                {"name": "Barrier", "components": [{"type": "BoxCollider"}]}]}})");
        m_gate = &engine::Instantiate(*source);
    }
    engine::GameObject& Child(const char* name) { return m_gate->GetTransform().Find(name)->GetGameObject(); }
    // Returns one entry per collider, so a comparison checks their number as well as their state.
    std::vector<bool> CollidersOf(const char* name) {
        std::vector<engine::BoxCollider*> colliders;
        Child(name).GetComponents(colliders);
        std::vector<bool> enabled;
        for (auto* c : colliders) enabled.push_back(c->Enabled());
        return enabled;
    }
    engine::GameObject* m_gate = nullptr;
};

TEST_F(LevelGate, OpensWhenTheBarShowsTheLevelBelowTheOneDisplayed) {
    Frames(1);
    // The sign shows the required level as the designer wrote it, and needs no experience bar.
    EXPECT_EQ(Child("Sign").GetComponent<engine::TextRenderer>()->m_text, "LEVEL 2");
    EXPECT_FALSE(Child("Bridge").ActiveSelf()) << "closed without an experience bar";
    EXPECT_TRUE(Child("Rocks").ActiveSelf());
    EXPECT_THAT(CollidersOf("Barrier"), ::testing::ElementsAre(true));

    FakeBar& bar = Create("Bar").AddComponent<FakeBar>();
    Frames(1);
    EXPECT_FALSE(Child("Bridge").ActiveSelf()) << "level index 0 is displayed as level 1";
    // Index 1 is displayed as level 2, which is the required minimum.
    bar.level = 1;
    Frames(1);
    EXPECT_TRUE(Child("Bridge").ActiveSelf());
    EXPECT_FALSE(Child("Rocks").ActiveSelf());
    EXPECT_THAT(CollidersOf("Bridge"), ::testing::ElementsAre(true, true));
    EXPECT_THAT(CollidersOf("Barrier"), ::testing::ElementsAre(false));
    // The gate follows the bar in both directions, so falling back below the minimum closes it
    // again.
    bar.level = 0;
    Frames(1);
    EXPECT_THAT(CollidersOf("Bridge"), ::testing::ElementsAre(false, false));
    EXPECT_THAT(CollidersOf("Barrier"), ::testing::ElementsAre(true));
}

// ---------------------------------------------------------------------------------------------- CheckForNewWorldUnlock

class WorldWatcher : public FlowTestWorld {
protected:
    // Adds three worlds and one arena, plus a fake window manager and the watcher under test. The
    // window prefab must be known as content before the watcher refers to it.
    void Build() {
        AddContent("window", R"({"object": {"name": "NewWorldWindow"}})");
        AddGameContent(3, 1, "", R"(, {"name": "Windows", "components": [{"type": "FakeWindows"}]},
            {"name": "Watcher", "components": [{"type": "CheckForNewWorldUnlock", "m_windowPrefab": "window"}]})");
    }
    // Writes straight into the save data without raising an event, so a test decides separately
    // when, and whether, the watcher hears of the change.
    void SetMainBuilding(const char* id, int level) {
        BuildingSaveData entry;
        entry.id = id;
        entry.upgradeLevel = level;
        Manager().SaveManager().Data().m_buildings->Add(entry);
    }
    // Works only after Build and a game start, since the cast relies on the window manager being
    // the fake one.
    FakeWindows& Windows() { return *dynamic_cast<FakeWindows*>(Manager().WindowManager()); }
};

TEST_F(WorldWatcher, WorldsUnlockedBeforeInitialisationOpenNoWindow) {
    Build();
    StartGame();
    // Written between the start and the answer to the dialog, the span in which the game runs but
    // is not yet initialised.
    SetMainBuilding("hall0", 2);   // world 1 opens before the game is initialised
    ASSERT_TRUE(GetEngine().RunUntil([this] { return m_dialog.IsShown(); }, 60));
    m_dialog.Reply(true);
    ASSERT_TRUE(GetEngine().RunUntil([] { return GameManager::IsInitialized(); }, 60));
    // Extra frames give a wrongly queued window time to open.
    Frames(5);
    EXPECT_TRUE(Windows().openedWorlds.empty());
}

TEST_F(WorldWatcher, TwoWorldsUnlockedTogetherOpenTwoWindowsInConsecutiveFrames) {
    Build();
    StartAndInitialise();
    // Lets the watcher take its first reading, so that the later records count as news.
    Frames(2);
    auto* watcher = GetWorld().FindObjectOfType<CheckForNewWorldUnlock>();
    ASSERT_TRUE(watcher->IsInitialized());
    SetMainBuilding("hall0", 2);
    SetMainBuilding("hall1", 2);
    // The event names only hall1, yet both worlds open: it merely tells the watcher to look again,
    // and the table supplies the rest.
    EventManager::ProcessEventNow(Event_BuildingUpgrade(1, 2, "hall1"));
    // One window opens per frame, in world order, so the second world has to wait.
    Frames(1);
    EXPECT_THAT(Windows().openedWorlds, ::testing::ElementsAre(1));
    Frames(1);
    EXPECT_THAT(Windows().openedWorlds, ::testing::ElementsAre(1, 2));
    // Further frames show that a world already announced is not announced again.
    Frames(3);
    EXPECT_EQ(Windows().openedWorlds.size(), 2u);
}

// What tells the watcher to read the unlock table again; world 1's building record has just reached level 2.
struct UnlockNewsCase {
    // Becomes the suffix of the test's name, so googletest accepts only letters, digits and
    // underscores here.
    const char* name;
    // Runs after the building record is written, so the table already holds the new state when the
    // news arrives.
    std::function<void(GameManager&)> announce;
    // False for news that must not cause a reading at all; the count of checks is then expected to
    // stay put too.
    bool opensWorld;
};

class WorldWatcherNews : public WorldWatcher, public ::testing::WithParamInterface<UnlockNewsCase> {};

TEST_P(WorldWatcherNews, TheTableIsReadOnlyWhenSomethingItDependsOnChanged) {
    Build();
    StartAndInitialise();
    Frames(2);
    const auto* watcher = GetWorld().FindObjectOfType<CheckForNewWorldUnlock>();
    ASSERT_TRUE(watcher->IsInitialized());
    // Taken after the first reading has settled, so the later comparisons count only new readings.
    const int checks = watcher->Checks();
    // Half of the rule: without news the table is left alone, however many frames pass.
    Frames(30);
    EXPECT_EQ(watcher->Checks(), checks) << "idle frames read the table";

    SetMainBuilding("hall0", 2);
    GetParam().announce(Manager());
    // Three frames leave room for a queued event to be delivered and for the window to open.
    Frames(3);
    if (GetParam().opensWorld) {
        EXPECT_THAT(Windows().openedWorlds, ::testing::ElementsAre(1));
        // Exactly one more reading, although several frames have passed since the news.
        EXPECT_EQ(watcher->Checks(), checks + 1);
    } else {
        EXPECT_TRUE(Windows().openedWorlds.empty());
        EXPECT_EQ(watcher->Checks(), checks);
    }
}

INSTANTIATE_TEST_SUITE_P(WorldWatcher, WorldWatcherNews, ::testing::Values(
    UnlockNewsCase {"building_level_paid", [](GameManager&) {
        // Queued and not processed at once, so this case also covers delivery in a later frame.
        EventManager::QueueEvent(std::make_shared<Event_BuildingUpgrade>(1, 2, "hall0"));
    }, true},
    UnlockNewsCase {"player_level_up", [](GameManager&) {
        EventManager::QueueEvent(std::make_shared<Event_PlayerLevelUp>(3, 0.f));
    }, true},
    UnlockNewsCase {"new_level_loaded", [](GameManager&) {
        // Differs from the last case only in the final flag. With true the watcher reads the
        // table, with false it does not.
        EventManager::ProcessEventNow(LoadingScenePrefabEvent(0, 0, true));
    }, true},
    UnlockNewsCase {"record_saved", [](GameManager& manager) { EXPECT_TRUE(manager.SaveManager().Save()); }, true},
    UnlockNewsCase {"old_level_about_to_go", [](GameManager&) {
        // The unlock is already in the record here, so a reading would open a window and fail the
        // test.
        EventManager::ProcessEventNow(LoadingScenePrefabEvent(0, 0, false));
    }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldWatcher, AWorldReachedThroughARealLevelSwitchOpensItsWindow) {
    Build();
    StartAndInitialise();
    Frames(2);
    SetMainBuilding("hall0", 2);
    // The test raises no news itself; the switch has to bring it. The target is an arena and not
    // the unlocked world, so the window does not depend on where the player goes.
    Manager().SwitchLevel(LevelType::Dungeon, 0, "", false);
    ASSERT_TRUE(GetEngine().RunUntil([this] { return !Manager().IsSwitchingLevel(); }, 300));
    Frames(2);
    EXPECT_THAT(Windows().openedWorlds, ::testing::ElementsAre(1));
}

// ---------------------------------------------------------------------------------------------- SwitchLevelTrigger

class LevelExit : public FlowTestWorld {
protected:
    void SetUp() override {
        FlowTestWorld::SetUp();
        // The exit reacts to trigger contacts, which need a physics system. It is added after the
        // base set-up, which has to provide the engine first.
        GetEngine().AddSystem(std::make_unique<engine::PhysicsSystem>(GetEngine()));
    }
};

TEST_F(LevelExit, APlayerWalkingIntoTheExitSwitchesToItsLevel) {
    // The exit's box is 2 deep around z = 10, so it starts at z = 9, well away from the walker at
    // the origin. The walker is kinematic and free of gravity, so it moves only when the test
    // moves it. It carries no Player tag, so the switch does not rest on that tag.
    AddGameContent(2, 1, R"(,
        {"name": "Exit", "position": [0, 0, 10], "components": [
            {"type": "BoxCollider", "m_isTrigger": true, "m_size": [4, 2, 2]},
            {"type": "SwitchLevelTrigger", "m_type": "FixedLevelPoint", "m_levelIndex": 1}]},
        {"name": "Walker", "tag": "Untagged", "position": [0, 0, 0],
         "components": [{"type": "Rigidbody", "m_isKinematic": true, "m_useGravity": false},
                        {"type": "BoxCollider"}]})");
    StartAndInitialise();
    // Shows that the exit stays quiet until something touches it.
    Frames(5);
    EXPECT_FALSE(Manager().IsSwitchingLevel());
    engine::GameObject* walker = GetWorld().FindByName("Walker");
    ASSERT_NE(walker, nullptr);
    // Puts the walker in the middle of the trigger in one step; the frames after it let physics
    // report the contact.
    walker->GetTransform().SetPosition({0, 0, 10});
    Frames(3);
    EXPECT_TRUE(Manager().IsSwitchingLevel());
    ASSERT_TRUE(GetEngine().RunUntil([this] { return !Manager().IsSwitchingLevel(); }, 200));
    // Index 1 comes from the exit's m_levelIndex, which is why the content has two worlds.
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
}

TEST_F(LevelExit, TheDungeonExitLeadsToTheArenaTheRecordNamesNext) {
    // This exit names no index of its own, so the arena can only come from the save record.
    AddGameContent(1, 3, R"(,
        {"name": "Exit", "position": [0, 0, 10], "components": [
            {"type": "BoxCollider", "m_isTrigger": true, "m_size": [4, 2, 2]},
            {"type": "SwitchLevelTrigger", "m_type": "CurrentDungeon"}]},
        {"name": "Walker", "position": [0, 0, 0],
         "components": [{"type": "Rigidbody", "m_isKinematic": true, "m_useGravity": false},
                        {"type": "BoxCollider"}]})");
    StartAndInitialise();
    // Set after start-up, so the exit has to read the record when it is touched and not when it is
    // created. Index 2 is the last of the three arenas and differs from the index a fresh record
    // holds.
    Manager().SaveManager().Data().m_dungeonLevelIndex = 2;
    GetWorld().FindByName("Walker")->GetTransform().SetPosition({0, 0, 10});
    // Waits for the start of the switch first; asking only for its end would succeed at once,
    // before the contact.
    ASSERT_TRUE(GetEngine().RunUntil([this] { return Manager().IsSwitchingLevel(); }, 5));
    ASSERT_TRUE(GetEngine().RunUntil([this] { return !Manager().IsSwitchingLevel(); }, 200));
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Dungeon);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 2);
}

// ---------------------------------------------------------------------------------------------- lighting

TEST_F(FlowTestWorld, ALevelThatOverridesLightingSetsAmbientFogSkyAndTheTaggedLight) {
    // The colour's last byte is hex 99, which is 153 of 255 or 0.6, the blue expected below for
    // both sky and camera.
    AddContent("sky", R"({"data": "Material", "values": {"color": "#336699"}})");
    auto source = AddTemplate("lit", R"({"object": {"name": "Lit", "components": [{"type": "LevelManager",
        "m_overrideRenderSettings": true, "m_skyBoxMaterial": "sky", "m_ambientMode": "Trilight",
        "m_ambientSkyColor": [0.6, 0.3, 0.0], "m_ambientEquatorColor": [0.3, 0.3, 0.3],
        "m_ambientGroundColor": [0.0, 0.3, 0.6], "m_ambientIntensity": 0.5, "m_enableFog": true,
        "m_fogColor": [0.8, 0.9, 1.0], "m_directionalLightIntensity": 0.7, "m_directionalLightColor": [1, 0.9, 0.8]}],
        "children": [{"name": "Sun", "tag": "DirectionalLight", "components": [{"type": "Light"}]},
                     {"name": "Camera", "components": [{"type": "Camera"}]}]}})");
    engine::GameObject& level = engine::Instantiate(*source);
    // The lighting is applied in the level manager's Start, so a frame has to pass before anything
    // can be read.
    Frames(1);
    // The template lists no such component, so finding one shows that the override put it on the
    // level's own object.
    auto* settings = level.GetComponent<engine::RenderSettings>();
    ASSERT_NE(settings, nullptr);
    // The three ambient colours average 0.3 in each channel, red being (0.6 + 0.3 + 0.0) / 3, and
    // the intensity of 0.5 halves that to 0.15.
    EXPECT_NEAR(settings->m_ambientColor.r, 0.15f, 1e-5f);
    EXPECT_NEAR(settings->m_ambientColor.g, 0.15f, 1e-5f);
    EXPECT_NEAR(settings->m_ambientColor.b, 0.15f, 1e-5f);
    // Trilight: the sky's colour on surfaces facing up, the ground's facing down.
    EXPECT_TRUE(settings->m_hemisphereAmbient);
    // The same intensity scales the separate colours: 0.6 * 0.5 = 0.3 for the sky's red, and
    // likewise for the ground's blue.
    EXPECT_NEAR(settings->m_ambientSkyColor.r, 0.3f, 1e-5f);
    EXPECT_NEAR(settings->m_ambientGroundColor.b, 0.3f, 1e-5f);
    // The sky fades from the sky material's colour overhead to the fog's at the horizon.
    EXPECT_TRUE(settings->m_skyGradient);
    EXPECT_NEAR(settings->m_skyColor.b, 0.6f, 0.01f);
    EXPECT_NEAR(settings->m_horizonColor.g, 0.9f, 1e-5f);
    EXPECT_TRUE(settings->m_fog);
    EXPECT_NEAR(settings->m_fogColor.b, 1.f, 1e-5f);
    // The light is recognised by its DirectionalLight tag; the name Sun only serves this lookup.
    auto* light = level.GetTransform().Find("Sun")->GetGameObject().GetComponent<engine::Light>();
    EXPECT_FLOAT_EQ(light->m_intensity, 0.7f);
    EXPECT_NEAR(light->m_color.g, 0.9f, 1e-5f);
    auto* camera = level.GetTransform().Find("Camera")->GetGameObject().GetComponent<engine::Camera>();
    // The camera below the level clears to the sky material's colour, so the background matches
    // the sky.
    EXPECT_NEAR(camera->m_backgroundColor.b, 0.6f, 0.01f);

    // The counterpart: a level manager with default values must leave the lighting alone.
    auto plain = AddTemplate("plain", R"({"object": {"name": "Plain", "components": [{"type": "LevelManager"}]}})");
    engine::GameObject& unlit = engine::Instantiate(*plain);
    Frames(1);
    EXPECT_EQ(unlit.GetComponent<engine::RenderSettings>(), nullptr) << "no override, no settings of its own";
}

}  // namespace
}  // namespace game::testing
