/*
 * Plays constructions inside a running test world: a test builds level JSON, hands the player
 * loot, moves the player into the trigger volume and steps frames, then checks the construction
 * and what it touches, such as the holder, the display, the save record and the ad requests.
 * ConstructionJson writes the level content, and ConstructionTest keeps the shared steps and the
 * listener for completions. Save records are written before LoadLevel, because a construction
 * reads its record only while it loads. Measured delays are compared with a tolerance of a few
 * frames, since paying and changing state happen in separate steps.
 */
#include "game/economy/ConstructionDisplay.h"
#include "game/economy/ConstructionTrigger.h"
#include "game/economy/EconomyTestWorld.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/IEventListener.h"
#include "engine/render/TextRenderer.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"   // completes the type CameraMovement.h returns inline

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace game::testing {
namespace {

// A construction at x = 5 whose trigger volume the player steps into; `name` is its object's name and
// `trigger` the JSON fields of its ConstructionTrigger. Children: the start object, then `states` state objects.
std::string ConstructionJson(const std::string& name, const std::string& trigger, int states,
                             const std::string& extraChildren = "") {
    // The start object must come first, since the construction takes child 0 as its start and the
    // rest as states. For the same reason extraChildren, which is appended as it stands and so
    // must begin with a comma, would add further states.
    std::string children = R"({"name": "Start"})";
    for (int i = 0; i < states; ++i) children += R"(, {"name": "State)" + std::to_string(i) + R"("})";
    return R"({"name": ")" + name + R"(", "position": [5, 0, 0], "components": [
        {"type": "BoxCollider", "m_isTrigger": true, "m_size": [2, 4, 2], "m_center": [0, 1, 0]},
        {"type": "UUID", "m_UUID": "uuid-)" + name + R"("},
        {"type": "ConstructionTrigger", )" + trigger + R"(}],
      "children": [)" + children + extraChildren + "]}";
}

// Keeps the name from each completion event, so a test can check both which construction finished
// and how often. It listens for as long as it lives, and the destructor unregisters it so that the
// event manager is not left with a pointer to a dead listener.
class Finished final : public IEventListener {
public:
    Finished() { EventManager::AddListener(this, Event_ConstructionFinished::ID); }
    ~Finished() override { EventManager::RemoveListener(this, Event_ConstructionFinished::ID); }
    void OnEvent(const BaseEvent& event) override {
        if (const auto* finished = event.As<Event_ConstructionFinished>()) names.push_back(finished->name);
    }
    std::vector<std::string> names;
};

class ConstructionTest : public EconomyTestWorld {
protected:
    void SetUp() override {
        StartGame();
    }
    // Nothing is checked for null, so the name must belong to an object of the loaded level that
    // carries the component. Fetch the construction again after another LoadLevel, since that
    // creates a new one.
    ConstructionTrigger& Construction(const std::string& name) {
        return *m_level->GetTransform().Find(name)->GetGameObject().GetComponent<ConstructionTrigger>();
    }
    // Reads the object's own flag, so a hidden parent does not make this false.
    bool Shown(const std::string& path) { return m_level->GetTransform().Find(path)->GetGameObject().ActiveSelf(); }
    void Give(LootType type, int count) {
        Holder().AddLoot(type, count, false, std::nullopt, std::nullopt, true, true);
    }
    void StepIn() { Player().GetTransform().SetPosition({5, 1, 0}); }
    void StepOut() { Player().GetTransform().SetPosition({-5, 1, 0}); }
    // Frames until the construction shows the state; the seconds it took, or -1.
    float SecondsUntilState(ConstructionTrigger& c, int state, float limit = 5) {
        // Looks before it steps, so a state already on show gives 0. The index must match exactly:
        // waiting for a state that has already been passed runs to the limit and gives −1.
        for (int frame = 0; frame * kStep <= limit; ++frame) {
            if (c.CurrentStateIndex() == state) return frame * kStep;
            Frames(1);
        }
        return -1;
    }

    // The interstitial placements asked of the pacing, each with its delay ("inter_x@2.5").
    std::vector<std::string> Placements() {
        std::vector<std::string> placements;
        for (const FakeAdPacing::Request& r : Pacing().requests) placements.push_back(r.placement + "@" + fmt::format("{}", r.delay));
        return placements;
    }
    Finished m_finished;
};

