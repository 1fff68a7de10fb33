/*
 * Drives a GameManager through start-up, its per-frame work and level switches by stepping a
 * simulated clock of 60 frames a second and checking what the manager exposes after chosen frames.
 * A typical test registers content with AddGameContent, creates the game with StartGame or
 * StartAndInitialise, advances it with Frames or RunUntil, then reads the manager's state, its
 * save data or the save file. Content and extra engine systems have to be in place before the game
 * starts. Switch tests add a journal that records callbacks with their times, and the navigation
 * tests add a bake function they can hold back, which brings in a second thread and real time.
 */
#include "game/flow/GameManager.h"

#include "core/TimeScaleManager.h"
#include "engine/navigation/HeldNavBake.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/flow/FlowTestWorld.h"
#include "save/SaveDataFunctions.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace game::testing {
namespace {

using engine::LogLevel;
using ::testing::ElementsAre;

// ---------------------------------------------------------------------------------------------- start-up

class GameStartup : public FlowTestWorld {
protected:
    // Set in the constructor, which runs before SetUp and the test body, so the delay is in place
    // before StartGame.
    GameStartup() { m_adsDelay = 1; }
};

TEST_F(GameStartup, WaitsForTheAdSdkThenLoadsLevelZeroThenWaitsForConsentBeforeInit) {
    AddGameContent();
    GameManager& manager = StartGame();
    EXPECT_TRUE(manager.IsNewInstall());
    // 50 frames are about 0.83 s, still inside the ad SDK's delay of one second.
    Frames(50);
    EXPECT_EQ(GameManager::State(), GameManagerState::NotInit);
    EXPECT_EQ(Level(), nullptr) << "no level before the ad SDK reports";

    ASSERT_TRUE(GetEngine().RunUntil([this] { return Level() != nullptr; }, 40));
    EXPECT_GE(GetTime().UnscaledTime(), 1.0);
    EXPECT_EQ(GameManager::State(), GameManagerState::InitInProgress);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);
    EXPECT_TRUE(m_log.Contains(LogLevel::Info, "GameManager_Init: waiting for GDPR."));

    // The consent dialog may take any time; the level plays but nothing is saved, not even on pause.
    Frames(300);
    ASSERT_TRUE(m_dialog.IsShown());
    EXPECT_EQ(GameManager::State(), GameManagerState::InitInProgress);
    GetTime().NotifyApplicationPause(true);
    GetTime().NotifyApplicationPause(false);
    // One more frame, so that a save put off from the pause to the next update would show up here
    // too.
    Frames(1);
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(manager.AutoSaveTimer().State() == TimerState::Running);

    m_dialog.Reply(true);
    ASSERT_TRUE(GetEngine().RunUntil([] { return GameManager::IsInitialized(); }, 10));
    EXPECT_TRUE(manager.SaveManager().HasUserConsentAdvertising());
    EXPECT_TRUE(manager.SaveManager().HasUserConsentAnalytics());
    EXPECT_EQ(manager.AutoSaveTimer().State(), TimerState::Running);
    EXPECT_EQ(m_services->LocalAds().UserId(), m_services->Identity().AppUserId());
    EXPECT_TRUE(m_services->LocalAttribution().IsInitialized());
    EXPECT_TRUE(m_services->LocalMetrics().IsInitialized());
    EXPECT_FALSE(fs::exists(SaveFile())) << "the consent gate's own save came before Init";

    // Pausing the application now saves, and pauses the game until it resumes.
    GetTime().NotifyApplicationPause(true);
    // The file was absent just above, so its presence shows that the pause itself wrote it, not
    // the auto-save.
    EXPECT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(TimeScaleManager::IsPaused());
    GetTime().NotifyApplicationPause(false);
    EXPECT_FALSE(TimeScaleManager::IsPaused());
}

class AdsNeverInitialise : public FlowTestWorld {
protected:
    AdsNeverInitialise() { m_adsNever = true; }
};

TEST_F(AdsNeverInitialise, KeepTheGameWithoutALevelWithNoTimeOut) {
    AddGameContent();
    StartGame();
    // 600 frames are ten seconds, ten times the delay used in the start-up test, so a fallback
    // after a few seconds would be noticed.
    Frames(600);
    EXPECT_EQ(GameManager::State(), GameManagerState::NotInit);
    EXPECT_EQ(Level(), nullptr);
}

