// Scenarios of the whole game, headless, on the shipped content: the start-up of a new install, auto-save, level
// switches, a restart from the saved file, quitting, and content that refuses to start.
#include "app/tallowmere/GameContent.h"
#include "app/tallowmere/GameSession.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/TimeScaleManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Tags.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterAnimator.h"
#include "game/economy/ConstructionTrigger.h"
#include "game/economy/EffectPool.h"
#include "game/economy/LootHolder.h"
#include "game/economy/Loot.h"
#include "game/economy/LootRequirement.h"
#include "game/economy/Resource.h"
#include "game/economy/SquashEffect.h"
#include "game/economy/TreeObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LoadingPanel.h"
#include "game/shared/NumberFormat.h"
#include "save/SaveDataFunctions.h"
#include "save/manager/UUID.h"
#include "app/tallowmere/SessionScenario.h"
#include "sdk/SdkServices.h"
#include "ui/framework/UIConsentWindow.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/LootCountManager.h"
#include "ui/game/SaveNotice.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Adds to the session fixture what the scenarios share: waits counted in simulated frames, level
// switches, access to the save file and a scripted finger or key. The helpers look up the engine
// and the game manager on each call, so they go on working after a test launches a second session.
class GameScenario : public SessionScenario {
protected:
    // The limit is simulated time at 60 frames a second, not wall time: 0.2 seconds become 12
    // frames and 5 seconds become 300. The result tells whether the condition was met within them,
    // so callers assert on it.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    // Thirty simulated seconds, 1800 frames, leave room for the boot scene, the wait for the ad
    // SDK and the consent answer before Init is done.
    bool RunUntilInit() {
        return RunUntil([] { return GameManager::IsInitialized(); }, 30);
    }
    // SwitchLevel has to raise the switching flag before it returns. Without the first assertion a
    // dropped request would pass for a finished switch, because the wait below ends as soon as the
    // flag is down.
    void RunSwitch(LevelType type, int index) {
        GameManager::Instance()->SwitchLevel(type, index, "", false);
        ASSERT_TRUE(GameManager::Instance()->IsSwitchingLevel());
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5));
    }
    fs::path SaveFile() const { return m_root / "data" / "Tallowmere.dat"; }
    // Reads the file afresh on each call and gives an empty optional when no record can be loaded,
    // so a test has to check the result before it looks at a field.
    std::optional<SaveData> SavedRecord() const { return SaveDataFunctions::Load(SaveFile()); }
    // Unscaled time runs on while the game is paused, and it is the clock SwitchWatch notes its
    // events in, so the two can be subtracted from each other.
    double Now() { return Engine().GetTime().UnscaledTime(); }

    // A scripted finger on the on-screen joystick, steering in world terms: screen y grows downward and world +Z
    // is up on the stick. A push lands two input frames on, so it never shares a frame with the press.
    void PressStick() { Finger().Press(InputFrame() + 1, kStick); }
    // Only the direction counts, not the distance: the stick is pushed a full 80 pixels whatever
    // the length. For (3, 5, 4) the height is dropped, the rest normalises to (0.6, 0, 0.8), and
    // the finger goes to (270 + 48, 760 - 64) = (318, 696).
    void PushStick(const engine::Vector3& direction) {
        const engine::Vector3 way = engine::Normalized(Flat(direction));
        Finger().Move(InputFrame() + 2, kStick + engine::Vector2(way.x, -way.z) * 80.f);
    }
    // Brings the finger back to the point where it was pressed without lifting it, so the hero
    // stops and a later PushStick can steer again with no new press.
    void CentreStick() { Finger().Move(InputFrame() + 2, kStick); }
    void ReleaseStick() { Finger().Release(InputFrame() + 1, kStick); }
    // No key-up is ever scripted here, so the key stays down for as long as this input source is
    // in use. Tests rely on that to go on walking after a wait.
    void HoldKey(engine::Key key) { Finger().KeyDown(InputFrame() + 1, key); }
    // Drops the height, so that distances and directions are taken along the ground. A hero
    // settling on the floor or a tree with a raised origin then changes nothing.
    static engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.f, v.z}; }

    // The live level's tree nearest to a point.
    static TreeObject* NearestTree(const engine::Vector3& from) {
        // Needs a loaded level. The trees are collected anew on each call, so the pointer returned
        // is good only as long as that level and that tree exist.
        std::vector<TreeObject*> trees;
        GameManager::CurrentLevel()->GetGameObject().GetComponentsInChildren(trees);
        const auto distance = [&](const TreeObject* tree) {
            return engine::Distance(Flat(tree->GetTransform().Position()), Flat(from));
        };
        const auto nearest = std::min_element(trees.begin(), trees.end(),
                                              [&](const TreeObject* a, const TreeObject* b) { return distance(a) < distance(b); });
        // With no tree in the level min_element returns the end, which must not be dereferenced.
        // The caller gets null instead and asserts on it.
        return nearest == trees.end() ? nullptr : *nearest;
    }


private:
    // The point on the screen where the finger goes down. Pushes are offsets from it, so press,
    // push and release have to share this one value.
    static constexpr engine::Vector2 kStick {270.f, 760.f};
    engine::Input& Pointer() { return *Engine().GetSystem<engine::Input>(); }
    int InputFrame() { return Pointer().Frame(); }
    // Puts a scripted source into the input system at first use, and again when the current source
    // is another one, as after a new launch. It replaces whatever source was set, so from then on
    // the game gets only what the test scripts.
    engine::ScriptedInputSource& Finger() {
        if (!m_finger || Pointer().Source() != m_finger) {
            auto script = std::make_unique<engine::ScriptedInputSource>();
            m_finger = script.get();
            // Ownership passes to the input system here, which is why the plain pointer is taken
            // one line earlier.
            Pointer().SetSource(std::move(script));
        }
        return *m_finger;
    }
    // Does not own the source. It is compared with the input system's current source before each
    // use.
    engine::ScriptedInputSource* m_finger = nullptr;
};

// Follows a first start through its stages: the game scene, level 0 once the ad SDK is ready, the
// wait for consent, Init, and the quit that writes the first record. After each stage the test
// checks that the next one has not begun early.
TEST_F(GameScenario, ANewInstallBootsWaitsForTheAdSdkLoadsLevelZeroAndSavesOnlyOnceConsentIsDone) {
    m_options.consent = "";   // the dialog waits until the test answers it
    Launch();
    // Minus one means not seen yet. Each time is written at the first poll that finds the object
    // and then left alone, so the difference further down is the wait between the scene and the
    // level.
    double gameSceneAt = -1, levelAt = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (gameSceneAt < 0 && GameManager::Instance()) gameSceneAt = Now();
        if (levelAt < 0 && GameManager::CurrentLevel()) levelAt = Now();
        return levelAt >= 0;
    }, 10));
    EXPECT_GT(gameSceneAt, 0) << "the boot scene came first";
    EXPECT_GE(levelAt - gameSceneAt, 1.0) << "level 0 waits for the ad SDK's second";
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);
    EXPECT_EQ(GameManager::CurrentLevel()->GetGameObject().Name(), "Level_Main_0");
    EXPECT_EQ(GameManager::State(), GameManagerState::InitInProgress);
    EXPECT_TRUE(GameManager::Instance()->IsNewInstall());

    // Two seconds without an answer must change nothing: the state stays at InitInProgress and no
    // file appears.
    Engine().RunFrames(120);
    EXPECT_EQ(GameManager::State(), GameManagerState::InitInProgress);
    EXPECT_TRUE(m_session->Services().Consent().IsDialogShowing() || !m_session->Services().Consent().IsFlowDone());
    EXPECT_FALSE(fs::exists(SaveFile()));

    // The player accepts in the game's consent window.
    UIConsentWindow* window = nullptr;
    // The window is found by its type among the elements of the UI manager. One that is not
    // waiting for an answer is passed over, so a hidden or answered window cannot be taken by
    // mistake.
    for (UIElement* element : GameUIManager::Instance()->GetAllUIElements(5)) {
        if (auto* consent = dynamic_cast<UIConsentWindow*>(element); consent && consent->IsWaitingForAnswer()) window = consent;
    }
    ASSERT_NE(window, nullptr) << "the consent window waits for the answer";
    window->Answer(true);
    ASSERT_TRUE(RunUntilInit());
    EXPECT_FALSE(fs::exists(SaveFile())) << "no save before Init, and none at Init";

    // The file did not exist just before, so the record read next must come from this quit.
    m_session->Quit();
    const std::optional<SaveData> record = SavedRecord();
    ASSERT_TRUE(record);
    // A new record starts with 10 of the third kind of loot and none of the others. The list is
    // compared as a whole, so an added kind of loot changes this expectation too.
    EXPECT_EQ(record->m_lootTypeCounts->Items(), (std::vector<int>{0, 0, 10, 0}));
    EXPECT_EQ(record->m_equippedSkins->Count(), 2);
    EXPECT_EQ(record->m_buffs->Count(), 4);
    EXPECT_TRUE(record->m_hasConsentAdvertising);
    EXPECT_NE(record->m_timeLastSave, 0);
}

