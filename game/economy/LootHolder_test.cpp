/*
 * Plays the holder through a small game world: tests drop loot or call the holder, let simulated
 * time pass, then compare counts, stack objects and loot states. The fixture starts a game, loads
 * a level and runs a frame, because the holder reads its save and the level's kind only in its
 * Start. Tests that need other starting values therefore do these steps themselves and change the
 * record or the level in between. Counts and stack are checked separately throughout, since the
 * stack shows only part of what is held.
 */
#include "game/economy/EconomyTestWorld.h"

#include "audio/AudioManager.h"
#include "audio/GameAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "game/economy/LootCollectedText.h"
#include "game/economy/RigidbodyDisabler.h"
#include "game/shared/IMinionLootSource.h"

#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <climits>

#include <optional>

namespace game::testing {
namespace {

const engine::Vector3 kAtPlayer {0.3f, 0.15f, 0};   // inside the holder's pick-up volume

class LootHolderTest : public EconomyTestWorld {
protected:
    void Start(bool capacityRule = false) {
        // The added text begins with a comma because it continues a list of JSON values.
        StartGame(capacityRule ? R"(, "m_lootCapacityEnabled": true)" : "");
        LoadLevel();
        // The holder's Start runs in this frame; until then IsInitialized is false and the counts
        // are not loaded.
        Frames(1);
    }
    void SetStatLevel(StatType stat, int level) {
        // A record without stat levels gets a full list of zeros first, so that the edit has an
        // entry to write to.
        if (!Record().m_statLevels) Record().m_statLevels = List<int>{0, 0, 0, 0, 0};
        Record().m_statLevels->Edit(static_cast<int>(stat)) = level;
    }
    void SetBuff(BuffType type, float value) {
        PlayerStatus().SetBuff(type, BuffData{value, 100.f});
    }
    // Loot objects in the level in a state, on no stack.
    int FlyingOff(LootType type) {
        int count = 0;
        for (const auto& entry : Level().Loots()) {
            const Loot* loot = entry.Get();
            // Consumed is the state of objects sent to a payment target. Objects on the stack are
            // Held, so they are not counted.
            if (loot && loot->Type() == type && loot->State() == LootState::Consumed) ++count;
        }
        return count;
    }
    // Adds without text, within the capacity and with stack objects. One call shows at most ten
    // objects, so a test that wants a fuller stack calls it again.
    void Fill(LootType type, int count) {
        Holder().AddLoot(type, count, false, std::nullopt, std::nullopt, true, false);
    }
};

struct ValueCase {
    const char* name;
    int objectValue;
    int lootValueStatLevel;        // row 1 of the stats table adds 2
    std::optional<float> buff;     // LootValue buff
    int expected;
};

class CollectedValue : public LootHolderTest, public ::testing::WithParamInterface<ValueCase> {};

// The expected count checks the order of the sum: object value plus stat, then times 1 plus the
// buff, then rounded.
TEST_P(CollectedValue, IsObjectValuePlusStatTimesBuffRoundedHalfToEven) {
    Start();
    SetStatLevel(StatType::LootValue, GetParam().lootValueStatLevel);
    if (GetParam().buff) SetBuff(BuffType::LootValue, *GetParam().buff);
    Loot& loot = DropLoot(LootType::Wood, kAtPlayer, GetParam().objectValue);
    Seconds(1.2f);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), GetParam().expected);
    // A worthless object must also stay as it was, not just add nothing: it remains Idle on the
    // ground.
    EXPECT_EQ(loot.State(), GetParam().expected > 0 ? LootState::Held : LootState::Idle);
}