TEST_F(FlowTestWorld, TheStartupCameraGoesOnTheEleventhFrameAfterInit) {
    AddGameContent();
    StartAndInitialise();
    engine::GameObject* camera = Manager().m_cameraStartup.Get();
    ASSERT_NE(camera, nullptr);
    // StartAndInitialise has to return with the frame count still at zero: ten frames then give
    // exactly 10 with the camera on, and the eleventh turns it off.
    Frames(10);
    EXPECT_EQ(Manager().FrameCountAfterInit(), 10);
    EXPECT_TRUE(camera->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(camera->ActiveSelf());
}

TEST_F(FlowTestWorld, ASecondGameManagerDestroysItself) {
    AddGameContent();
    GameManager& first = StartGame();
    // Held through a Ref because the object is expected to be gone after the next frame; the Ref
    // then tests false instead of dangling.
    engine::Ref<engine::GameObject> second = &engine::Instantiate(*Content().FindTemplate("game"));
    Frames(1);
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_FALSE(second);
}

TEST_F(FlowTestWorld, ConsentDeclinedStillOpensTheGateAndKeepsTheLoadingPanelUp) {
    AddGameContent();
    StartAndInitialise(false);
    // A refusal is still an answer, so initialisation completes; what the player sees of it is the
    // loading panel staying active.
    EXPECT_TRUE(Manager().loadingPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(m_services->LocalAds().HasUserConsent(), std::optional<bool>(true));
}

// ---------------------------------------------------------------------------------------------- per frame

TEST_F(FlowTestWorld, AutoSaveRunsOnUnscaledTimeWhilePaused) {
    AddGameContent();
    StartAndInitialise();
    ASSERT_FALSE(fs::exists(SaveFile()));
    TimeScaleManager::Pause();
    const float playTimeBefore = Manager().SaveManager().Data().m_totalPlayTime;
    // 59 s without a file and then 61 s with one bracket the auto-save interval between the two.
    // The game is paused throughout, so a timer on scaled time would not have moved.
    Frames(59 * 60);
    EXPECT_FALSE(fs::exists(SaveFile()));
    Frames(2 * 60);
    EXPECT_TRUE(fs::exists(SaveFile()));
    // Play time counts the same paused frames: 59 s plus 2 s is 61 s, with 0.1 s left for rounding
    // over thousands of small float additions.
    EXPECT_NEAR(Manager().SaveManager().Data().m_totalPlayTime - playTimeBefore, 61.f, 0.1f);
    // The pause is set through static functions, so it is undone here and not left standing for
    // whatever runs next.
    TimeScaleManager::Unpause();
}

// The wait is measured in game time. The hits have waited 20 frames (0.33 s) without showing, the
// 60 paused frames add nothing, and 15 more make 35 frames (0.58 s), by which time the number is
// up. Had the pause counted, the numbers would have appeared during it.
TEST_F(FlowTestWorld, DamageNumbersShowAtOnceForKillsAndLaterOtherwise) {
    AddGameContent();
    StartAndInitialise();
    auto* hero = Level()->Player()->GetComponent<FakeCharacter>();
    engine::GameObject& other = Create("Other");
    auto& goner = other.AddComponent<FakeCharacter>();

    hero->Hit(3);
    goner.Hit(2);
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_EQ(Manager().PendingDamageNumbers(), 2u);
    // Destroyed while its number is still pending, so the manager has to cope with an entry whose
    // character is gone by the time it falls due.
    GetWorld().Destroy(other);
    Frames(20);
    EXPECT_TRUE(ShownTexts().empty());

    TimeScaleManager::Pause();   // game time stops, and the numbers wait
    Frames(60);
    EXPECT_TRUE(ShownTexts().empty());
    TimeScaleManager::Unpause();
    Frames(15);
    ASSERT_EQ(ShownTexts().size(), 1u) << "the destroyed character's number is dropped";
    EXPECT_EQ(ShownTexts()[0].amount, 3);
    EXPECT_EQ(ShownTexts()[0].position, hero->GetTransform().Position());
    EXPECT_EQ(Manager().PendingDamageNumbers(), 0u);

    // No frame runs between this hit and the check, so a killing hit has to show its number within
    // the call and skip the pending list.
    hero->Hit(50);   // lethal
    ASSERT_EQ(ShownTexts().size(), 2u);
    EXPECT_EQ(ShownTexts()[1].amount, 50);
}

TEST_F(FlowTestWorld, VibrateFollowsThePlayersSetting) {
    AddGameContent();
    StartGame();
    int pulses = 0;
    // The subscription is kept in a local so that it lasts for both calls; a discarded one could
    // end before the first pulse.
    auto subscription = m_platform->GetHaptics().OnPulse.Subscribe([&](engine::HapticPulse) { ++pulses; });
    GameManager::Vibrate(4);
    EXPECT_EQ(pulses, 1);
    // Changed directly in the save data between two equal calls: the count staying at 1 shows that
    // the setting is read at the time of the call.
    Manager().SaveManager().Data().m_settings.vibration = false;
    GameManager::Vibrate(4);
    EXPECT_EQ(pulses, 1);
}

TEST_F(FlowTestWorld, ThePlayersGraphicsQualityReachesTheRenderer) {
    // Added before the game starts, so the manager finds a renderer from its first frame on.
    engine::RenderSystem& render = GetEngine().AddSystem(engine::RenderSystem::CreateNull());
    AddGameContent();
    StartGame();
    EXPECT_EQ(render.QualityLevel(), 0);
    Manager().SaveManager().Data().m_settings.graphicsQuality = 2;
    // Writing the field notifies nobody, so the manager has to carry the value over to the
    // renderer in its own frame update.
    Frames(1);
    EXPECT_EQ(render.QualityLevel(), 2);
}

// ---------------------------------------------------------------------------------------------- level switching

struct GuardCase {
    const char* name;
    LevelType type;
    int index;
    // Whether the manager should be switching right after the call; false means the call was
    // dropped.
    bool switches;
};

class SwitchGuards : public FlowTestWorld, public ::testing::WithParamInterface<GuardCase> {};

// The start level is Peaceful 0, in a game with three main levels and one dungeon. The flag is
// read without running a frame, so the guard has to decide inside SwitchLevel itself.
TEST_P(SwitchGuards, DropCallsForTheSameLevelOrAnIndexOutsideTheList) {
    AddGameContent(3, 1);
    StartAndInitialise();
    Manager().SwitchLevel(GetParam().type, GetParam().index, "", false);
    EXPECT_EQ(Manager().IsSwitchingLevel(), GetParam().switches);
}

// Both ends of the list are covered: of three main levels, 2 is the last valid index, while 3 and
// -1 are refused. Dungeon 0 shares its index with the current level but not its type, so it counts
// as another level and the guard must compare both.
INSTANTIATE_TEST_SUITE_P(Flow, SwitchGuards, ::testing::Values(
    GuardCase{"same_level", LevelType::Peaceful, 0, false},
    GuardCase{"past_the_list", LevelType::Peaceful, 3, false},
    GuardCase{"negative", LevelType::Peaceful, -1, false},
    GuardCase{"other_main_level", LevelType::Peaceful, 2, true},
    GuardCase{"same_index_other_type", LevelType::Dungeon, 0, true},
    GuardCase{"past_the_dungeons", LevelType::Dungeon, 1, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Notes the order of everything a switch raises, with the unscaled time of each.
class SwitchJournal final : public IEventListener {
public:
    SwitchJournal() {
        EventManager::AddListener(this, LoadingScenePrefabEvent::ID);
        m_start = GameManager::OnSwitchLevelStart().Subscribe([this](LevelType, int i) { Note("start " + std::to_string(i)); });
        m_end = GameManager::OnSwitchLevelEnd().Subscribe([this](LevelType, int i) { Note("end " + std::to_string(i)); });
        m_ended = LevelManager::OnLevelEnded().Subscribe([this](LevelType, int i) { Note("ended " + std::to_string(i)); });
    }
    // The event manager was given a plain pointer to this journal, so it has to be withdrawn
    // before the journal dies.
    ~SwitchJournal() override { EventManager::RemoveListener(this, LoadingScenePrefabEvent::ID); }
    void OnEvent(const BaseEvent& event) override {
        // The result is used without a null check because the journal is registered for this one
        // event ID.
        const auto* load = event.As<LoadingScenePrefabEvent>();
        Note(std::string(load->newSceneLoaded ? "loaded " : "loading ") + std::to_string(load->newSceneIndex));
        // Looked up at the moment the load begins. Checking after the switch would also accept a
        // save written too late.
        if (!load->newSceneLoaded) savedBeforeLoad = fs::exists(saveFile);
    }
    // Both vectors grow together, so times[i] belongs to entries[i] as long as neither is cleared
    // on its own.
    void Note(std::string what) {
        entries.push_back(what);
        times.push_back(engine::Time::Current().UnscaledTime());
    }
    std::vector<std::string> entries;
    std::vector<double> times;
    // To be set before the switch begins, since it is read when the load event arrives.
    fs::path saveFile;
    bool savedBeforeLoad = false;

private:
    engine::Subscription m_start, m_end, m_ended;
};

// The leaving level's "ended" is raised from the switch start, so the two come in subscription order; the load
// and the end follow.
void ExpectSwitchSequence(const std::vector<std::string>& entries, int from, int to) {
    // Guards the iterator arithmetic below. A failed ASSERT leaves just this helper, and the
    // calling test goes on. For a switch from 0 to 1 the five entries are "start 1" and "ended 0"
    // in either order, then "loading 1", "loaded 1" and "end 1".
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(entries.begin(), entries.begin() + 2),
                ::testing::UnorderedElementsAre("start " + std::to_string(to), "ended " + std::to_string(from)));
    EXPECT_THAT(std::vector<std::string>(entries.begin() + 2, entries.end()),
                ElementsAre("loading " + std::to_string(to), "loaded " + std::to_string(to), "end " + std::to_string(to)));
}

TEST_F(FlowTestWorld, ASwitchSavesWaitsTheFadeAndTheMinimumAndRaisesItsCallbacksInOrder) {
    AddGameContent();
    StartAndInitialise();
    SwitchJournal journal;
    journal.saveFile = SaveFile();
    const double start = GetTime().UnscaledTime();

    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    Manager().SwitchLevel(LevelType::Peaceful, 2, "", false);   // dropped, not queued
    // The save data names the target as soon as the call returns. Reading 1 after both calls shows
    // that the second one changed nothing.
    EXPECT_EQ(Manager().SaveManager().Data().m_levelIndex, 1);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));

    ExpectSwitchSequence(journal.entries, 0, 1);
    EXPECT_TRUE(journal.savedBeforeLoad);
    // Entry 2 is "loading 1". The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(journal.times[2] - start, 0.25 - 1e-6) << "the load waits for the fade";
    // Entry 4 is "end 1". The switch can end only on a frame boundary, so one and a half frames
    // (0.025 s) are allowed.
    EXPECT_NEAR(journal.times[4] - start, 1.0, 1.5 / 60.0) << "and the switch for the minimum loading time";
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
    // The old level is looked up one frame after the end, which gives its destruction time to
    // complete.
    Frames(1);
    EXPECT_EQ(GetWorld().FindByName("Main_0"), nullptr) << "the old level is gone";

    // And back: 1 → 0 raises the same sequence.
    journal.entries.clear();
    Manager().SwitchLevel(LevelType::Peaceful, 0, "", false);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
    ExpectSwitchSequence(journal.entries, 1, 0);
    // Read back from disk to show that the switch wrote these values out. The level just left, 1,
    // is the last peaceful one, and 0 is the new current level.
    const std::optional<SaveData> file = SaveDataFunctions::Load(SaveFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->m_levelIndex, 0);
    EXPECT_EQ(file->m_lastPeacefulLevelIndex, 1);
}

struct MinimumCase {
    const char* name;
    float fade;
    double endsAfter;   // seconds of unscaled time from the call
};

class SwitchMinimum : public FlowTestWorld, public ::testing::WithParamInterface<MinimumCase> {};

// Fade and minimum run side by side from the call, so the longer one decides: a fade of 0.2 s ends
// at 1.0 s, and one of 1.5 s ends at 1.5 s, not at 2.5 s.
TEST_P(SwitchMinimum, ASwitchLastsAtLeastTheMinimumLoadingTime) {
    AddGameContent();
    StartAndInitialise();
    auto fade = std::make_shared<UIWindowAnimationData>();
    fade->m_animations[0].m_steps[0].duration = GetParam().fade;
    // Replaced after initialisation, so the manager has to read the fade when a switch begins and
    // not keep a duration from start-up.
    Manager().m_loadingScreenFadeAnim = engine::AssetRef<UIWindowAnimationData>("fade", fade);
    const double start = GetTime().UnscaledTime();
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 400));
    EXPECT_NEAR(GetTime().UnscaledTime() - start, GetParam().endsAfter, 2.5 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Flow, SwitchMinimum, ::testing::Values(
    MinimumCase{"short_fade_waits_the_rest", 0.2f, 1.0},
    MinimumCase{"long_fade_ends_at_once", 1.5f, 1.5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FlowTestWorld, LeavingForAnArenaRemembersTheLastPeacefulLevel) {
    AddGameContent();
    StartAndInitialise();
    // An ASSERT inside the lambda returns from the lambda alone, so a switch that hangs is
    // reported but the test continues to its later checks.
    auto runSwitch = [this](LevelType type, int index) {
        Manager().SwitchLevel(type, index, "", false);
        ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
    };
    // Level 2 is visited first because the game starts in 0; a return to 0 could not be told apart
    // from a default value.
    runSwitch(LevelType::Peaceful, 2);
    runSwitch(LevelType::Dungeon, 0);
    EXPECT_EQ(Manager().SaveManager().Data().m_lastPeacefulLevelIndex, 2);
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Dungeon);
    Manager().SwitchLevelToLastPeaceful(false);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Peaceful);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 2);
}