TEST_F(ConstructionTest, ProgressiveStatesFollowThePaidFractionOneAtATimeAndThenItIsFinished) {
    LoadLevel(ConstructionJson("Pier", R"("m_lootRequirements": [{"type": "Wood", "count": 100}],
        "m_nameForAnalytics": "pier", "m_expOnFinished": 5, "m_changeStateDelay": 0.5, "m_changeFirstStateDelay": 0.3,
        "m_enableOnFinish": [{"ref": "Done"}], "m_disableOnFinish": [{"ref": "Scaffold"}])", 4) +
              R"(, {"name": "Done"}, {"name": "Scaffold"})");
    Frames(1);
    ConstructionTrigger& pier = Construction("Pier");
    EXPECT_TRUE(Shown("Pier/Start"));
    EXPECT_FALSE(Shown("Pier/State0"));
    EXPECT_FALSE(Shown("Done"));
    EXPECT_TRUE(Shown("Scaffold"));
    EXPECT_EQ(pier.GetGameObject().GetTag(), engine::Tag::Of("Construction"));

    Give(LootType::Wood, 30);
    StepIn();
    // trunc(0.3 × 4) − 1 = 0: state 0 after the first-state delay.
    EXPECT_NEAR(SecondsUntilState(pier, 0), 0.3f, 2.5f * kStep);
    EXPECT_EQ(pier.GetCurrentCount(LootType::Wood), 30);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 0);
    EXPECT_FALSE(Shown("Pier/Start"));
    EXPECT_TRUE(Shown("Pier/State0"));
    // Twice the 0.5 s delay, to show that 30 of 100 is not enough for more: state 1 needs half the
    // price, as trunc(0.5 × 4) − 1 = 1.
    Seconds(1);
    EXPECT_EQ(pier.CurrentStateIndex(), 0);

    const int expBefore = Record().m_playerExp;
    // The player is still inside the volume, so this is taken without a new step in. With 100 of
    // 100 paid the target is trunc(1 × 4) − 1 = 3 at once, yet states 1, 2 and 3 must each wait
    // out their own 0.5 s.
    Give(LootType::Wood, 70);
    for (int state = 1; state < 4; ++state) {
        EXPECT_NEAR(SecondsUntilState(pier, state), 0.5f, 2.5f * kStep) << "state " << state;
        EXPECT_TRUE(Shown("Pier/State" + std::to_string(state)));
        EXPECT_FALSE(Shown("Pier/State" + std::to_string(state - 1)));
    }
    EXPECT_TRUE(pier.IsFinished());
    EXPECT_EQ(m_finished.names, std::vector<std::string>{"pier"});
    EXPECT_EQ(Record().m_playerExp, expBefore + 5);
    EXPECT_EQ(Placements(), std::vector<std::string>{"inter_construction_completed@2.5"})
        << "after the pacing's delay for constructions";
    EXPECT_TRUE(Shown("Done"));
    EXPECT_FALSE(Shown("Scaffold"));
    // The player goes on standing in the finished construction; completion must not be raised a
    // second time.
    Seconds(2);
    EXPECT_EQ(m_finished.names.size(), 1u);
}