// The stat adds 2 in the second case, so (1 + 2) * 1.5 = 4.5 becomes 4. The next two pin the
// rounding: 1.5 goes up to 2 and 2.5 goes down to 2, which rounding half up would turn into 3.
INSTANTIATE_TEST_SUITE_P(LootHolder, CollectedValue, ::testing::Values(
    ValueCase{"plain", 1, 0, std::nullopt, 1},
    ValueCase{"stat_and_buff_four_and_a_half_rounds_to_four", 1, 1, 0.5f, 4},
    ValueCase{"one_and_a_half_rounds_to_two", 1, 0, 0.5f, 2},
    ValueCase{"two_and_a_half_rounds_to_two", 2, 0, 0.25f, 2},
    ValueCase{"worthless_is_not_collected", 0, 0, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Gold flies to its counter and leaves the level's list while the others are still being walked.
TEST_F(LootHolderTest, WinningTheLevelCollectsEveryLootObjectLyingAnywhereInIt) {
    Start();
    // All four lie about 20 m out on different sides, far beyond the pick-up volume, so only the
    // sweep at the end of the level can bring them in.
    DropLoot(LootType::Wood, {20, 0.15f, 0}, 3);
    DropLoot(LootType::Gold, {-20, 0.15f, 0}, 4);
    DropLoot(LootType::Gold, {0, 0.15f, 20}, 5);
    DropLoot(LootType::Stone, {0, 0.15f, -20}, 2);
    Seconds(1.1f);
    // Shows that nothing was picked up by contact before the level is won; otherwise the counts
    // below would prove little.
    ASSERT_EQ(Holder().GetLootCount(LootType::Wood), 0);
    const int gold = Holder().GetLootCount(LootType::Gold);   // a new game starts with some
    Level().CompleteLevel();
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 3);
    // The two gold objects are worth 4 and 5. Both must arrive although taking the first one
    // changes the level's list.
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), gold + 9);
    EXPECT_EQ(Holder().GetLootCount(LootType::Stone), 2);
}

TEST_F(LootHolderTest, CapacityLimitsEveryKindButGold) {
    Start(true);   // capacity 20 at stat level 0
    engine::GameObject& indicator = Create("FullIndicator");
    // The holder looks at this reference every frame, so it can be set after Start.
    Holder().m_inventoryFullIndicator = &indicator;
    Fill(LootType::Wood, 18);
    Frames(1);
    EXPECT_FALSE(indicator.ActiveSelf());
    // Worth 5 with room for 2: the count must stop at 20 and not reach 23.
    DropLoot(LootType::Wood, kAtPlayer, 5);
    Seconds(1.2f);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 20);
    EXPECT_TRUE(Holder().HasReachedCapacity(LootType::Wood));
    EXPECT_TRUE(indicator.ActiveSelf());   // the level's kind is full

    // Dropped while wood is full, so it must stay on the ground, whereas the gold beside it is
    // taken in full.
    Loot& more = DropLoot(LootType::Wood, {0.3f, 0.15f, 0.4f});
    Loot& gold = DropLoot(LootType::Gold, {-0.3f, 0.15f, 0}, 50);
    Holder().AddLoot(LootType::Gold, 30, false, std::nullopt, std::nullopt, true, false);
    Seconds(1.2f);
    EXPECT_EQ(more.State(), LootState::Idle);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 20);
    // The same call twice, differing only in ignoreLimit: refused with 0 at capacity, then
    // accepted in full, which takes wood to 25.
    EXPECT_EQ(Holder().AddLoot(LootType::Wood, 5, false, std::nullopt, std::nullopt, true, false), 0);
    EXPECT_EQ(Holder().AddLoot(LootType::Wood, 5, false, std::nullopt, std::nullopt, true, true), 5);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), 10 + 50 + 30);   // a new install starts with 10
    // Gold flies to the HUD counter: the object goes back to its pool at once.
    EXPECT_FALSE(gold.GetGameObject().ActiveSelf());
}

// Gold has no capacity, so a large saved count plus a pickup must stop at the largest count, not wrap negative.
TEST_F(LootHolderTest, GoldSaturatesAtTheLargestCountByPickupAndByAdding) {
    StartGame("");
    // Edited between starting the game and loading the level, because the holder copies the record
    // when it starts. Only 1 more gold fits below the largest int.
    Record().m_lootTypeCounts->Set(Index(LootType::Gold), INT_MAX - 1);
    LoadLevel();
    Frames(1);
    DropLoot(LootType::Gold, kAtPlayer, 50);
    Seconds(1.2f);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), INT_MAX);
    // The second way in, AddLoot, starts from a count that is already at its limit and must leave
    // it there.
    Holder().AddLoot(LootType::Gold, 30, false, std::nullopt, std::nullopt, true, false);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), INT_MAX);
}