TEST_F(FlowTestWorld, ASwitchClosesTheWindowsOfTheThreeLayers) {
    // The extra JSON begins with a comma because it is appended to a list that already has
    // entries.
    AddGameContent(3, 1, "", R"(, {"name": "Windows", "components": [{"type": "FakeWindows"}]})");
    StartAndInitialise();
    auto* windows = dynamic_cast<FakeWindows*>(Manager().WindowManager());
    ASSERT_NE(windows, nullptr);
    // The windows are checked without running a frame, so they have to be closed within the call,
    // and in the listed order.
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    EXPECT_THAT(windows->closedLayers, ElementsAre(LayerNumber(UILayer::NpcWindow), LayerNumber(UILayer::Default),
                                                         LayerNumber(UILayer::PopupWindow)));
}

TEST_F(FlowTestWorld, PoolsAreFilledAtStartupAndEmptiedWhenALevelIsReplaced) {
    AddGameContent();
    StartAndInitialise();
    ObjectHandle a = GameManager::AcquireNewLoot(LootType::Stone, {1, 2, 3});
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.obj->GetTransform().Position(), engine::Vector3(1, 2, 3));
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
    // The handle's object can still be read after the switch: the pool switches its objects off
    // for reuse and does not destroy them with the level.
    EXPECT_FALSE(a.obj->ActiveSelf()) << "the pool took its object back";
    EXPECT_FALSE(GameManager::AcquireNewLoot(LootType::Invalid, {}).IsValid());
}