// While the consent dialog waits, the hero stands still whatever the keys say and the loading panel shows (a new
// install has no GDPR consent); the answer frees the hero and takes the panel down only when consent was given.
TEST_F(GameScenario, TheWaitingConsentDialogHoldsTheHeroAndShowsTheLoadingPanelWithoutGdprConsent) {
    // One answer to the dialog and what the loading panel should do after it: it goes away on
    // consent and stays up when consent is declined.
    struct Case {
        const char* name;
        bool accept;
        bool panelAfter;
    };
    for (const Case& c : {Case{"accepted", true, false}, Case{"declined", false, true}}) {
        SCOPED_TRACE(c.name);
        // The old session ends before its data folder is removed, and both happen before the
        // launch. The second round is then a new install again; with the first round's record in
        // place the dialog would not come back.
        m_session.reset();
        fs::remove_all(m_options.dataDir);
        m_options.consent = "";
        Launch();
        UIConsentWindow* window = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            // The wait starts in the boot scene, where there is no UI manager yet. Until one
            // exists the loop walks an empty list and the poll goes on.
            for (UIElement* element : GameUIManager::Instance() ? GameUIManager::Instance()->GetAllUIElements(5)
                                                                 : std::vector<UIElement*>{}) {
                auto* consent = dynamic_cast<UIConsentWindow*>(element);
                if (consent && consent->IsWaitingForAnswer()) window = consent;
            }
            return window != nullptr;
        }, 10));
        const LoadingPanel* panel = GameManager::Instance()->loadingPanel.Get();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "no GDPR consent yet";

        // A Ref and not a plain pointer, since the hero is used across many frames in which the
        // game may destroy objects.
        const engine::Ref<engine::GameObject> player = GameManager::CurrentLevel()->Player();
        const engine::Vector3 start = player->GetTransform().Position();
        HoldKey(engine::Key::W);
        // The key is held for a whole second. The limit of 0.05 leaves room for small settling on
        // the ground, while a hero that walked would be far beyond it.
        Engine().RunFrames(60);
        EXPECT_LT(engine::Distance(Flat(player->GetTransform().Position()), Flat(start)), 0.05f)
            << "the hero waits for the answer";

        // W is still held from before the answer. The walk measured below therefore needs no new
        // input, only the release of the hero.
        window->Answer(c.accept);
        ASSERT_TRUE(RunUntilInit());
        EXPECT_EQ(panel->GetGameObject().ActiveSelf(), c.panelAfter);
        // The start point is taken again after Init, so any step made between the answer and the
        // end of Init does not count toward the walked distance.
        const engine::Vector3 freed = player->GetTransform().Position();
        Engine().RunFrames(60);
        EXPECT_GT(engine::Distance(Flat(player->GetTransform().Position()), Flat(freed)), 1.f)
            << "the answer lets the hero walk";
    }
}

// --consent accept answers with a tap and leaves the input to the person: what the source beneath sends passes
// through while the tap waits, and once the dialog is answered the game reads that source directly.
TEST_F(GameScenario, AScriptedConsentPassesThePersonsInputThroughAndThenStepsAside) {
    Launch();
    engine::Input& input = *Engine().GetSystem<engine::Input>();
    // Looks for a source by type below the one on top, which is how the test gets at the person's
    // input while the consent tap covers it.
    engine::ScriptedInputSource* person = input.SourceOfType<engine::ScriptedInputSource>();
    ASSERT_NE(person, nullptr);
    ASSERT_NE(input.Source(), person) << "the consent tap lies over it";
    // The key goes into the lower source only. If the game sees it as held, the source on top must
    // have passed it on.
    person->KeyDown(input.Frame() + 1, engine::Key::W);
    Engine().RunFrames(2);
    EXPECT_TRUE(input.KeyHeld(engine::Key::W)) << "a key pressed before the answer";

    ASSERT_TRUE(RunUntilInit());
    // The same object has to be on top, not just one of the same type: a replacement would have
    // lost the key that is held down.
    ASSERT_TRUE(RunUntil([&] { return input.Source() == person; }, 5)) << "the answered tap steps aside";
    EXPECT_TRUE(input.KeyHeld(engine::Key::W)) << "stepping aside releases nothing";
    const engine::Ref<engine::GameObject> player = GameManager::CurrentLevel()->Player();
    const engine::Vector3 start = player->GetTransform().Position();
    // No further key event is sent. The hero moves because the key pressed before the answer is
    // still down after the change of source.
    Engine().RunFrames(60);
    EXPECT_GT(engine::Distance(Flat(player->GetTransform().Position()), Flat(start)), 1.f) << "the person plays";
}

// The save must fall between second 59 and second 61. The game is paused throughout, so a timer
// that ran on scaled time would not get there and the file would be missing at the second check.
TEST_F(GameScenario, AutoSaveWritesAfterSixtySecondsOfUnscaledTimeEvenWhilePaused) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    TimeScaleManager::Pause();
    // 59 * 60 = 3540 frames, one second short of the interval. The 120 frames that follow carry
    // the clock to 61 seconds, past it.
    Engine().RunFrames(59 * 60);
    EXPECT_FALSE(fs::exists(SaveFile()));
    Engine().RunFrames(2 * 60);
    EXPECT_TRUE(fs::exists(SaveFile()));
    // The time scale is held by static functions and not by the session, so the test lifts the
    // pause it set before it ends.
    TimeScaleManager::Unpause();
}

// Notes what a switch raises, and whether the file was written and the old level still existed at the load.
class SwitchWatch final : public IEventListener {
public:
    // Registers the object's own address with the event manager and captures it in both
    // subscriptions, so a watch has to stay where it was made until it is destroyed.
    explicit SwitchWatch(fs::path file) : m_file(std::move(file)) {
        EventManager::AddListener(this, LoadingScenePrefabEvent::ID);
        m_start = GameManager::OnSwitchLevelStart().Subscribe([this](LevelType, int i) { Note("start", i); });
        m_end = GameManager::OnSwitchLevelEnd().Subscribe([this](LevelType, int i) { Note("end", i); });
    }
    // The event manager was given a plain pointer, so it has to be taken out by hand before the
    // object goes.
    ~SwitchWatch() override { EventManager::RemoveListener(this, LoadingScenePrefabEvent::ID); }
    // The event comes twice in a switch: first with newSceneLoaded false, as the load begins, then
    // with it true. Only at the first can the test learn whether the save came before the old
    // level went, so the file is read from disk right there.
    void OnEvent(const BaseEvent& event) override {
        const auto* load = event.As<LoadingScenePrefabEvent>();
        Note(load->newSceneLoaded ? "loaded" : "loading", load->newSceneIndex);
        if (!load->newSceneLoaded) {
            const std::optional<SaveData> saved = SaveDataFunctions::Load(m_file);
            // A record that cannot be loaded gives -1, which no level index matches, so the
            // comparison in the test fails and does not pass by accident.
            savedTarget = saved ? saved->m_levelIndex : -1;
            oldLevelAlive = static_cast<bool>(leaving);
        }
    }
    // The two lists grow together, so times[i] belongs to entries[i]. In a full switch index 1 is
    // the start of the load and index 3 the end of the switch.
    void Note(const char* what, int index) {
        entries.push_back(std::string(what) + " " + std::to_string(index));
        times.push_back(engine::Time::Current().UnscaledTime());
    }
    std::vector<std::string> entries;
    std::vector<double> times;
    // Set by the test before it asks for the switch. It turns false once the old level's object is
    // destroyed, both for the check at the load and for the one after the end.
    engine::Ref<engine::GameObject> leaving;
    // Minus two means that no load was seen at all, minus one that the file held no record at that
    // moment, and any other value is the saved level index.
    int savedTarget = -2;
    bool oldLevelAlive = false;

private:
    fs::path m_file;
    engine::Subscription m_start, m_end;
};