struct MarkerCase {
    const char* name;
    LootType levelKind;   // the kind the level is about
    LootType filled;      // the kind the player holds 25 of, over the capacity of 20
    bool shown;
};

class InventoryFullMarker : public LootHolderTest, public ::testing::WithParamInterface<MarkerCase> {};

// Does not use the fixture's Start, whose frame would make the holder copy the level's kind before
// the case has set it.
TEST_P(InventoryFullMarker, ShowsOnlyWhenTheLevelsKindIsAtCapacity) {
    StartGame(R"(, "m_lootCapacityEnabled": true)");
    LoadLevel();
    LevelManager::Instance()->m_lootTypeToDisplayInHUD = GetParam().levelKind;   // read when the holder starts
    engine::GameObject& marker = Create("FullMarker");
    Holder().m_inventoryFullIndicator = &marker;
    Frames(1);
    // Ignores the limit to reach 25; a normal add would be refused beyond 20.
    Holder().AddLoot(GetParam().filled, 25, false, std::nullopt, std::nullopt, true, true);
    // The marker is switched in the holder's Update, so the add shows only after another frame.
    Frames(1);
    EXPECT_EQ(marker.ActiveSelf(), GetParam().shown);
}

// The second case is full of a kind the level is not about. The third holds 25 gold against a
// capacity of 20 and still must not count as full.
INSTANTIATE_TEST_SUITE_P(LootHolder, InventoryFullMarker, ::testing::Values(
    MarkerCase{"wood_level_full_of_wood", LootType::Wood, LootType::Wood, true},
    MarkerCase{"wood_level_full_of_stone", LootType::Wood, LootType::Stone, false},
    MarkerCase{"gold_is_never_full", LootType::Gold, LootType::Gold, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Gold never lands on the stack, where the other kinds are heard: the player hears it as it is taken. The pickup
// sound lasts longer than the test, so every play is still among the manager's one-shots.
TEST_F(LootHolderTest, GoldFlyingToTheCounterIsHeardAsThePlayerTakesIt) {
    // Runs without a sound device, so the test needs no audio hardware.
    GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions {.useDevice = false, .capture = {}}));
    engine::RegisterAudioComponents(Content().Components());
    engine::RegisterAudioDataTypes(Content());
    RegisterGameAudioContent(Content());
    AddContent("clips/pickup", R"({"data": "AudioClip", "values": {"synth": {"wave": "Sine", "sustain": 5}}})");
    // The table has a single entry, so the one play expected below has to come from it.
    AddContent("sounds", R"({"data": "SoundTable", "values": {"m_dataArray": [
        {"m_ID": "loot_collect_wood", "m_clip": "clips/pickup"}]}})");
    AddTemplate("audio", R"({"object": {"name": "Audio", "components": [
        {"type": "AudioManager", "m_soundTable": "sounds"}]}})");
    // The sound manager exists before Start builds the level, so it is there when the gold is
    // taken.
    const AudioManager* sounds = engine::Instantiate(*Content().FindTemplate("audio")).GetComponent<AudioManager>();
    Start();
    Loot& gold = DropLoot(LootType::Gold, kAtPlayer, 5);
    Seconds(1.2f);
    EXPECT_FALSE(gold.GetGameObject().ActiveSelf()) << "taken, flying to the counter";
    // Exactly one play: further contacts with the same object must not sound again.
    EXPECT_EQ(sounds->OneShotCount(), 1u);
}