// ---------------------------------------------------------------------------------------------- navigation

// Levels whose navigation is baked by an engine navigation system with a held bake function: the start-up level
// bakes at once, a switch bakes on the worker and the test decides when that bake may go on.
class SwitchNavigation : public FlowTestWorld {
protected:
    void SetUp() override {
        FlowTestWorld::SetUp();
        // NavLevel's content refers to this layer by name, so the name has to exist before such a
        // level is loaded.
        engine::Layers::SetName(8, "Ground");
        m_navigation = &GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>(m_held.Function()));
        m_navigation->SetBakeWait(engine::NavBakeWait::Frames);   // as in a windowed run
        AddGameContent();
    }

    // A main-world level with a ground of the given size (none for 0), so each size bakes to its own navmesh.
    engine::AssetRef<engine::Template> NavLevel(const std::string& name, int groundSize) {
        std::string ground;
        if (groundSize > 0) {
            // The box is one unit high and centred at -0.5, which puts its top at height 0, where
            // the player stands and where the tests sample.
            ground = R"(, {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "scale": [)" +
                     std::to_string(groundSize) + ", 1, " + std::to_string(groundSize) +
                     R"(], "components": [{"type": "BoxCollider"}]})";
        }
        AddContent("levels/" + name, R"({"object": {"name": ")" + name + R"(", "components": [
            {"type": "LevelManager", "m_levelType": "Peaceful",
             "m_navMeshData": {"enabled": true, "walkableLayers": ["Ground"]}}], "children": [
            {"name": "Player", "tag": "Player", "position": [1, 0, 2],
             "components": [{"type": "FakeInventory"}, {"type": "FakeCharacter"}]})" + ground + "]}}");
        // The template is looked up by name, so AddContent has to come first.
        return {"levels/" + name, Content().FindTemplate("levels/" + name)};
    }

    void StartWith(std::vector<engine::AssetRef<engine::Template>> levels) {
        // The list is swapped after the manager exists but before a frame has run, so start-up
        // loads level 0 from these levels and not from the default content.
        StartGame().m_mainWorldLevels = std::move(levels);
        ASSERT_TRUE(GetEngine().RunUntil([this] { return m_dialog.IsShown(); }, 600));
        m_dialog.Reply(true);
        ASSERT_TRUE(GetEngine().RunUntil([] { return GameManager::IsInitialized(); }, 60));
    }

    // Frames with a short pause between them until the switch ends, bounded far past any real bake.
    bool FinishSwitch() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Manager().IsSwitchingLevel() && std::chrono::steady_clock::now() < giveUp) {
            // The bake runs on another thread in real time, while frames pass on the simulated
            // clock. Without the sleep, thousands of frames could go by before the worker gets
            // anywhere.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        return !Manager().IsSwitchingLevel();
    }

    engine::HeldNavBake m_held;
    // Not owned: the engine received the system through a unique_ptr, and this points into it.
    engine::NavigationSystem* m_navigation = nullptr;
};