TEST_F(GameScenario, SwitchingZeroToOneAndBackSavesFirstWaitsAndDropsASecondRequest) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    // The second round begins where the first ended, in level 1, so the order of the pairs
    // matters. Each round has its own watch, and its lists start empty.
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 0}}) {
        SwitchWatch watch(SaveFile());
        watch.leaving = &GameManager::CurrentLevel()->GetGameObject();
        const double start = Now();
        GameManager::Instance()->SwitchLevel(LevelType::Peaceful, to, "", false);
        // Asked for while the first switch is under way, with an index neither round uses. If it
        // were accepted, a "start 2" would show up in the list or the run would end in level 2.
        GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 2, "", false);
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5));

        // The match is exact: these four notes, in this order and no others. A second start or a
        // repeated load fails here.
        EXPECT_THAT(watch.entries, ::testing::ElementsAre("start " + std::to_string(to), "loading " + std::to_string(to),
                                                          "loaded " + std::to_string(to), "end " + std::to_string(to)));
        EXPECT_EQ(watch.savedTarget, to) << "saved before the old level went";
        EXPECT_TRUE(watch.oldLevelAlive);
        EXPECT_GE(watch.times[1] - start, 0.35 - 1e-6) << "the load waits for the loading screen's fade";
        // The small tolerance takes up rounding in the summed frame times, which may leave a full
        // second a hair short.
        EXPECT_GE(watch.times[3] - start, 1.0 - 1e-6) << "the switch lasts the minimum loading time";
        // Events fall on frames, so the end may come a little after the full second. Two frames,
        // about 0.033 seconds, is the most allowed.
        EXPECT_LT(watch.times[3] - start, 1.0 + 2.0 / 60);
        EXPECT_EQ(GameManager::CurrentLevelIndex(), to);
        // The old level may outlive the switch by a frame, so its destruction is checked only
        // after one more has run.
        Engine().RunFrames(1);
        EXPECT_FALSE(watch.leaving);
        (void)from;
    }
}

TEST_F(GameScenario, TheFinishedBridgeOpensTheExitAndWalkingIntoItSwitchesLevels) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    // The level, its hero and the loot holder found here belong to level 0. They are used only
    // until the switch; the checks after it ask the game manager again.
    LevelManager* level = GameManager::CurrentLevel();
    engine::Transform* exitTransform = level->GetGameObject().GetTransform().Find("Exit_To_StoneHills");
    engine::Transform* bridge = level->GetGameObject().GetTransform().Find("BridgePad");
    engine::GameObject* player = level->Player();
    ASSERT_NE(exitTransform, nullptr);
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(player, nullptr);
    engine::GameObject& exit = exitTransform->GetGameObject();
    EXPECT_FALSE(exit.ActiveSelf()) << "the exit waits for the bridge";

    ILootHolder* holder = level->PlayerLootHolder();
    ASSERT_NE(holder, nullptr);
    // Six wood and three stone are exactly the price of the bridge. That is why the wood count
    // must be back at zero once the exit opens, with nothing left over.
    holder->AddLoot(LootType::Wood, 6, false, std::nullopt, std::nullopt, true, true);
    holder->AddLoot(LootType::Stone, 3, false, std::nullopt, std::nullopt, true, true);
    // The hero is set on the pad, not walked there. Paying still takes the game some time, so the
    // exit is polled for up to five seconds.
    player->GetTransform().SetPosition(bridge->Position());
    ASSERT_TRUE(RunUntil([&] { return exit.ActiveSelf(); }, 5)) << "paying the bridge in full opens the exit";
    EXPECT_EQ(holder->GetLootCount(LootType::Wood), 0);

    player->GetTransform().SetPosition(exit.GetTransform().Position());
    // Standing in the exit has to start the switch within 12 frames. Only then does the next wait,
    // for the end of the switch, mean anything.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->IsSwitchingLevel(); }, 0.2f));
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5));
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
    EXPECT_EQ(GameManager::CurrentLevel()->GetGameObject().Name(), "Level_Main_1");
}

// A construction that clears the way out of a level: its build pad, the exit it opens and its price.
struct CrossingCase {
    int levelIndex;
    // Pad and exit are object names looked up below the level's root, so they must match the names
    // in that level's content.
    const char* pad;
    const char* exit;
    // Wood and stone are given to the hero in exactly these amounts. If the price in the content
    // rises above them, the construction stays unfinished and the wait for the exit runs out.
    int wood;
    int stone;
};

// Runs the same crossing test for each construction in the list. The fixture finds the two ends by
// name and asks the navigation system whether a path joins them.
class ConstructionCrossing : public GameScenario, public ::testing::WithParamInterface<CrossingCase> {
protected:
    // Looked up on each call and not kept, because a level switch or a restart replaces the level
    // and all that is below it.
    static engine::Transform* Find(const char* name) {
        return GameManager::CurrentLevel()->GetGameObject().GetTransform().Find(name);
    }
    // Asks for a path from the pad to the exit as the navmesh stands at this moment, so it can be
    // polled while the mesh changes. A missing end or navigation system gives Invalid and not a
    // crash.
    engine::NavPathStatus Crossing() {
        const engine::Transform* pad = Find(GetParam().pad);
        const engine::Transform* exit = Find(GetParam().exit);
        engine::NavigationSystem* navigation = Engine().GetSystem<engine::NavigationSystem>();
        engine::NavPath path;
        if (!pad || !exit || !navigation) return engine::NavPathStatus::Invalid;
        return navigation->CalculatePath(pad->Position(), exit->Position(), path);
    }
    // In the construction's world, with its main building high enough that only the construction bars the way.
    void Reach() {
        // Called once in each of the two runs, since a restart begins in level 0 again. For a
        // construction in level 0 no switch is needed; for the gate in level 1 one is made before
        // the building is raised.
        ASSERT_TRUE(RunUntilInit());
        if (GetParam().levelIndex != 0) RunSwitch(LevelType::Peaceful, GetParam().levelIndex);
        ASSERT_TRUE(RaiseMainBuildingToOpenNextWorld());
        Engine().RunFrames(30);   // the navmesh of the opened ground
    }
};

// The navmesh leads from the construction's side to the exit only once the construction is finished: from then
// on, and at once in a run restarted on the save.
TEST_P(ConstructionCrossing, TheNavmeshReachesTheExitOnceTheConstructionIsBuiltAndAgainAfterARestart) {
    Launch();
    Reach();
    // Without this check the later one would prove nothing, because a path that was open from the
    // beginning would satisfy it too.
    EXPECT_NE(Crossing(), engine::NavPathStatus::Complete) << "no way through before the construction";

    LevelManager* level = GameManager::CurrentLevel();
    // Refers to an object in the running level, so it is used only up to the quit below.
    engine::GameObject& exit = Find(GetParam().exit)->GetGameObject();
    ILootHolder* holder = level->PlayerLootHolder();
    ASSERT_NE(holder, nullptr);
    holder->AddLoot(LootType::Wood, GetParam().wood, false, std::nullopt, std::nullopt, true, true);
    holder->AddLoot(LootType::Stone, GetParam().stone, false, std::nullopt, std::nullopt, true, true);
    level->Player()->GetTransform().SetPosition(Find(GetParam().pad)->Position());
    ASSERT_TRUE(RunUntil([&] { return exit.ActiveSelf(); }, 8)) << "the construction is finished";
    // The exit becomes active before the navmesh has caught up, so the path is polled for up to a
    // second and not expected in the same frame.
    EXPECT_TRUE(RunUntil([&] { return Crossing() == engine::NavPathStatus::Complete; }, 1))
        << "the navmesh leads through a few frames later";
    engine::NavigationSystem* navigation = Engine().GetSystem<engine::NavigationSystem>();
    // The new navmesh may be registered before the old one is taken out, and for a moment there
    // can be two. Within six frames exactly one must be left.
    EXPECT_TRUE(RunUntil([&] { return navigation->RegisteredCount() == 1; }, 0.1f)) << "the old navmesh goes";

    // The quit writes the record and the launch starts from it. No loot is handed out in this
    // second run, so an open path can only come from the construction restored from the file.
    m_session->Quit();
    Launch();
    Reach();
    EXPECT_EQ(Crossing(), engine::NavPathStatus::Complete) << "the level loads with the saved construction";
}

// One row for each construction that opens a way on: the bridge from level 0 for 6 wood and 3
// stone, the gate from level 1 for 4 wood and 8 stone.
INSTANTIATE_TEST_SUITE_P(App, ConstructionCrossing, ::testing::Values(
    CrossingCase{0, "BridgePad", "Exit_To_StoneHills", 6, 3},
    CrossingCase{1, "GatePad", "Exit_To_RoyalValley", 4, 8}));