TEST_F(LootHolderTest, AddLootShowsAtMostTenObjectsStaggeredAndStopsAtAFullStack) {
    Start();
    // Records the requested flyers, to show at the end that wood and stone ask for none.
    std::vector<std::tuple<LootType, int>> flyers;
    engine::Subscription flyer = LootHolder::OnLootFlyerRequested().Subscribe(
        [&](LootType type, int amount, engine::Vector3) { flyers.emplace_back(type, amount); });
    EXPECT_EQ(Holder().AddLoot(LootType::Wood, 500, true, std::nullopt, std::nullopt, true, false), 500);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 500);
    // All 500 are counted, but one add creates at most 10 objects.
    ASSERT_EQ(Holder().StackSize(), 10);
    // Each object starts moving m_removeLootDelay (0.3 s) after the one before it.
    Seconds(0.32f);
    // At 0.32 s the second object, due at 0.3 s, has started. The third is due at 0.6 s and the
    // tenth at 2.7 s, so both still wait.
    EXPECT_FALSE(Holder().StackObject(1)->IsMoveDelayed());
    EXPECT_TRUE(Holder().StackObject(2)->IsMoveDelayed());
    EXPECT_TRUE(Holder().StackObject(9)->IsMoveDelayed());

    // Ten of the fifteen places are taken, so only five stone objects fit, although all 500 are
    // counted.
    Holder().AddLoot(LootType::Stone, 500, false, std::nullopt, std::nullopt, true, false);
    EXPECT_EQ(Holder().StackSize(), 15);   // m_maxLootCount
    EXPECT_EQ(Holder().GetLootCount(LootType::Stone), 500);
    EXPECT_EQ(Holder().GetLootCountOnStack(LootType::Stone), 5);
    Holder().AddLoot(LootType::Gold, 7, false, std::nullopt, std::nullopt, true, false);
    EXPECT_EQ(flyers, (std::vector<std::tuple<LootType, int>>{{LootType::Gold, 7}}));
}

TEST_F(LootHolderTest, AnObjectCollectedOntoAFullStackFliesToTheTopAndIsRemovedButCounts) {
    Start();
    Fill(LootType::Wood, 10);   // at most ten objects per call
    Fill(LootType::Wood, 5);
    ASSERT_TRUE(Holder().IsStackFull());
    Loot& extra = DropLoot(LootType::Stone, kAtPlayer, 3);
    Seconds(1.2f);
    // It is Held like any other object and on the list for now; only the flag checked next tells
    // that it will go on arrival.
    ASSERT_EQ(extra.State(), LootState::Held);
    EXPECT_TRUE(extra.DestroysOnTargetReached());
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !extra.GetGameObject().ActiveSelf(); }, 120));
    // The sixteenth object has left the list again, while its worth of 3 stays in the count.
    EXPECT_EQ(Holder().StackSize(), 15);
    EXPECT_EQ(Holder().GetLootCount(LootType::Stone), 3);
}

struct PayCase {
    const char* name;
    std::vector<LootType> stack;   // bottom first
    int held;                      // wood counted
    int pay;                       // wood paid
    int stackAfter;                // objects left on the stack
    int risen;                     // objects created to fly off
};

class PayingOut : public LootHolderTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayingOut, TakesStackObjectsOnlyForUnitsThatHaveOne) {
    Start();
    const PayCase& c = GetParam();
    // One call per object, so the stack gets exactly the order written in the case.
    for (LootType type : c.stack) Fill(type, 1);
    int shownWood = Holder().GetLootCountOnStack(LootType::Wood);
    // Raises the count without adding objects, which makes the units that are held but not shown.
    if (c.held > shownWood) Holder().AddLoot(LootType::Wood, c.held - shownWood, false, std::nullopt, std::nullopt, false, false);
    ASSERT_EQ(Holder().GetLootCount(LootType::Wood), c.held);
    // Only the size of this copy is used, to tell how many objects left the stack.
    const std::vector<Loot*> before = [&] {
        std::vector<Loot*> v;
        for (int i = 0; i < Holder().StackSize(); ++i) v.push_back(Holder().StackObject(i));
        return v;
    }();

    Holder().RemoveLoot(LootType::Wood, c.pay, {5, 0, 0}, nullptr);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), c.held - c.pay);
    EXPECT_EQ(Holder().StackSize(), c.stackAfter);
    const int taken = static_cast<int>(before.size()) - c.stackAfter;
    // Objects taken from the stack and objects created for the payment both end up Consumed, so
    // together they are all the wood in flight.
    EXPECT_EQ(FlyingOff(LootType::Wood), taken + c.risen);
    // The objects left are the ones that were not wood taken from the top, still in their order.
    for (int i = 0; i < Holder().StackSize(); ++i) EXPECT_EQ(Holder().StackObject(i)->Holder(), &Holder());
    // Paying wood must leave every stone object on the stack, wherever it lies between the wood.
    EXPECT_EQ(Holder().GetLootCountOnStack(LootType::Stone),
              static_cast<int>(std::count(c.stack.begin(), c.stack.end(), LootType::Stone)));
}