TEST_F(SwitchNavigation, AFirstVisitWaitsForItsBakeWhichNoFrameRuns) {
    StartWith({NavLevel("nav_0", 20), NavLevel("nav_1", 30)});
    EXPECT_EQ(m_held.Calls(), 0) << "the start-up level bakes at once";
    EXPECT_NE(Manager().LevelLoader()->NavMeshId(), 0u);

    SwitchJournal journal;
    const double start = GetTime().UnscaledTime();
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    // Half a second, which is past the fade of 0.25 s, so the level has been loaded and its bake
    // requested.
    Frames(30);
    // Blocks in real time until the worker has entered the bake; the simulated frames say nothing
    // about how far that thread has got.
    ASSERT_TRUE(m_held.AwaitCalls(1));
    // Together with the 30 frames above this makes 120, or 2 s. The level is loaded by then, and
    // the missing "end 1" can only be due to the held bake.
    Frames(90);   // past twice the minimum loading time
    EXPECT_TRUE(Manager().IsSwitchingLevel());
    EXPECT_THAT(journal.entries, ::testing::Contains("loaded 1"));
    EXPECT_THAT(journal.entries, ::testing::Not(::testing::Contains("end 1")));
    EXPECT_EQ(m_held.Calls(), 1);
    EXPECT_NE(m_held.BakeThread(), std::this_thread::get_id());
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u) << "the old level's navmesh went with it";

    m_held.Release();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(journal.entries.back(), "end 1");
    EXPECT_GE(journal.times.back() - start, 2.0);
    EXPECT_NE(Manager().LevelLoader()->NavMeshId(), 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
    // A ground of 30 reaches from -15 to 15 and includes the point at 12. The old ground of 20
    // ends at 10, well beyond the search radius of 0.5, so a leftover navmesh would fail here.
    EXPECT_TRUE(m_navigation->SamplePosition({12, 0, 12}, 0.5f)) << "the new level's larger ground";
}