// The feedback a player meets in every shipped level is placed there and warmed: each resource bursts on a hit
// with an effect whose emitter the pool made at start-up, each tree and rock squashes, each construction sparkles,
// each kind of loot puffs when it lands, and the hero's stack bounces.
TEST_F(GameScenario, EveryLevelsResourcesLootAndConstructionsCarryWarmedFeedback) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    // Fetched once and then asked in every level of the loop, so the pool has to live through the
    // level switches.
    const EffectPool* pool = EffectPool::Instance();
    ASSERT_NE(pool, nullptr);
    // An effect counts as warmed only if it is assigned and the pool already has an emitter for
    // it. The order matters: the effect is dereferenced only after the first half has found it
    // set.
    const auto warmed = [&](const engine::AssetRef<engine::Template>& effect) {
        return effect && pool->EmitterOf(*effect) != nullptr;
    };
    const std::pair<LevelType, int> levels[] = {
        {LevelType::Peaceful, 0}, {LevelType::Peaceful, 1}, {LevelType::Peaceful, 2}, {LevelType::Dungeon, 0}};
    int resources = 0, constructions = 0;
    for (const auto& [type, index] : levels) {
        // A switch is made only when needed; the first round uses the level the launch ended in.
        // Index and type are both compared because the dungeon's level 0 shares its index with the
        // peaceful one.
        if (index != GameManager::CurrentLevelIndex() || type != GameManager::CurrentLevelType()) RunSwitch(type, index);
        engine::GameObject& level = GameManager::CurrentLevel()->GetGameObject();
        SCOPED_TRACE(level.Name());
        std::vector<Resource*> found;
        level.GetComponentsInChildren(found, true);
        for (const Resource* resource : found) {
            if (resource->IsCharacter() || resource->IsFarmTile()) continue;   // farm tiles are worked, never hit
            ++resources;
            EXPECT_TRUE(warmed(resource->m_hitEffect)) << resource->GetGameObject().Name();
            // The effect is searched from the resource upward, so one placed on a tree's parent
            // object serves the segments stacked below it.
            EXPECT_NE(resource->GetGameObject().GetComponentInParent<SquashEffect>(), nullptr)
                << resource->GetGameObject().Name();
        }
        std::vector<ConstructionTrigger*> built;
        level.GetComponentsInChildren(built, true);
        for (const ConstructionTrigger* construction : built) {
            ++constructions;
            EXPECT_TRUE(warmed(construction->m_stateEffect)) << construction->GetGameObject().Name();
        }
        std::vector<Loot*> loots;
        // Loot is looked for under the game manager and not under the level, because the pools
        // that hold it live there.
        GameManager::Instance()->GetGameObject().GetComponentsInChildren(loots, true);
        ASSERT_FALSE(loots.empty()) << "the pools' loot";
        for (const Loot* loot : loots) EXPECT_TRUE(warmed(loot->m_landEffect)) << loot->GetGameObject().Name();
        const LootHolder* holder = GameManager::CurrentLevel()->Player()->GetComponentInChildren<LootHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->m_stackBounce);
    }
    // The checks in the loop pass when nothing is found. These totals over all four levels make
    // sure that something was: more than 20 resources and at least 6 constructions.
    EXPECT_GT(resources, 20);
    EXPECT_GE(constructions, 6);
}

// Every shipped level is ringed by scenery (sea, shore, distant land) that is only seen: nothing in it collides, so
// it neither changes play nor enters the navmesh, and the navmesh stays on the level's own ground.
TEST_F(GameScenario, EveryLevelsSceneryIsSeenButNeverCollidesNorEntersTheNavmesh) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    const std::pair<LevelType, int> levels[] = {
        {LevelType::Peaceful, 0}, {LevelType::Peaceful, 1}, {LevelType::Peaceful, 2}, {LevelType::Dungeon, 0}};
    for (const auto& [type, index] : levels) {
        if (index != GameManager::CurrentLevelIndex() || type != GameManager::CurrentLevelType()) RunSwitch(type, index);
        const std::string name = GameManager::CurrentLevel()->GetGameObject().Name();
        SCOPED_TRACE(name);
        // The scenery hangs below one object of this name in every level. A level without it stops
        // the test here and is not passed over.
        engine::Transform* scenery = GameManager::CurrentLevel()->GetGameObject().GetTransform().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        std::vector<engine::MeshRenderer*> shown;
        scenery->GetGameObject().GetComponentsInChildren(shown, true);
        EXPECT_GE(shown.size(), 3u) << "sea, shore and land";
        std::vector<engine::Collider*> colliders;
        scenery->GetGameObject().GetComponentsInChildren(colliders, true);
        EXPECT_TRUE(colliders.empty());

        engine::NavigationSystem* navigation = Engine().GetSystem<engine::NavigationSystem>();
        for (const engine::MeshRenderer* renderer : shown) {
            const engine::Vector3 at = renderer->GetTransform().Position();
            // Pieces near the middle may lie over walkable ground, so only those whose origin is
            // more than 22 units out on either axis are tested. One at (30, 0, 5) is tested, one
            // at (10, 0, -21) is not.
            const bool offGround = std::abs(at.x) > 22.f || std::abs(at.z) > 22.f;
            // No navmesh may be found within 3 units of the piece's origin. Only the origin is
            // sampled, not the whole extent of its mesh.
            if (offGround) { EXPECT_FALSE(navigation->SamplePosition(at, 3.f)) << renderer->GetGameObject().Name(); }
        }
    }
}

// The unattended player of a new install: within five minutes of game time it harvests, builds the bridge of
// level 0 with what it carried and walks through the exit the bridge opens into level 1, using only its steering
// input. The save then holds the bridge's progress, the loot counts and the stack, and a restart on that file
// brings them all back.
TEST_F(GameScenario, AutoplayBuildsTheBridgeReachesLevelOneAndARestartKeepsWhatItDid) {
    m_options.autoplay = true;
    // Made before the launch, so it also holds what is logged during start-up. It is read only
    // after the long run.
    engine::LogCapture log;
    Launch();
    ASSERT_TRUE(RunUntilInit());
    ASSERT_TRUE(RaiseMainBuildingToOpenNextWorld()) << "the bridge is left to build";
    LevelManager* level = GameManager::CurrentLevel();
    std::vector<ConstructionTrigger*> constructions;
    level->GetGameObject().GetComponentsInChildren(constructions);
    const auto isBridge = [](const ConstructionTrigger* c) { return c->GetGameObject().Name().find("Bridge") != std::string::npos; };
    const auto bridgeAt = std::find_if(constructions.begin(), constructions.end(), isBridge);
    ASSERT_NE(bridgeAt, constructions.end()) << "level 0 has a bridge";
    const ConstructionTrigger* bridge = *bridgeAt;
    const UUID* bridgeId = bridge->GetComponent<UUID>();
    ASSERT_NE(bridgeId, nullptr);
    // The id and the price are copied out as values. The level they come from is gone by the time
    // the saved record is compared with them.
    const std::string bridgeUuid = bridgeId->m_UUID;
    std::vector<int> bridgeNeeds;
    for (const LootRequirement& requirement : bridge->m_lootRequirements) bridgeNeeds.push_back(requirement.count);

    int mostWood = 0;
    // Polled through the whole run. Loot is read only while the first level is still the current
    // one, since its holder is not to be touched after the switch.
    const bool arrived = RunUntil([&] {
        if (GameManager::CurrentLevel() == level) {
            // The highest count is kept, because the hero spends the wood on the bridge and the
            // count at the end would not show that it ever rose.
            mostWood = std::max(mostWood, level->PlayerLootHolder()->GetLootCount(LootType::Wood));
        }
        // All three conditions are needed: the index alone could match a level of another type,
        // and the switch has to be over before the new level's holder is read.
        return GameManager::CurrentLevelType() == LevelType::Peaceful && GameManager::CurrentLevelIndex() == 1 &&
               !GameManager::Instance()->IsSwitchingLevel();
    }, 300);
    for (const engine::LogLine& line : log.Lines()) {
        // On a failure the autoplay's own log lines are printed to show how far it got. This has
        // to come before the assertion, which ends the test.
        if (!arrived && line.message.find("Autoplay") != std::string::npos) std::printf("%s\n", line.message.c_str());
    }
    ASSERT_TRUE(arrived) << "the hero reached level 1 within five minutes";
    EXPECT_GT(mostWood, 0) << "the wood counter rose";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Autoplay: heading for construction"));

    // Taken from the new level's hero, and before the quit, so that the saved record and the
    // restored game can both be compared with what was carried at the end.
    ILootHolder* holder = GameManager::CurrentLevel()->PlayerLootHolder();
    std::vector<int> counts;
    // LootType::Count serves as the end of the range, so a new kind of loot placed before it is
    // covered here without a change.
    for (int kind = 0; kind < static_cast<int>(LootType::Count); ++kind) {
        counts.push_back(holder->GetLootCount(static_cast<LootType>(kind)));
    }
    std::vector<LootType> stack;
    holder->GetStackLootTypes(stack);
    m_session->Quit();
    const std::optional<SaveData> saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->m_lootTypeCounts->Items(), counts);
    ASSERT_TRUE(saved->m_lootTypeStack);
    EXPECT_EQ(saved->m_lootTypeStack->Count(), static_cast<int>(stack.size()));
    // Stays empty when the record has no entry with the bridge's id or the entry has no counts. An
    // empty optional does not equal even an empty list, so the comparison below then fails.
    std::optional<std::vector<int>> bridgeProgress;
    for (const auto& entry : saved->m_constructions->Items()) {
        if (entry && entry->id == bridgeUuid && entry->progressCounts) bridgeProgress = entry->progressCounts->Items();
    }
    EXPECT_EQ(bridgeProgress, bridgeNeeds) << "the bridge is saved as paid in full";

    // Switched off for the second run, so that nothing is harvested or spent between the load and
    // the comparison.
    m_options.autoplay = false;
    Launch();
    ASSERT_TRUE(RunUntilInit());
    Engine().RunFrames(5);
    LevelManager* again = GameManager::CurrentLevel();
    ASSERT_EQ(GameManager::CurrentLevelIndex(), 0) << "every run starts in level 0";
    std::vector<ConstructionTrigger*> restored;
    // The constructions are searched again because the pointers from the first run belong to a
    // session that has ended. The same name test picks out the bridge.
    again->GetGameObject().GetComponentsInChildren(restored);
    const auto restoredBridge = std::find_if(restored.begin(), restored.end(), isBridge);
    ASSERT_NE(restoredBridge, restored.end());
    EXPECT_TRUE((*restoredBridge)->IsFinished()) << "the bridge is still built";
    ILootHolder* restoredHolder = again->PlayerLootHolder();
    // The counts were taken in level 1 and are compared in level 0. Carried loot belongs to the
    // record and not to a level, so it has to be the same.
    for (int kind = 0; kind < static_cast<int>(LootType::Count); ++kind) {
        EXPECT_EQ(restoredHolder->GetLootCount(static_cast<LootType>(kind)), counts[kind]) << "kind " << kind;
    }
    std::vector<LootType> restoredStack;
    restoredHolder->GetStackLootTypes(restoredStack);
    EXPECT_EQ(restoredStack, stack) << "the stack comes back in order";
}