constexpr LootType W = LootType::Wood;
constexpr LootType S = LootType::Stone;

// In the first case 90 of 100 wood have no object, so 5 are created and the stack stays. In the
// third, all 3 wood are shown and come out from between the stones, leaving 2. In the last, 30 are
// paid with an empty stack, but one payment creates at most 10 objects.
INSTANTIATE_TEST_SUITE_P(LootHolder, PayingOut, ::testing::Values(
    PayCase{"counted_units_first_nothing_from_the_stack", {W, W, W, W, W, W, W, W, W, W}, 100, 5, 10, 5},
    PayCase{"every_unit_shown_takes_the_top_five", {W, W, W, W, W}, 5, 5, 0, 0},
    PayCase{"other_kinds_are_skipped", {W, S, W, S, W}, 3, 3, 2, 0},
    PayCase{"at_most_ten_rise", {}, 50, 30, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LootHolderTest, StackColumnsFinishThenStartOneDepthBack) {
    Start();
    Holder().m_maxStackHeight = 1;
    // Positions come from the objects present, and a higher number is cut to the stack size, so
    // the stack must reach past the end of the first column.
    Fill(LootType::Wood, 5);   // each object is 0.4 high and 0.4 deep
    EXPECT_EQ(Holder().GetNextLootPos(0), engine::Vector3(0, 0, 0));
    EXPECT_EQ(Holder().GetNextLootPos(1), engine::Vector3(0, 0.4f, 0));
    EXPECT_EQ(Holder().GetNextLootPos(2), engine::Vector3(0, 0.8f, 0));
    EXPECT_EQ(Holder().GetNextLootPos(3), engine::Vector3(-0.4f, 0, 0));   // the third ends at 1.2
    // The second column grows upward from its own base, at the same depth.
    EXPECT_EQ(Holder().GetNextLootPos(4), engine::Vector3(-0.4f, 0.4f, 0));
}

TEST_F(LootHolderTest, RestoringASavedFullStackAtFullCapacityShowsItAndKeepsTheCounts) {
    StartGame(R"(, "m_lootCapacityEnabled": true)");
    // The first number is wood, at the full capacity of 20. Restoring must not go through the
    // capacity check, or the wood objects would be refused.
    Record().m_lootTypeCounts = List<int>{20, 4, 9, 1};
    List<int> stack;
    // Every third entry is stone, beginning with the first: positions 0, 3, 6, 9 and 12, five in
    // all, with wood between them.
    for (int i = 0; i < 15; ++i) stack.Add(i % 3 == 0 ? 1 : 0);
    Record().m_lootTypeStack = stack;
    LoadLevel();
    // Loading the level alone does not start the holder; the next frame does.
    EXPECT_FALSE(Holder().IsInitialized());
    Frames(1);
    ASSERT_TRUE(Holder().IsInitialized());
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 20);
    EXPECT_EQ(Holder().GetLootCount(LootType::Stone), 4);
    EXPECT_EQ(Holder().GetLootCount(LootType::Gold), 9);
    EXPECT_EQ(Holder().StackSize(), 15);
    std::vector<LootType> kinds;
    Holder().GetStackLootTypes(kinds);
    // The list runs bottom first, so the first saved entry, a stone, must be in front.
    EXPECT_EQ(kinds.front(), LootType::Stone);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), LootType::Stone), 5);
}

TEST_F(LootHolderTest, ADeadCarrierTakesNothing) {
    Start();
    // Dead before either way in is tried: the direct add returns 0, and the object at the
    // carrier's feet stays Idle.
    PlayerStatus().SetHealth(0);
    EXPECT_EQ(Holder().AddLoot(LootType::Wood, 5, true, std::nullopt, std::nullopt, true, false), 0);
    Loot& loot = DropLoot(LootType::Wood, kAtPlayer);
    Seconds(1.2f);
    EXPECT_EQ(loot.State(), LootState::Idle);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 0);
}

struct TextCase {
    const char* name;
    LootType type;
    int amount;
    const char* expected;
};

// Needs no game world, as TextFor only turns a kind and an amount into text.
class CollectedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CollectedText, ReadsThePlusAmount) {
    EXPECT_EQ(LootCollectedText::TextFor(GetParam().type, GetParam().amount), GetParam().expected);
}