TEST_F(SwitchNavigation, OnASimulatedClockASlowBakeIsAwaitedInTheLastFrameSoTheSwitchEndsOnTime) {
    m_navigation->SetBakeWait(engine::NavBakeWait::Worker);
    StartWith({NavLevel("nav_0", 20), NavLevel("nav_1", 30)});
    // In this mode the frame itself blocks on the worker, so the test gets no chance to call
    // Release; the hold has to end by itself.
    m_held.HoldAtMost(std::chrono::milliseconds(300));
    const double start = GetTime().UnscaledTime();
    const auto wallStart = std::chrono::steady_clock::now();
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
    // Two clocks are compared: the simulated one shows the usual 1 s, while at least 300 ms of
    // real time show that the bake was truly waited for.
    EXPECT_NEAR(GetTime().UnscaledTime() - start, 1.0, 2.5 / 60.0) << "the same frame however slow the bake";
    EXPECT_GE(std::chrono::steady_clock::now() - wallStart, std::chrono::milliseconds(300));
    EXPECT_EQ(m_held.Calls(), 1);
    EXPECT_NE(Manager().LevelLoader()->NavMeshId(), 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
}

TEST_F(SwitchNavigation, ASwitchToACachedLevelEndsAtTheMinimumWithoutTheWorker) {
    StartWith({NavLevel("nav_0", 20), NavLevel("nav_1", 30)});
    m_held.Release();
    // This first visit is what puts level 1 in the cache, at the cost of the one call counted
    // below.
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(FinishSwitch());
    ASSERT_EQ(m_held.Calls(), 1);

    m_held.Release(false);   // a bake now would hold the switch for seconds
    // The game stands in level 1 here, so going to 0 and then back to 1 makes both steps real
    // switches that the same-level guard lets through.
    for (int target : {0, 1}) {   // baked at start-up, then by the worker
        const double start = GetTime().UnscaledTime();
        Manager().SwitchLevel(LevelType::Peaceful, target, "", false);
        ASSERT_TRUE(GetEngine().RunUntil([&] { return !Manager().IsSwitchingLevel(); }, 200));
        EXPECT_NEAR(GetTime().UnscaledTime() - start, 1.0, 2.5 / 60.0) << "to level " << target;
        EXPECT_NE(Manager().LevelLoader()->NavMeshId(), 0u);
    }
    // Still the one call from the first visit, so both switches took their navmesh from the cache.
    EXPECT_EQ(m_held.Calls(), 1);
    EXPECT_EQ(m_navigation->RegisteredCount(), 1u);
}

TEST_F(SwitchNavigation, AFailedBakeStillEndsTheSwitchWithALevelWithoutNavigation) {
    StartWith({NavLevel("nav_0", 20), NavLevel("bare", 0)});
    m_held.Release();
    // Emptied so that the error found below can only come from this switch and not from start-up.
    m_log.Clear();
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "NavMesh bake failed: no walkable geometry"));
    // An id of 0 stands for no navmesh, unlike the levels above whose bakes succeeded.
    EXPECT_EQ(Manager().LevelLoader()->NavMeshId(), 0u);
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    EXPECT_FALSE(m_navigation->SamplePosition({0, 0, 0}, 1.f));
}