// The road of one hit: the joystick walks the hero into the nearest tree; the swing that starts by itself cuts the
// grounded trunk segment alone and throws out that segment's loot, the hero walks over and picks it up, and the
// wood counter counts up to what it carries.
TEST_F(GameScenario, AJoystickWalkIntoATreeSwingsOnceCutsTheGroundedSegmentAndTheCounterFollows) {
    // Follows one hit from the stick to the counter: press and push, count the swings, compare the
    // segments and the loot before and after the cut, then walk to the loot and watch the number
    // on the screen.
    Launch();
    ASSERT_TRUE(RunUntilInit());
    Engine().RunFrames(120);   // the trees settle on the ground
    LevelManager* level = GameManager::CurrentLevel();
    const engine::Ref<engine::GameObject> player = level->Player();
    ASSERT_NE(player.Get(), nullptr);
    const engine::Vector3 from = player->GetTransform().Position();
    TreeObject* tree = NearestTree(from);
    ASSERT_NE(tree, nullptr);
    std::vector<Resource*> segments;
    tree->GetGameObject().GetComponentsInChildren(segments);
    ASSERT_GE(segments.size(), 2u) << "a tree of stacked segments";
    // Cutting a segment can destroy it, after which a plain pointer can no longer be asked
    // anything. The Refs can: a segment counts as alive only if it still exists and is not marked
    // as destroyed.
    std::vector<engine::Ref<Resource>> alive(segments.begin(), segments.end());
    const auto countAlive = [&] {
        return std::count_if(alive.begin(), alive.end(), [](const auto& r) { return r.Get() && !r->IsDestroyed(); });
    };
    Resource* grounded = nullptr;
    for (Resource* segment : segments) {
        if (segment->IsGrounded()) {
            // Asserted for each grounded segment, so a second one on the ground fails at once and
            // the test knows which segment must be cut.
            ASSERT_EQ(grounded, nullptr) << "one segment stands on the ground";
            grounded = segment;
        }
    }
    ASSERT_NE(grounded, nullptr);
    const engine::Ref<Resource> groundedRef = grounded;
    // Read before the swing, because the segment may no longer exist when the loot is counted.
    const int lootPerCut = grounded->m_lootSpawnCount;
    const int lootValue = grounded->m_lootValue;
    ILootHolder* holder = level->PlayerLootHolder();
    const int woodBefore = holder->GetLootCount(LootType::Wood);
    // Counts only wood that is active in the level, so pieces lying unused or already collected
    // are left out, as are Refs whose object is gone.
    const auto woodLoot = [&] {
        return std::count_if(level->Loots().begin(), level->Loots().end(), [](const auto& ref) {
            const Loot* loot = ref.Get();
            return loot && loot->m_lootType == LootType::Wood && loot->IsActiveAndEnabled();
        });
    };
    // The test compares the difference from this number, so wood that already lay in the level
    // does not disturb the result.
    const auto lootBefore = woodLoot();

    PressStick();
    // The direction is set once, from the start point to the tree, and held. The hero walks in a
    // straight line until the swing begins.
    PushStick(tree->GetTransform().Position() - from);

    const auto* animator = player->GetComponentInChildren<CharacterAnimator>();
    ASSERT_NE(animator, nullptr);
    int swings = 0;
    bool wasSwinging = false;
    // Counts the moments a swing begins, not the frames it lasts: the states no, yes, yes, no, yes
    // make two swings. It has to run in every poll up to the end of the attack, or a second swing
    // between two waits would be missed.
    const auto watchSwings = [&] {
        const bool swinging = animator->IsInAttackState();
        if (swinging && !wasSwinging) ++swings;
        wasSwinging = swinging;
    };
    ASSERT_TRUE(RunUntil([&] { watchSwings(); return swings > 0; }, 10)) << "reaching the tree starts a swing";
    ReleaseStick();   // the hero stops where the swing began
    ASSERT_TRUE(RunUntil([&] { watchSwings(); return !groundedRef || groundedRef->IsDestroyed(); }, 1))
        << "the hit window cut the grounded segment";
    EXPECT_EQ(countAlive(), static_cast<long>(segments.size()) - 1) << "only the grounded segment was cut";
    EXPECT_EQ(woodLoot() - lootBefore, lootPerCut) << "the cut threw out the segment's loot";
    // Waits for the attack to end before the swings are counted, so a second hit within the same
    // attack phase would still show up in the number of segments.
    ASSERT_TRUE(RunUntil([&] { watchSwings(); return !animator->IsInAttackState(); }, 2));
    EXPECT_EQ(swings, 1) << "one swing for the one hit";
    EXPECT_EQ(countAlive(), static_cast<long>(segments.size()) - 1) << "the rest of the tree still stands";

    // The hero walks to the loot (thrown away from it, beyond the tree) along the level's paths, and the counter
    // follows the carried count over its animation, not in the frame of the pickup.
    engine::NavMesh* mesh = Engine().GetSystem<engine::NavigationSystem>()->Current();
    ASSERT_NE(mesh, nullptr);
    engine::NavPath path;
    // Called once a frame. It picks the nearest wood lying at rest, asks the navmesh for a way
    // there and pushes the stick toward the next corner, so the hero goes round obstacles and
    // changes its aim as pieces disappear.
    const auto steerToLoot = [&] {
        if (!player) return;
        const engine::Vector3 at = player->GetTransform().Position();
        const Loot* nearest = nullptr;
        for (const auto& ref : level->Loots()) {
            const Loot* loot = ref.Get();
            // Pieces in any state but Idle are skipped, so the hero does not chase one that is
            // still being thrown or is already on its way to it.
            if (!loot || loot->m_lootType != LootType::Wood || !loot->IsActiveAndEnabled() ||
                loot->State() != LootState::Idle) continue;
            if (!nearest || engine::Distance(loot->Position(), at) < engine::Distance(nearest->Position(), at)) nearest = loot;
        }
        if (!nearest) {
            CentreStick();   // all picked up
            return;
        }
        engine::Vector3 next = nearest->Position();
        // Corners within 0.4 units count as reached, among them the one under the hero's own feet.
        // With corners 0, 0.3 and 2.1 units away it steers for the third. If no path is found, it
        // goes straight at the loot.
        if (mesh->CalculatePath(at, next, path) != engine::NavPathStatus::Invalid) {
            for (const engine::Vector3& corner : path.corners) {
                if (engine::Distance(Flat(corner), Flat(at)) > 0.4f) {
                    next = corner;
                    break;
                }
            }
        }
        PushStick(next - at);
    };
    // The finger was lifted when the swing began, so it has to go down again before any push can
    // steer.
    PressStick();
    // Frames are counted from the start of this walk. Minus one means that the event has not been
    // seen yet.
    int frame = 0, pickedUpAt = -1, shownAt = -1;
    std::string shown;
    // Runs the full six seconds on purpose: the poll returns true only if the hero or the level is
    // lost, and the assertion below catches that. Stopping at the first match would miss wood
    // picked up later.
    RunUntil([&] {
        ++frame;
        if (!player || GameManager::CurrentLevel() != level) return true;
        steerToLoot();
        const int carried = holder->GetLootCount(LootType::Wood);
        if (pickedUpAt < 0 && carried > woodBefore) pickedUpAt = frame;
        shown = LootCountManager::Instance()->GetLootCountString(LootType::Wood);
        // The counter may show a limit after a slash, and only the part before it is compared:
        // "3/20" gives "3". Without a slash find returns npos and the whole text is used.
        const bool showsCarried = shown.substr(0, shown.find('/')) == FormatIdleGameGold(carried, true);
        // A mismatch clears the mark, so in the end it holds the first frame of the last unbroken
        // match. If the number fits from frame 55, falls behind at 70 after another pickup and
        // fits again at 82, the result is 82.
        if (!showsCarried) shownAt = -1;
        else if (shownAt < 0 && pickedUpAt >= 0) shownAt = frame;
        return false;
    }, 6);
    ASSERT_TRUE(player) << "the walk stayed in the level";
    const int woodAfter = holder->GetLootCount(LootType::Wood);
    EXPECT_GT(woodAfter, woodBefore) << "the hero picked up the wood";
    // An upper bound only, as the hero need not reach every piece. With 3 pieces of value 1 it
    // would be 3 * 2 = 6, one more than the value being allowed for each piece.
    EXPECT_LE(woodAfter - woodBefore, lootPerCut * (lootValue + 1)) << "no more than the cut gave";
    EXPECT_EQ(shown.substr(0, shown.find('/')), FormatIdleGameGold(woodAfter, true)) << shown;
    ASSERT_GE(pickedUpAt, 0);
    // A number that jumped in the frame of the pickup would give a difference of zero. More than
    // three frames shows that it was counted up.
    EXPECT_GT(shownAt, pickedUpAt + 3) << "the number counts up over a few frames";
}