TEST_F(ConstructionTest, PaysEverythingItCanUseInOnePhysicsStepAndTheDisplayCountsDown) {
    AddContent("ui/element", R"({"object": {"name": "Element", "components": [{"type": "TextRenderer"},
        {"type": "ConstructionDisplayElement", "m_textCountLeft": {"ref": "", "component": "TextRenderer"}}]}})");
    LoadLevel(ConstructionJson("Gate_North", R"("m_lootRequirements": [{"type": "Wood", "count": 100},
        {"type": "Stone", "count": 20}])", 2) + R"(, {"name": "Panel", "components": [{"type": "ConstructionDisplay",
            "m_constructionTrigger": {"ref": "Gate_North", "component": "ConstructionTrigger"},
            "m_elementPrefab": "ui/element", "m_elementParent": {"ref": "Panel/Row"}, "m_textAnimDuration": 0.2}],
          "children": [{"name": "Row"}]})");
    Frames(1);   // the holder restores the saved inventory when it starts
    Give(LootType::Wood, 40);
    Give(LootType::Stone, 10);
    // Gold is in no requirement, so it shows two things: the holder keeps what is not needed, and
    // the element of an unneeded kind stays hidden.
    Give(LootType::Gold, 5);
    Frames(2);
    ConstructionDisplay& panel = *m_level->GetTransform().Find("Panel")->GetGameObject().GetComponent<ConstructionDisplay>();
    ASSERT_EQ(panel.Elements().size(), 4u);
    auto text = [&](LootType type) { return panel.Elements()[Index(type)]->m_textCountLeft->m_text; };
    EXPECT_EQ(text(LootType::Wood), "100");
    EXPECT_FALSE(panel.Elements()[Index(LootType::Gold)]->GetGameObject().ActiveSelf());

    StepIn();
    Frames(1);   // one frame, one physics step
    ConstructionTrigger& gate = Construction("Gate_North");
    // One contact goes through the whole requirement list, so both kinds are taken in the same
    // step. The paid fraction is (0.4 + 0.5) / 2 = 0.45, and trunc(0.45 × 2) − 1 = −1, so no state
    // is due yet.
    EXPECT_EQ(gate.GetCurrentCount(LootType::Wood), 40);
    EXPECT_EQ(gate.GetCurrentCount(LootType::Stone), 10);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 0);
    EXPECT_EQ(Holder().GetLootCount(LootType::Stone), 0);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), 15);   // not needed; a new install's 10 and these 5
    EXPECT_EQ(gate.GetCountLeft(LootType::Wood), 60);
    // Longer than the 0.2 s text animation, so the numbers have arrived at 100 − 40 = 60 and 20 −
    // 10 = 10.
    Seconds(0.3f);
    EXPECT_EQ(text(LootType::Wood), "60");
    EXPECT_EQ(text(LootType::Stone), "10");
    // Child 0 is Row, the element parent. The check is on this child and not on the panel object
    // that carries the display.
    EXPECT_TRUE(panel.GetGameObject().GetTransform().GetChild(0)->GetGameObject().ActiveSelf());

    Give(LootType::Wood, 60);
    Give(LootType::Stone, 10);
    Seconds(0.5f);
    EXPECT_FALSE(panel.GetGameObject().GetTransform().GetChild(0)->GetGameObject().ActiveSelf());   // all paid
}

// Both constructions stand at x = 5, so a single step puts the player into both volumes. Bare has
// a valid price and therefore loads, but Awake finds no child and makes it inert.
TEST_F(ConstructionTest, AHiddenGateObjectStopsPaymentsAndAConstructionWithoutChildrenIsInert) {
    LoadLevel(ConstructionJson("Fence", R"("m_lootRequirements": [{"type": "Wood", "count": 10}],
        "m_onlyBuildableIfObjectEnabled": {"ref": "Key"})", 1) +
              R"(, {"name": "Key", "active": false}, {"name": "Bare", "position": [5, 0, 0], "components": [
                  {"type": "BoxCollider", "m_isTrigger": true, "m_size": [2, 4, 2]},
                  {"type": "ConstructionTrigger", "m_lootRequirements": [{"type": "Wood", "count": 10}]}]})");
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "Construction has no children."));
    Frames(1);
    Give(LootType::Wood, 5);
    StepIn();
    Frames(3);
    EXPECT_EQ(Construction("Fence").GetCurrentCount(LootType::Wood), 0);
    EXPECT_EQ(Construction("Bare").GetCurrentCount(LootType::Wood), 0);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 5);
    // The gate is tested again at each contact, so opening it while the player stands inside is
    // enough. Fence then gets all 5 wood, although Bare asks for the same kind at the same place.
    m_level->GetTransform().Find("Key")->GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(Construction("Fence").GetCurrentCount(LootType::Wood), 5);
}

struct NameCase {
    const char* name;
    bool requests;
};

class InterstitialOnFinish : public ConstructionTest, public ::testing::WithParamInterface<NameCase> {};

// One wood and one state make the smallest construction that can finish: trunc(1 × 1) − 1 = 0 is
// already the last state. The name is tried on the rule alone and then through a real completion,
// so a break between the two would show.
TEST_P(InterstitialOnFinish, IsRequestedUnlessTheNameMarksAWayThrough) {
    EXPECT_EQ(ConstructionTrigger::IsAllowedToShowInterstitial(GetParam().name), GetParam().requests);
    LoadLevel(ConstructionJson(GetParam().name, R"("m_lootRequirements": [{"type": "Wood", "count": 1}])", 1));
    Frames(1);
    Give(LootType::Wood, 1);
    StepIn();
    // Leaves room for the default first-state delay of 0.5 s.
    Seconds(1);
    ASSERT_TRUE(Construction(GetParam().name).IsFinished());
    EXPECT_EQ(Placements().size(), GetParam().requests ? 1u : 0u);
}