TEST_F(SwitchNavigation, QuittingDuringABakeStopsItAndLetsTheSwitchEnd) {
    StartWith({NavLevel("nav_0", 20), NavLevel("nav_1", 30)});
    Manager().SwitchLevel(LevelType::Peaceful, 1, "", false);
    Frames(30);
    ASSERT_EQ(m_navigation->PendingBakeCount(), 1u);
    ASSERT_TRUE(m_held.AwaitCalls(1)) << "the worker has taken the bake, so the quit cancels a running one";
    GetTime().NotifyApplicationQuit();
    // The request is dropped during the notification itself, while the worker may need a little
    // longer to notice, hence the polling below.
    EXPECT_EQ(m_navigation->PendingBakeCount(), 0u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_held.SawCancel() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(m_held.SawCancel()) << "the held bake let go without a release";
    // The switch was waiting for a bake that will not deliver, so a cancelled bake has to count as
    // finished, with nothing registered.
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(m_navigation->RegisteredCount(), 0u);
    // A bake still running when the engine goes down: tearing down must neither hang nor touch a dead level.
    Manager().m_mainWorldLevels.push_back(NavLevel("nav_2", 40));
    Manager().SwitchLevel(LevelType::Peaceful, 2, "", false);
    Frames(30);
    // The test ends on purpose with this bake pending and no Release, which leaves the fixture's
    // teardown to deal with a running worker.
    EXPECT_EQ(m_navigation->PendingBakeCount(), 1u);
}

}  // namespace
}  // namespace game::testing