TEST_F(GameScenario, TheMoveHintShowsUntilTheFirstTouchOrKeyOfEachLevel) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    const HUD* hud = HUD::Instance();
    ASSERT_NE(hud, nullptr);
    // Kept across the level switch: the same hint object must come back, so the HUD has to outlive
    // the level.
    const engine::Ref<engine::GameObject> hint = hud->m_objDisableOnFirstInput.Get();
    ASSERT_TRUE(hint);
    Engine().RunFrames(2);
    EXPECT_TRUE(hint->ActiveSelf());
    PressStick();
    // The press is scripted for the next frame, so three frames leave time for it to arrive and
    // for the HUD to react.
    Engine().RunFrames(3);
    EXPECT_FALSE(hint->ActiveSelf()) << "the first touch hides it";
    // Lifted before the switch, so that no finger is on the screen when the new level begins and
    // the hint can show.
    ReleaseStick();
    RunSwitch(LevelType::Peaceful, 1);
    EXPECT_TRUE(hint->ActiveSelf()) << "a new level shows it again";
    HoldKey(engine::Key::W);
    Engine().RunFrames(3);
    EXPECT_FALSE(hint->ActiveSelf()) << "steering with the keys counts as a first touch";
}

// What a walk into a tree sounds like, in the game's captured output with the music switched off: silence while the
// hero stands, footsteps while it walks, and the chop, the loudest of them, when the swing lands.
TEST_F(GameScenario, AWalkAndAChopAreHeardInTheCapturedOutput) {
    // Has to be set before the launch, as the session takes its options from there.
    m_options.audioCapture = (m_root / "walk.wav").string();
    Launch();
    ASSERT_TRUE(RunUntilInit());
    GameManager::Instance()->SaveManager().Data().m_settings.musicOn = false;
    // A second for the music to stop after the setting changes. The silent stretch is measured
    // only from the end of it.
    Engine().RunFrames(60);
    // The frame count serves as a position in the recording, since each frame adds the same number
    // of samples to it.
    const auto frameNow = [&] { return static_cast<size_t>(Engine().GetTime().FrameCount()); };
    const size_t quietFrom = frameNow();
    Engine().RunFrames(60);
    const size_t walkFrom = frameNow();
    const engine::Ref<engine::GameObject> player = GameManager::CurrentLevel()->Player();
    TreeObject* tree = NearestTree(player->GetTransform().Position());
    ASSERT_NE(tree, nullptr);
    std::vector<Resource*> found;
    tree->GetGameObject().GetComponentsInChildren(found);
    const std::vector<engine::Ref<Resource>> segments(found.begin(), found.end());
    // A segment that no longer exists counts as cut, just like one marked as destroyed, so the
    // poll does not miss a cut that removes the object at once.
    const auto anyCut = [&] {
        return std::any_of(segments.begin(), segments.end(), [](const auto& r) { return !r || r->IsDestroyed(); });
    };
    PressStick();
    PushStick(tree->GetTransform().Position() - player->GetTransform().Position());
    ASSERT_TRUE(RunUntil(anyCut, 10)) << "the walk ends in a cut";
    const size_t cutAt = frameNow();
    ReleaseStick();
    // Half a second more, so that the recording holds the chop and does not end inside the stretch
    // measured after the cut.
    Engine().RunFrames(30);
    m_session.reset();   // closes the capture

    std::ifstream in(m_options.audioCapture, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), {});
    // 44 bytes is the length of a plain WAV header. A larger file is one that holds samples behind
    // it.
    ASSERT_GT(wav.size(), 44u);
    constexpr size_t kFrameSamples = 800;   // 48 kHz, 1/60 s frames
    // Gives the loudest sample from one frame up to, but not including, another. Each sample takes
    // two bytes, so frame 10 starts at sample 8000 and byte 44 + 16000 = 16044. A range that runs
    // past the end of the file is simply cut short.
    const auto peak = [&](size_t fromFrame, size_t toFrame) {
        int loudest = 0;
        for (size_t i = fromFrame * kFrameSamples; i < toFrame * kFrameSamples && 44 + 2 * i + 1 < wav.size(); ++i) {
            int16_t sample;
            std::memcpy(&sample, wav.data() + 44 + 2 * i, 2);
            // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    };
    EXPECT_EQ(peak(quietFrom, walkFrom), 0) << "standing still with the music off is silent";
    int steps = 0;   // quarter seconds of the walk with a sound in them
    // Windows of 15 frames that end at least 6 frames before the cut, so the chop is not taken for
    // a step. With a walk from frame 200 and a cut at 260 they start at 200, 215 and 230; one from
    // 245 would end past 254.
    for (size_t frame = walkFrom; frame + 15 <= cutAt - 6; frame += 15) steps += peak(frame, frame + 15) > 1000;
    EXPECT_GE(steps, 2) << "footsteps while walking";
    // The cut is noticed at a poll, which may be slightly off the start of the sound, so the
    // window opens two frames before it and closes six after.
    const int chop = peak(cutAt - 2, cutAt + 6);
    EXPECT_GT(chop, peak(walkFrom, cutAt - 6)) << "the chop is louder than the footsteps";
}

// Footsteps keep the legs' pace: in the captured output of a walk across open ground with the music off, a sound
// starts on the frame of every footfall of the hero's walk cycle, and nowhere else.
TEST_F(GameScenario, EachFootstepHeardStartsOnAFootfallOfTheWalk) {
    m_options.audioCapture = (m_root / "steps.wav").string();
    Launch();
    ASSERT_TRUE(RunUntilInit());
    GameManager::Instance()->SaveManager().Data().m_settings.musicOn = false;
    Engine().RunFrames(60);
    const auto frameNow = [&] { return static_cast<size_t>(Engine().GetTime().FrameCount()); };
    const engine::Ref<engine::GameObject> player = GameManager::CurrentLevel()->Player();
    CharacterAnimator* animator = player->GetComponentInChildren<CharacterAnimator>();
    ASSERT_NE(animator, nullptr);
    // Footfalls are noted by frame number, so they can be compared directly with the frames at
    // which sounds start in the recording.
    std::vector<size_t> footfalls;
    // During a frame the count already includes it; the capture numbers that frame one less.
    const engine::Subscription listening =
        animator->OnFootstep().Subscribe([&] { footfalls.push_back(frameNow() - 1); });
    // Away from the nearest tree, so the walk meets nothing that sounds.
    const TreeObject* tree = NearestTree(player->GetTransform().Position());
    ASSERT_NE(tree, nullptr);
    const size_t walkFrom = frameNow();
    PressStick();
    // The hero's position minus the tree's, the reverse of the walk into a tree, so the hero goes
    // straight away from it.
    PushStick(player->GetTransform().Position() - tree->GetTransform().Position());
    Engine().RunFrames(66);   // short of the next tree that way
    // Taken before the release takes effect. Both the sounds and the footfalls are compared only
    // up to this frame.
    const size_t walkTo = frameNow();
    ReleaseStick();
    // Lets the last sounds run out before the session ends and the recording is closed.
    Engine().RunFrames(20);
    m_session.reset();   // closes the capture

    std::ifstream in(m_options.audioCapture, std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), {});
    constexpr size_t kFrameSamples = 800;   // 48 kHz, 1/60 s frames
    // The loudest sample of a single frame, that is of 800 samples. Beyond the end of the file it
    // is zero.
    const auto peak = [&](size_t frame) {
        int loudest = 0;
        for (size_t i = frame * kFrameSamples; i < (frame + 1) * kFrameSamples && 44 + 2 * i + 1 < wav.size(); ++i) {
            int16_t sample;
            std::memcpy(&sample, wav.data() + 44 + 2 * i, 2);
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    };
    // A sound starts where a frame is clearly louder than the two before it.
    std::vector<size_t> onsets;
    for (size_t frame = walkFrom; frame < walkTo; ++frame) {
        // A frame starts a sound if it is above 1000 and more than twice as loud as either of the
        // two before. After peaks of 900 and 400 a peak of 2500 counts, and the 2600 that follows
        // it does not. The second spent waiting before the walk ensures that two earlier frames
        // exist.
        if (peak(frame) > 1000 && peak(frame) > 2 * std::max(peak(frame - 1), peak(frame - 2))) onsets.push_back(frame);
    }
    // Two empty lists would be equal, so the comparison below means something only if there were
    // footfalls at all.
    ASSERT_GE(footfalls.size(), 3u) << "a second of walking";
    std::vector<size_t> inWalk;
    // Steps in the frames after the release are dropped, since no sounds were looked for there.
    for (size_t frame : footfalls) if (frame < walkTo) inWalk.push_back(frame);
    EXPECT_EQ(onsets, inWalk) << "one footstep on each footfall";
}

// The shipped UI tells the player about a save that could not be read, and the game still saves its new record.
TEST_F(GameScenario, AnUnreadableSaveIsKeptAsideAndThePlayerIsToldOnScreen) {
    // No session has run yet, so the folder has to be made here; otherwise the stream could not
    // create the file.
    fs::create_directories(SaveFile().parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the launch reads it.
    std::ofstream(SaveFile(), std::ios::binary) << "not a save";
    Launch();
    ASSERT_TRUE(RunUntilInit());
    const SaveNotice* notice = Engine().GetWorld().FindObjectOfType<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    const engine::GameObject* panel = notice->m_panel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_THAT(notice->m_text->GetText(), ::testing::HasSubstr("kept as Tallowmere.dat.bad1"));
    // Readable whatever else shows: its canvas draws after the windows' (the consent dim and dialog among them)
    // and the loading panel's.
    const engine::Canvas* noticeCanvas = notice->GetGameObject().GetComponentInParent<engine::Canvas>();
    ASSERT_NE(noticeCanvas, nullptr);
    const engine::Canvas* windows = GameUIManager::Instance()->GetCanvas();
    const LoadingPanel* loading = Engine().GetWorld().FindObjectOfType<LoadingPanel>();
    ASSERT_NE(windows, nullptr);
    // The canvas with the higher order is drawn later and so lies on top. The notice must beat the
    // windows strictly, as a tie would leave the order open.
    EXPECT_GT(noticeCanvas->m_sortOrder, windows->m_sortOrder);
    // The loading panel may not be found at this point, and then there is nothing to compare with.
    if (loading) {
        EXPECT_GT(noticeCanvas->m_sortOrder, loading->GetGameObject().GetComponent<engine::Canvas>()->m_sortOrder);
    }
    EXPECT_TRUE(RunUntil([&] { return !panel->ActiveSelf(); }, 10));   // a passing notice goes by itself
    m_session->Quit();
    // The quit must have written a readable record under the usual name, in place of the text that
    // could not be read.
    EXPECT_TRUE(SavedRecord());
    std::ifstream kept(SaveFile().string() + ".bad1", std::ios::binary);
    // The file put aside must hold the old bytes unchanged, so that nothing of the unreadable save
    // is lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a save");
}

TEST_F(GameScenario, ARestartRestoresGoldAndProgressAndBeginsAgainInLevelZero) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    SaveDataManager& save = GameManager::Instance()->SaveManager();
    // A new install already has 10, so these 25 make the 35 expected after the restart.
    save.AddCoins(25);
    save.AddPlayerExp(30);   // 20 to level 1, then 10 toward level 2
    RunSwitch(LevelType::Peaceful, 1);
    // Going to the dungeon sets the level index to 0 but leaves the last peaceful level at 1. The
    // saved record has to show both numbers, which tells the dungeon's level 0 from the peaceful
    // one.
    RunSwitch(LevelType::Dungeon, 0);
    m_session->Quit();
    std::optional<SaveData> saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->m_levelIndex, 0);
    EXPECT_EQ(saved->m_lastPeacefulLevelIndex, 1);

    m_options.consent = "";   // answered in the first run: the dialog does not come again
    Launch();
    ASSERT_TRUE(RunUntilInit());
    const SaveDataManager& restored = GameManager::Instance()->SaveManager();
    EXPECT_FALSE(GameManager::Instance()->IsNewInstall());
    EXPECT_EQ(restored.GetCoins(), 35);
    EXPECT_EQ(restored.Data().m_playerLevel, 1);
    EXPECT_EQ(restored.Data().m_playerExp, 10);
    EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);
    EXPECT_EQ(GameManager::CurrentLevelType(), LevelType::Peaceful);
    // The record said 1 at the quit. The new run enters the peaceful level 0 at its start, and
    // that replaces the saved value.
    EXPECT_EQ(restored.Data().m_lastPeacefulLevelIndex, 0);
}