// The names also become the suffixes of the test names, so they must be unique and hold only
// letters, digits and underscores. The last case shows that the match is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Construction, InterstitialOnFinish, ::testing::Values(
    NameCase{"Pier", true},
    NameCase{"Old_Bridge_2", false},
    NameCase{"Gate", false},
    NameCase{"Wood_Pole_3", false},
    NameCase{"Wood_Plank", false},
    NameCase{"bridge_in_lower_case", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two states take three levels. Only the first two prices are charged, so 50 wood goes to 40 and
// then to 20; the 99 of the last level is cleared on load.
TEST_F(ConstructionTest, LevelledStatesPausePaymentsThenChargeTheNextLevelAndMoveTheCamera) {
    LoadLevel(ConstructionJson("Tower", R"("m_levels": [
            {"lootRequirements": [{"type": "Wood", "count": 10}], "m_disableObjects": [{"ref": "Old"}]},
            {"lootRequirements": [{"type": "Wood", "count": 20}], "m_cameraTargetPoint": {"ref": "LookHere"},
             "m_cameraSmoothTime": 0.8},
            {"lootRequirements": [{"type": "Wood", "count": 99}]}],
        "m_changeStateDelay": 0.2, "m_changeFirstStateDelay": 0.2)", 2) +
              R"(, {"name": "Old"}, {"name": "LookHere", "position": [5, 3, -3]},
                 {"name": "Camera", "position": [0, 10, -8], "components": [{"type": "CameraMovement"}]})");
    Frames(2);
    ConstructionTrigger& tower = Construction("Tower");
    CameraMovement& camera = *m_level->GetTransform().Find("Camera")->GetGameObject().GetComponent<CameraMovement>();
    EXPECT_FALSE(Shown("Old"));   // entry 0's lists apply when the construction loads
    EXPECT_TRUE(camera.TargetIsPlayer());
    EXPECT_EQ(tower.GetMaxCount(LootType::Wood), 10);

    Give(LootType::Wood, 50);
    StepIn();
    Frames(1);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 40);
    // Update needs a frame in which it sees the full price. It then starts the delay and sends the
    // camera off, so the camera is already turned before state 0 shows.
    Frames(1);
    EXPECT_EQ(camera.GetTarget(), &m_level->GetTransform().Find("LookHere")->GetGameObject());
    EXPECT_FALSE(camera.TargetIsPlayer());
    ASSERT_GE(SecondsUntilState(tower, 0), 0.f);
    EXPECT_EQ(tower.UpgradeLevel(), 1);
    EXPECT_EQ(tower.GetMaxCount(LootType::Wood), 20);
    // The new level starts at zero although the player holds 40 wood, because the first contact
    // took no more than the 10 it could use.
    EXPECT_EQ(tower.GetCurrentCount(LootType::Wood), 0);
    EXPECT_TRUE(tower.IsPayingPaused());
    // The pause lasts 1 s: 0.9 s is still inside it, and the 0.2 s that follow carry the time past
    // its end. The player does not move in between.
    Seconds(0.9f);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 40);   // still standing in it, but payments pause for 1 s
    Seconds(0.2f);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 20);
    ASSERT_GE(SecondsUntilState(tower, 1), 0.f);
    EXPECT_TRUE(tower.IsFinished());
    std::vector<int> progress;
    tower.GetProgressCounts(progress);
    EXPECT_TRUE(progress.empty());   // nothing is left to pay after the last state
    // The camera goes back to the player m_constructionDelayCameraReset (3 s) after the state showed.
    Seconds(2.5f);
    // State 1 came at least 1.2 s after state 0 (a 1 s pause and a 0.2 s delay), so by now 1.2 +
    // 2.5 = 3.7 s have passed since state 0. Its own return after 3 s would have happened already;
    // a camera still turned away shows that state 1 started the wait afresh.
    EXPECT_FALSE(camera.TargetIsPlayer());
    Seconds(1);
    EXPECT_TRUE(camera.TargetIsPlayer());
}