// 1250 is 1.25 thousand and reads 1.2, not 1.3. A negative amount brings its own sign, so no plus
// is put before it.
INSTANTIATE_TEST_SUITE_P(LootHolder, CollectedText, ::testing::Values(
    TextCase{"abbreviated", LootType::Wood, 1250, "+1.2K"},
    TextCase{"experience", LootType::Invalid, 30, "+30 EXP"},
    TextCase{"negative_has_no_plus", LootType::Gold, -40, "-40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LootHolderTest, FeedbackShowsAPooledTextThatGoesBackAfterItsTime) {
    Start();
    // Feedback on and stack objects off, so the text is the only thing this add shows.
    Holder().AddLoot(LootType::Stone, 1250, true, std::nullopt, std::nullopt, false, false);
    std::vector<engine::TextRenderer*> texts;
    Manager().GetGameObject().GetComponentsInChildren(texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_text, "+1.2K");
    Seconds(1.1f);
    // Emptied before the second search, so that a result of the first cannot be mistaken for a
    // text still showing.
    texts.clear();
    Manager().GetGameObject().GetComponentsInChildren(texts);
    EXPECT_TRUE(texts.empty());
}

// A minion's input as the holder sees it: the kind its loot miner gathers.
class FakeMinionInput final : public engine::Component, public IMinionLootSource {
public:
    // Makes the kind settable from the level's JSON below.
    static void Describe(engine::Fields<FakeMinionInput>& f) { f("kind", &FakeMinionInput::kind); }
    LootType kind = LootType::Wood;
    LootType FarmLootType() const override { return kind; }
};

TEST_F(LootHolderTest, AMinionGathersOnlyItsMinersKindByContactAndByRange) {
    // Registered before the level is loaded, because the level names this component type.
    Content().Components().Register<FakeMinionInput>("FakeMinionInput");
    StartGame();
    LoadLevel(R"({"name": "Minion", "tag": "Minion", "position": [50, 1, 0], "components": [
        {"type": "Rigidbody", "m_isKinematic": true}, {"type": "CharacterTransform"}, {"type": "CharacterStatus"},
        {"type": "FakeMinionInput", "kind": "Wood"}],
      "children": [{"name": "Holder", "components": [{"type": "SphereCollider", "m_isTrigger": true, "m_radius": 1},
        {"type": "LootHolder", "m_charStatus": {"ref": "Minion", "component": "CharacterStatus"}}]}]})");
    // The holder sits on a child of the minion, so it must find tag and loot source through its
    // carrier.
    LootHolder& minion = *m_level->GetTransform().Find("Minion/Holder")->GetGameObject().GetComponent<LootHolder>();
    Frames(1);
    ASSERT_TRUE(minion.IsMinion());
    // With the holder 1 m up and the loot at 0.15 m, 0.3 m to the side gives 0.0900 + 0.7225 =
    // 0.8125, inside the trigger radius of 1. Contact is therefore certain, and only the kind
    // decides.
    Loot& touchingStone = DropLoot(LootType::Stone, {50.3f, 0.15f, 0});
    Loot& touchingWood = DropLoot(LootType::Wood, {49.7f, 0.15f, 0});
    // Beyond the pick-up volume but within 3 m: collected only once parked (the player is 50 m away).
    Loot& parkedWood = DropLoot(LootType::Wood, {52.5f, 0.15f, 0});
    // Also 2.5 m away, but of the wrong kind: the range search has to check the kind just as
    // contact does.
    Loot& parkedStone = DropLoot(LootType::Stone, {50, 0.15f, 2.5f});
    Seconds(1.2f);
    EXPECT_TRUE(parkedWood.IsRigidbodyDisabled());
    EXPECT_EQ(touchingStone.State(), LootState::Idle);
    EXPECT_EQ(parkedStone.State(), LootState::Idle);
    EXPECT_EQ(touchingWood.State(), LootState::Held);
    EXPECT_EQ(parkedWood.State(), LootState::Held);
    // One wood by contact and one by range, each counted once.
    EXPECT_EQ(minion.GetLootCount(LootType::Wood), 2);
    EXPECT_EQ(minion.GetLootCount(LootType::Stone), 0);
}

}  // namespace
}  // namespace game::testing