TEST_F(GameScenario, QuittingSavesOnceHoweverOftenItIsAsked) {
    Launch();
    ASSERT_TRUE(RunUntilInit());
    // Counts how often the quit event is raised. Quitting is asked for three times, once through
    // the window and twice through the session, and must reach the listeners once.
    int quits = 0;
    auto subscription = Engine().GetTime().OnApplicationQuit.Subscribe([&] { ++quits; });
    Engine().GetTime().NotifyApplicationQuit();   // the window's close button
    m_session->Quit();                             // then the end of the run
    m_session->Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Engine().QuitRequested());
    EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST_F(GameScenario, AnAdSdkThatNeverReportsKeepsTheGameWaitingWithoutALevel) {
    m_options.adsNeverInit = true;
    Launch();
    // 1200 frames, 20 simulated seconds, far longer than the second a normal start waits for the
    // ad SDK. The state must still be NotInit, so initialisation has not even begun.
    Engine().RunFrames(20 * 60);
    EXPECT_EQ(GameManager::State(), GameManagerState::NotInit);
    EXPECT_EQ(GameManager::CurrentLevel(), nullptr);
}

// ---------------------------------------------------------------------------------------------- broken content

struct BrokenContent {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others in the list.
    const char* name;
    const char* file;       // under content/
    const char* contents;   // null: the file is removed
    const char* message;    // part of the one error line
};

// Each row damages one file of a copy of the shipped content and names the message that the start
// must report.
class BrokenShippedContent : public GameScenario, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(BrokenShippedContent, RefusesToStartWithOneErrorLine) {
    // The damage is done to a full copy below the test's own root, so the shipped files stay whole
    // for the other tests.
    const fs::path content = m_root / "content";
    fs::copy(ShippedContentFolder(), content, fs::copy_options::recursive);
    const fs::path target = content / GetParam().file;
    // Null and text are different cases: null takes the file away, while text replaces all that
    // was in it.
    if (GetParam().contents) {
        std::ofstream(target, std::ios::trunc) << GetParam().contents;
    } else {
        fs::remove(target);
    }
    m_options.contentDir = content.string();
    // This test builds its session by hand, so it first clears the process-wide state and layers
    // that earlier tests in the same process may have left. The log capture starts before the
    // session, so it sees each line of the start.
    engine::ProcessState::ResetAll();
    engine::Layers::ResetToDefaults();
    engine::LogCapture log;
    GameSession session(m_options);
    EXPECT_FALSE(session.Start());
    // Exactly one error: one broken file must neither pass in silence nor set off a row of
    // follow-up messages.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message)) << (log.Lines().empty() ? "" : log.Lines()[0].message);
}

// Rows of a good skin table, for the broken ones built around them.
#define WOODCUTTER_ROW \
    R"({"m_name": "Woodcutter", "m_category": "Character", "m_icon": "ui/skins/woodcutter", "m_mesh": "meshes/skins/body_woodcutter", "m_material": "materials/artkit_hero"})"