TEST_F(ConstructionTest, SavedProgressComesBackThroughTheSaveFileWithoutFinishingAgain) {
    const std::string pier = ConstructionJson("Pier", R"("m_lootRequirements": [{"type": "Wood", "count": 100}],
        "m_nameForAnalytics": "pier", "m_expOnFinished": 5)", 4);
    LoadLevel(pier);
    Frames(1);
    Give(LootType::Wood, 60);
    StepIn();
    ASSERT_GE(SecondsUntilState(Construction("Pier"), 1), 0.f);   // trunc(0.6 × 4) − 1 = 1

    GameManager::SetState(GameManagerState::Init);
    ASSERT_TRUE(Manager().SaveManager().Save());
    bool isNewInstall = true;
    Manager().SaveManager().Load(isNewInstall);
    ASSERT_FALSE(isNewInstall);
    const ConstructionSaveData* saved = Manager().SaveManager().GetConstruction("uuid-Pier");
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->progressCounts);
    EXPECT_EQ(saved->progressCounts->Items(), std::vector<int>{60});

    const int expBefore = Record().m_playerExp;
    // Loading the same level again creates a new construction, which can know of the 60 wood and
    // of state 1 only from the loaded record.
    LoadLevel(pier);
    Frames(1);
    ConstructionTrigger& restored = Construction("Pier");
    EXPECT_EQ(restored.GetCurrentCount(LootType::Wood), 60);
    EXPECT_EQ(restored.CurrentStateIndex(), 1);
    EXPECT_TRUE(Shown("Pier/State1"));
    EXPECT_FALSE(Shown("Pier/Start"));
    // Twice the default state delay. Had the restored index been lower than the 60 wood justify,
    // Update would use this time to build on.
    Seconds(1);
    EXPECT_EQ(restored.CurrentStateIndex(), 1);
    EXPECT_TRUE(m_finished.names.empty());
    EXPECT_EQ(Record().m_playerExp, expBefore);
}

TEST_F(ConstructionTest, AFinishedSaveRestoresWithoutEffectsAndASavedLevelOutOfRangeIsClampedAndWrittenBack) {
    // Tower's level 7 lies beyond its three entries and becomes 2, which is state 1, the last one.
    // Its three counts find no requirement to go to, as the last level's list is empty. Pier has a
    // single requirement, so the 9 is dropped, and 100 of 100 gives state 3 of 0 to 3.
    Record().m_constructions = List<std::optional<ConstructionSaveData>>{
        ConstructionSaveData{"uuid-Tower", List<int>{3, 4, 5}, 7},
        ConstructionSaveData{"uuid-Pier", List<int>{100, 9}, 0}};
    LoadLevel(ConstructionJson("Tower", R"("m_levels": [{"lootRequirements": [{"type": "Wood", "count": 10}]},
            {"lootRequirements": [{"type": "Wood", "count": 20}]}, {}])", 2) + ", " +
              ConstructionJson("Pier", R"("m_lootRequirements": [{"type": "Wood", "count": 100}],
                  "m_nameForAnalytics": "pier", "m_enableOnFinish": [{"ref": "Done"}])", 4) + R"(, {"name": "Done"})");
    Frames(2);
    EXPECT_EQ((*Record().m_constructions)[0]->upgradeLevel, 2);
    EXPECT_EQ(Construction("Tower").UpgradeLevel(), 2);
    EXPECT_TRUE(Construction("Tower").IsFinished());
    EXPECT_TRUE(Shown("Tower/State1"));
    ConstructionTrigger& pier = Construction("Pier");
    EXPECT_EQ(pier.GetCurrentCount(LootType::Wood), 100);   // only the common prefix of the saved counts
    EXPECT_TRUE(pier.IsFinished());
    EXPECT_TRUE(Shown("Done"));
    // Both constructions are finished, yet there is no event and no ad request: a restored state
    // is shown without the steps of completion.
    EXPECT_TRUE(m_finished.names.empty());
    EXPECT_TRUE(Placements().empty());
}

// A progress count from the file outside [0, requirement] (one flipped bit is enough) comes back inside it, and
// paying on from there works.
struct LoadedProgressCase {
    const char* name;
    int stored;
    int restored;
};

// The construction is restored from a single stored number and then paid 5 more wood, which shows
// that the count is usable as well as within bounds.
class LoadedProgress : public ConstructionTest, public ::testing::WithParamInterface<LoadedProgressCase> {};