// Both rows have to be string literals and not variables, because the table below builds its files
// by placing literals side by side, which the compiler joins into one.
#define AXE_ROW \
    R"({"m_name": "Axe", "m_category": "Weapon", "m_icon": "ui/skins/axe", "m_object": "templates/skins/weapon_axe"})"

// The numbers in the expected paths count from zero. In skin_name_twice the rows are Woodcutter,
// Axe, Woodcutter, so the repeated one is reported as row 2. In tuning_table_short ten levels need
// nine steps of experience, and the list has only one.
INSTANTIATE_TEST_SUITE_P(App, BrokenShippedContent, ::testing::Values(
    BrokenContent{"tuning_missing", "data/game_manager_data.json", nullptr,
                  "unknown GameManagerData \"data/game_manager_data\""},
    BrokenContent{"tuning_empty", "data/game_manager_data.json", "", "data/game_manager_data.json: /: invalid JSON"},
    BrokenContent{"tuning_cut_short", "data/game_manager_data.json",
                  R"({"data": "GameManagerData", "values": {"m_playerLevelCount": 10)", "game_manager_data.json"},
    BrokenContent{"tuning_table_short", "data/game_manager_data.json",
                  R"({"data": "GameManagerData", "values": {"m_playerLevelCount": 10, "m_playerNeededExpPerLevel": [5]}})",
                  "data/game_manager_data.json: /values/m_playerNeededExpPerLevel: expected at least 9"},
    BrokenContent{"level_missing", "levels/main_1.json", nullptr, "unknown template \"levels/main_1\""},
    BrokenContent{"level_damaged", "levels/main_2.json",
                  R"({"object": {"name": "Level_Main_2", "components": [{"type": "LevelManager", "m_killY": "deep"}]}})",
                  "levels/main_2.json: /object/components/0/m_killY: expected a number"},
    BrokenContent{"skins_without_weapon", "data/skin_table.json",
                  R"({"data": "SkinTable", "values": {"m_dataArray": [)" WOODCUTTER_ROW "]}}",
                  "expected at least one Character and one Weapon skin"},
    BrokenContent{"skin_name_twice", "data/skin_table.json",
                  R"({"data": "SkinTable", "values": {"m_dataArray": [)" WOODCUTTER_ROW ", " AXE_ROW ", " WOODCUTTER_ROW "]}}",
                  "/values/m_dataArray/2/m_name: skin 2 \"Woodcutter\": expected a unique name, it is used twice"},
    BrokenContent{"skin_category_past_weapon", "data/skin_table.json",
                  R"({"data": "SkinTable", "values": {"m_dataArray": [)" WOODCUTTER_ROW ", " AXE_ROW
                  R"(, {"m_name": "Cape", "m_category": 2}]}})",
                  "/values/m_dataArray/2/m_category: expected the name of a value"},
    BrokenContent{"skin_two_routes", "data/skin_table.json",
                  R"({"data": "SkinTable", "values": {"m_dataArray": [)" WOODCUTTER_ROW ", " AXE_ROW
                  R"(, {"m_name": "Sword", "m_category": "Weapon", "m_flags": ["BuyWithCoins", "WatchRV"],
                       "m_costCoins": 5, "m_icon": "ui/skins/axe", "m_object": "templates/skins/weapon_axe"}]}})",
                  "/values/m_dataArray/2/m_flags: skin 2 \"Sword\": expected at most one of BuyWithCoins, WatchRV"},
    BrokenContent{"skin_without_body_mesh", "data/skin_table.json",
                  R"({"data": "SkinTable", "values": {"m_dataArray": [)" AXE_ROW
                  R"(, {"m_name": "Ghost", "m_category": "Character", "m_icon": "ui/skins/king",
                       "m_material": "materials/artkit_hero"}]}})",
                  "/values/m_dataArray/1/m_mesh: skin 1 \"Ghost\": expected the body mesh of a character skin"},
    BrokenContent{"skin_mesh_unknown", "data/skin_table.json",
                  R"({"data": "SkinTable", "values": {"m_dataArray": [)" AXE_ROW
                  R"(, {"m_name": "Ghost", "m_category": "Character", "m_icon": "ui/skins/king",
                       "m_mesh": "meshes/skins/body_ghost", "m_material": "materials/artkit_hero"}]}})",
                  "/values/m_dataArray/1/m_mesh"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------- the executable

#ifdef TALLOWMERE_GAME_BINARY
// Starts the game binary headless on `dataDir`, its output going to `log`.
pid_t StartGame(const fs::path& dataDir, const fs::path& log) {
    // From here two processes run the same code. In the child fork returns 0, and it turns into
    // the game; the parent gets the child's id and goes on with the test.
    const pid_t child = fork();
    if (child == 0) {
        // The first call empties the log and sends stdout there, the second adds stderr to the
        // same file, so a search finds a message whichever stream it went to.
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        // The frame limit is so high that only a signal or a refused start ends the run in
        // practice. The argument list must close with a null pointer.
        execl(TALLOWMERE_GAME_BINARY, TALLOWMERE_GAME_BINARY, "--headless", "--frames", "100000000", "--fast-boot",
              "--consent", "accept", "--ads-init-delay", "0", "--data-dir", dataDir.c_str(), nullptr);
        // Reached only if the game could not be started. _exit leaves without running the exit
        // handlers or flushing the buffers copied from the test process; 127 is the shell's code
        // for a command not found.
        _exit(127);
    }
    return child;
}

// Reads the whole file each time. A log that does not exist yet reads as empty text and gives
// false, so it can be polled right after the start.
bool LogSays(const fs::path& log, const std::string& text) {
    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.find(text) != std::string::npos;
}

// Waits in real time, as the game is a separate process: at most 600 * 50 ms = 30 seconds plus the
// reading. The last look decides the result, so text that arrives during the final sleep still
// counts.
bool WaitForLog(const fs::path& log, const std::string& text) {
    for (int i = 0; i < 600 && !LogSays(log, text); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return LogSays(log, text);
}

// Blocks until the child ends and collects it, so none is left behind. A child killed by a signal
// gives 128 plus its number, as in a shell: SIGTERM, 15, gives 143 and cannot be mistaken for a
// clean 0.
int ExitCodeOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the game binary until it reports Init in its log, then sends it `signals` of `signal`.
int RunGameAndSignal(const fs::path& dataDir, int signal, int signals, bool& saved) {
    // Put beside the data folder and not in it. Only the parent folder has to exist for the child
    // to open it.
    const fs::path log = dataDir.parent_path() / "game.log";
    const pid_t child = StartGame(dataDir, log);
    // The signal must meet a game that is already initialised. Sent earlier, it would test the
    // start-up and there would be no progress to save.
    WaitForLog(log, "GameManager_Init: initialised");
    for (int i = 0; i < signals; ++i) kill(child, signal);
    const int code = ExitCodeOf(child);
    // Looked at only after the child has ended, because the save is written while it quits.
    saved = fs::exists(dataDir / "Tallowmere.dat");
    return code;
}

// The parameter is the number of the signal to send.
class QuitSignal : public GameScenario, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignal, QuitsTheGameAsTheApplicationQuitSavingOnceAndExitingZero) {
    bool saved = false;
    // An exit code of 0 shows that the game handled the signal and left by its normal way out. If
    // the signal had simply ended it, the code would be 128 or more.
    EXPECT_EQ(RunGameAndSignal(m_root / "data", GetParam(), 1, saved), 0);
    EXPECT_TRUE(saved);
}

// sigabbrev_np gives the signal's name without the SIG, so the cases are called TERM, INT and HUP.
INSTANTIATE_TEST_SUITE_P(App, QuitSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(GameScenario, ASecondGameOnTheSameDataFolderIsRefusedWhileTheFirstPlaysOn) {
    const fs::path data = m_root / "data";
    const pid_t first = StartGame(data, m_root / "first.log");
    // The second game may start only when the first is fully up and holds the folder; otherwise it
    // would be open which of the two is refused.
    ASSERT_TRUE(WaitForLog(m_root / "first.log", "GameManager_Init: initialised"));
    const pid_t second = StartGame(data, m_root / "second.log");
    // The second must end by itself with code 1. No signal is sent to it, so a game that started
    // after all would leave the test waiting here.
    EXPECT_EQ(ExitCodeOf(second), 1);
    EXPECT_TRUE(LogSays(m_root / "second.log", "another game is already running on the data folder"));
    // Signalled only after the second has gone. The exit code 0 and the save file then show that
    // the refused start did not disturb the first game.
    kill(first, SIGTERM);
    EXPECT_EQ(ExitCodeOf(first), 0);
    EXPECT_TRUE(fs::exists(data / "Tallowmere.dat"));
}
#endif

}  // namespace
}  // namespace game