TEST_P(LoadedProgress, IsBroughtWithinTheRequirement) {
    Record().m_constructions =
        List<std::optional<ConstructionSaveData>>{ConstructionSaveData{"uuid-Pier", List<int>{GetParam().stored}, 0}};
    LoadLevel(ConstructionJson("Pier", R"("m_lootRequirements": [{"type": "Wood", "count": 100}])", 4));
    Frames(2);
    ConstructionTrigger& pier = Construction("Pier");
    EXPECT_EQ(pier.GetCurrentCount(LootType::Wood), GetParam().restored);
    Give(LootType::Wood, 5);
    StepIn();
    Seconds(1);
    // A count restored as 0 ends at 5 and one of 40 at 45. One restored as 100 has nothing left to
    // pay, so it takes none of the 5 and stays at 100.
    EXPECT_EQ(pier.GetCurrentCount(LootType::Wood), std::min(GetParam().restored + 5, 100));
}

// The extremes matter because PayFrom subtracts the progress from the price: 100 − INT_MIN does
// not fit into an int, so a count that was not clamped would overflow there.
INSTANTIATE_TEST_SUITE_P(Construction, LoadedProgress, ::testing::Values(
    LoadedProgressCase{"lowest", INT_MIN, 0},
    LoadedProgressCase{"negative", -1, 0},
    LoadedProgressCase{"inside", 40, 40},
    LoadedProgressCase{"one_past", 101, 100},
    LoadedProgressCase{"highest", INT_MAX, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Every state that is built sparkles once at the build site, where the paid loot flies, wherever its own object
// sits; a state shown because the save restored it does not.
TEST_F(ConstructionTest, EachBuiltStateSparklesOnceAtTheBuildSite) {
    StartEffects(4);
    std::string pier = ConstructionJson("Pier", R"("m_lootRequirements": [{"type": "Wood", "count": 20}],
        "m_changeStateDelay": 0.1, "m_changeFirstStateDelay": 0.1, "m_stateEffect": "fx/sparkles",
        "m_lootTargetPointOffset": [0, 0.5, 3])", 2);
    // 18 is the length of {"name": "State0"}, so exactly that object is swapped for one with
    // planks away from its centre. The text must match what ConstructionJson writes; if find
    // fails, replace throws out_of_range.
    pier.replace(pier.find(R"({"name": "State0"})"), 18, R"({"name": "State0", "children": [
        {"name": "Plank0", "position": [1, 0, 0]}, {"name": "Plank1", "position": [3, 0, 2]}]})");
    // Puts the second state 2 up and 3 along z from the construction, so a burst at the state's
    // own position would start at (5, 2, 3) and fail the check of origins below.
    pier.replace(pier.find(R"({"name": "State1"})"), 18, R"({"name": "State1", "position": [0, 2, 3]})");
    LoadLevel(pier);
    Frames(1);
    EXPECT_TRUE(Particles("fx/sparkles").empty());
    Give(LootType::Wood, 10);
    StepIn();
    ASSERT_GE(SecondsUntilState(Construction("Pier"), 0), 0.f);
    Frames(1);
    EXPECT_EQ(Particles("fx/sparkles").size(), 4u);
    Give(LootType::Wood, 10);
    ASSERT_GE(SecondsUntilState(Construction("Pier"), 1), 0.f);
    Seconds(0.5f);
    const auto& sparkles = Particles("fx/sparkles");
    // Four particles for each of the two states built, so neither state has played its burst
    // twice.
    ASSERT_EQ(sparkles.size(), 8u);
    for (size_t i = 0; i < sparkles.size(); ++i) {
        // Follows each particle back along its velocity to where it started, which lets particles
        // of different age be compared. The expected point is the construction at (5, 0, 0) plus
        // the target offset (0, 0.5, 3).
        const engine::Vector3 from = sparkles[i].position - sparkles[i].velocity * sparkles[i].age;
        EXPECT_LT(engine::Distance(from, engine::Vector3(5, 0.5f, 3)), 1e-3f) << i;
    }

    StepOut();
    GameManager::SetState(GameManagerState::Init);
    ASSERT_TRUE(Manager().SaveManager().Save());
    bool isNewInstall = true;
    Manager().SaveManager().Load(isNewInstall);
    // The effect is still set in this second level, so a burst on restoring would raise the count
    // above 8.
    LoadLevel(ConstructionJson("Pier", R"("m_lootRequirements": [{"type": "Wood", "count": 20}],
        "m_stateEffect": "fx/sparkles")", 2));
    Frames(2);
    EXPECT_TRUE(Construction("Pier").IsFinished()) << "restored from the save";
    EXPECT_EQ(Particles("fx/sparkles").size(), 8u) << "nothing new for a restored state";
}

}  // namespace
}  // namespace game::testing
