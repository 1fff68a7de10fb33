/*
 * Plays harvesting through in a simulated world and reads the outcome from the level, the loot
 * list, the player's record, the particles and the log. JSON helpers build the hero with an axe
 * and the segments, and the ResourceTest fixture registers the animation content that the hero
 * refers to. BuffRoll extends it with a prepared level and a seeded random generator. Tests that
 * load a level start the game first, then step frames so that bodies settle and removals take
 * effect before they look. Some swing the axe, others call the resource directly to leave
 * animation and contacts out of the picture.
 */
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourceHitter.h"
#include "game/economy/RigidbodyDisabler.h"
#include "game/economy/SequentialChildColliderEnabler.h"
#include "game/economy/SquashEffect.h"
#include "game/economy/TreeObject.h"

#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterAnimator.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// A one-second swing on the "Torso" layer, started by the "isAttacking" pulse.
constexpr const char* kSwingClip = R"({"data": "AnimationClip", "values": {"length": 1, "loop": false, "tracks": [
    {"path": "Arm", "rotation": [[0, [0, 0, 0]], [1, [-90, 0, 0]]]}]}})";
// The swing ends by itself: exit time 1 on the one-second clip leads back to Idle after about a
// second. Swing relies on this, since it steps frames until the attack is over.
constexpr const char* kHeroController = R"({"data": "AnimatorController", "values": {
    "parameters": [{"name": "speed", "type": "Float"}, {"name": "isAttacking", "type": "Bool"},
                   {"name": "isSpinning", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]},
               {"name": "Torso", "defaultState": "Idle", "states": [
                   {"name": "Idle", "transitions": [{"to": "Swing Axe", "duration": 0,
                       "conditions": [{"parameter": "isAttacking", "mode": "If"}]}]},
                   {"name": "Swing Axe", "clip": "anim/swing", "transitions": [
                       {"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]}]}]}})";

// The player with a swinging model and an axe whose hit volume is a box around axePosition (world).
std::string HeroJson(const std::string& axePosition, const std::string& axeSize) {
    // The axe hangs on the player and not on the animated arm, so its box stands still during a
    // swing and the hit window alone decides when it touches something. The kinematic body keeps
    // the player in place as well. The refs are paths that start at the name Player, so renaming
    // an object here means changing them too.
    return R"({"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody", "m_isKinematic": true}, {"type": "CharacterTransform"}, {"type": "CharacterStatus"}],
      "children": [
        {"name": "Holder", "components": [{"type": "LootHolder", "m_lootParentTrans": {"ref": "Player/Back"},
            "m_charStatus": {"ref": "Player", "component": "CharacterStatus"}}]},
        {"name": "Back", "position": [0, 1, -0.4]},
        {"name": "Model", "components": [{"type": "Animator", "m_controller": "anim/hero"},
            {"type": "CharacterAnimator", "m_charStatus": {"ref": "Player", "component": "CharacterStatus"}}],
         "children": [{"name": "Arm"}]},
        {"name": "Axe", "position": )" + axePosition + R"(, "components": [
            {"type": "BoxCollider", "m_isTrigger": true, "m_size": )" + axeSize + R"(},
            {"type": "ResourceHitter", "m_charAnimator": {"ref": "Player/Model", "component": "CharacterAnimator"},
             "m_charTransform": {"ref": "Player", "component": "CharacterTransform"},
             "m_charStatus": {"ref": "Player", "component": "CharacterStatus"}}]}]})";
}

// A trunk segment or rock: a dynamic 0.8 × 1 × 0.8 box resting on whatever is below it.
std::string SegmentJson(const std::string& name, const std::string& position, const std::string& extras = "") {
    // The extras land inside the Resource component right after m_expForPlayer, so they must begin
    // with a comma. A key given there a second time, such as m_lootSpawnCount, is expected to
    // override the earlier one: a test that passes 40 counts 40 loot objects, not 3.
    return R"({"name": ")" + name + R"(", "tag": "Resource", "position": )" + position + R"(, "components": [
        {"type": "Rigidbody", "m_mass": 5}, {"type": "BoxCollider", "m_size": [0.8, 1, 0.8]},
        {"type": "GroundChecker"}, {"type": "RigidbodyDisabler"},
        {"type": "Resource", "m_lootSpawnCount": 3, "m_expForPlayer": 2)" + extras + "}]}";
}

// Animator, Hitter and AxeVolume follow their paths without null checks, so they need a loaded
// player with Model and Axe children, as HeroJson builds it.
class ResourceTest : public EconomyTestWorld {
protected:
    ResourceTest() {
        AddContent("anim/swing", kSwingClip);
        AddContent("anim/hero", kHeroController);
    }
    CharacterAnimator& Animator() { return *Player().GetTransform().Find("Model")->GetGameObject().GetComponent<CharacterAnimator>(); }
    ResourceHitter& Hitter() { return *Player().GetTransform().Find("Axe")->GetGameObject().GetComponent<ResourceHitter>(); }
    engine::BoxCollider& AxeVolume() { return *Player().GetTransform().Find("Axe")->GetGameObject().GetComponent<engine::BoxCollider>(); }
    // The path is relative to the level, as in "Tree/Lower". Null means that the object is gone or
    // carries no Resource; the tests read it as removed.
    Resource* Find(const std::string& path) {
        engine::Transform* t = m_level->GetTransform().Find(path);
        return t ? t->GetGameObject().GetComponent<Resource>() : nullptr;
    }
    int LootCount() { return static_cast<int>(Level().Loots().size()); }
    // Starts a swing and runs frames until it is over; the attack time of each frame the window was open.
    std::vector<float> Swing() {
        Animator().SwingAxe();
        std::vector<float> open;
        // The state machine enters the swing within a frame or two of the pulse.
        for (int i = 0; i < 5 && !Animator().IsAttacking(); ++i) Frames(1);
        // If the swing did not start within the five frames above, this loop is skipped and the
        // result is empty.
        while (Animator().IsAttacking()) {
            // Sampled before stepping, so the collider's state and the attack time belong to the
            // same finished frame.
            if (AxeVolume().Enabled()) open.push_back(Animator().TimeSinceAttackStarted());
            Frames(1);
        }
        return open;
    }
};

TEST_F(ResourceTest, TheAxeHitsOnlyBetweenThreeAndSixTenthsOfASecondIntoTheSwing) {
    StartGame();
    LoadLevel("", HeroJson("[1.5, 0.5, 0]", "[0.6, 0.6, 0.6]"));
    // The window starts out open in a new hitter, so a few frames must pass before it can be
    // expected closed.
    Frames(5);
    EXPECT_FALSE(AxeVolume().Enabled());
    Animator().SwingAxe();
    bool sawOpen = false;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        const float t = Animator().TimeSinceAttackStarted();
        // The strict comparisons mirror those in ResourceHitter::Update; both limits themselves
        // count as closed.
        const bool inWindow = Animator().IsAttacking() && t > 0.3f && t < 0.6f;
        // Compared on every frame, so opening too early fails just like closing too late.
        EXPECT_EQ(AxeVolume().Enabled(), inWindow) << "t = " << t;
        EXPECT_EQ(Hitter().IsHitWindowOpen(), inWindow);
        sawOpen |= inWindow;
    }
    // Without this a swing that never started would pass, since every frame would then agree on
    // closed.
    EXPECT_TRUE(sawOpen);
    EXPECT_FALSE(Animator().IsAttacking());
}

TEST_F(ResourceTest, OnlyTheGroundedSegmentIsCutAndTheOneAboveFallsAndIsCutNext) {
    StartGame();
    // The one-metre boxes are centred at 0.5 and 1.5, so Lower spans heights 0 to 1 and Upper
    // stands directly on it. The axe box is 3 m tall and reaches both, which leaves being grounded
    // as the one thing that tells them apart.
    LoadLevel(SegmentJson("Lower", "[1.5, 0.5, 0]") + ", " + SegmentJson("Upper", "[1.5, 1.5, 0]"),
              HeroJson("[1.5, 0, 0]", "[1.2, 3, 1.2]"));
    Frames(30);   // everything settles; the axe volume is off, so nothing is cut yet
    ASSERT_NE(Find("Lower"), nullptr);
    ASSERT_TRUE(Find("Lower")->IsGrounded());
    ASSERT_FALSE(Find("Upper")->IsGrounded());

    const int expBefore = Record().m_playerExp;
    Swing();
    EXPECT_EQ(Find("Lower"), nullptr);
    ASSERT_NE(Find("Upper"), nullptr);
    EXPECT_EQ(LootCount(), 3);   // m_lootSpawnCount of the one segment cut
    // One segment at 2 experience each, however many loot objects it threw.
    EXPECT_EQ(Record().m_playerExp, expBefore + 2);
    // Thrown out, never down.
    for (const auto& entry : Level().Loots()) {
        const Loot* loot = entry.Get();
        ASSERT_NE(loot, nullptr);
        EXPECT_EQ(loot->State(), LootState::Idle);
    }

    Frames(60);   // the upper segment lands on the ground
    ASSERT_TRUE(Find("Upper")->IsGrounded());
    // The axe box has not moved since the first swing; switching the collider off and on again is
    // what brings a fresh contact.
    Swing();
    EXPECT_EQ(Find("Upper"), nullptr);
    // Two segments at 2 each make 4 in total.
    EXPECT_EQ(Record().m_playerExp, expBefore + 4);
}

TEST_F(ResourceTest, SpawnedLootIsThrownUpwardsAndAwayFromTheAttacker) {
    StartGame();
    // Forty throws give the random jitter enough samples for the count of rising ones below.
    LoadLevel(SegmentJson("Rock", "[3, 0.5, 0]", R"(, "m_lootSpawnCount": 40, "m_rndForceAngle": 0.5)"));
    Frames(10);
    // The attacker is level with the rock, so the direction is practically pure x and any rise has
    // to come from GetRandomForce. No frame is stepped afterwards, which leaves the velocities
    // untouched by gravity.
    Find("Rock")->DestroyMeAndSpawnLoot({0, 0.5f, 0});
    ASSERT_EQ(LootCount(), 40);
    int rising = 0;
    for (const auto& entry : Level().Loots()) {
        // The impulse of 10 N·s on a 1 kg object, read before any step: never down, away from x = 0.
        const engine::Vector3 v = entry->GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_GE(v.y, 0.f);
        EXPECT_GT(v.x, 0.f);
        // An impulse of 10 on 1 kg gives 10 m/s; the extra 0.001 allows for rounding.
        EXPECT_LE(engine::Magnitude(v), 10.001f);
        rising += v.y > 0.5f;
    }
    // More than 5 of the 40 must climb faster than 0.5 m/s, so a throw that stays flat does not
    // pass.
    EXPECT_GT(rising, 5);
}

TEST_F(ResourceTest, ADryLootPoolLogsOnceAndTheHarvestStillHappens) {
    // The 2 limits the loot pool to two objects, fewer than the five the rock asks for.
    StartGame("", 2);
    LoadLevel(SegmentJson("Rock", "[3, 0.5, 0]", R"(, "m_lootSpawnCount": 5)"));
    Frames(5);
    const int expBefore = Record().m_playerExp;
    // Drops whatever loading wrote, so that the count below covers the harvest alone.
    m_log.Clear();
    Find("Rock")->DestroyMeAndSpawnLoot({0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(LootCount(), 2);
    int lines = 0;
    for (const engine::LogLine& line : m_log.Lines()) {
        lines += line.level == engine::LogLevel::Error &&
                 line.message == "Max spawned loot object count of lootType 'Wood' reached.";
    }
    // The third attempt fails and ends the loop; if SpawnLoot went on, there would be three lines,
    // for the third, fourth and fifth object.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Record().m_playerExp, expBefore + 2);
    EXPECT_EQ(Find("Rock"), nullptr);
}

TEST_F(ResourceTest, InstantKillTakesEveryResourceUnderTheSameParent) {
    StartGame();
    // C stands on top of B, so it is not grounded. The axe box is 1 m wide around x = 1.5 and
    // touches A alone; B and C are 4.5 m further on and can be taken through the shared parent
    // only.
    LoadLevel(R"({"name": "Rocks", "children": [)" + SegmentJson("A", "[1.5, 0.5, 0]") + ", " +
                  SegmentJson("B", "[6, 0.5, 0]") + ", " + SegmentJson("C", "[6, 1.5, 0]") + "]}, " +
                  SegmentJson("Elsewhere", "[-6, 0.5, 0]"),
              HeroJson("[1.5, 0, 0]", "[1, 1, 1]"));
    Frames(30);
    PlayerStatus().SetBuff(BuffType::InstantKill, BuffData{0, 60});
    const int expBefore = Record().m_playerExp;
    Swing();
    EXPECT_EQ(Find("Rocks/A"), nullptr);
    EXPECT_EQ(Find("Rocks/B"), nullptr);
    EXPECT_EQ(Find("Rocks/C"), nullptr);   // not grounded, and still taken
    EXPECT_NE(Find("Elsewhere"), nullptr);
    // Three resources with three loot objects each. A is reached twice, by the direct cut and by
    // the sweep over the parent, and a double harvest would show here as 12.
    EXPECT_EQ(LootCount(), 9);
    EXPECT_EQ(Record().m_playerExp, expBefore + 6);
}

TEST_F(ResourceTest, RepeatedHarvestsAndAFallBelowTheKillHeightGiveNothingMore) {
    StartGame();
    // Lost starts at y = -20 and is expected to be below the kill height from the outset, so
    // FixedUpdate removes it without any fall to wait for.
    LoadLevel(SegmentJson("Rock", "[3, 0.5, 0]") + ", " + SegmentJson("Lost", "[8, -20, 0]"));
    Frames(2);
    EXPECT_EQ(Find("Lost"), nullptr);   // removed without loot
    EXPECT_EQ(LootCount(), 0);
    // The reference stays usable to the end because no frame is stepped after the harvest, and the
    // removal has not been carried out yet.
    Resource& rock = *Find("Rock");
    rock.DestroyMeAndSpawnLoot({0, 0, 0});
    // Stops at m_destroyed; otherwise the count below would be 6.
    rock.DestroyMeAndSpawnLoot({0, 0, 0});
    EXPECT_TRUE(rock.IsDestroyed());
    EXPECT_EQ(LootCount(), 3);
}

class BuffRoll : public ResourceTest {
protected:
    void SetUp() override {
        // One bare template per entry of the chance list. The name tells the kinds apart in
        // Pickups, and the tag is how they are found.
        for (int i = 0; i < 4; ++i) {
            AddContent("buff/" + std::to_string(i), R"({"object": {"name": "Buff)" + std::to_string(i) +
                                                        R"(", "tag": "BuffPickup"}})");
        }
        // With every chance but the first at 0, anything other than Buff0 would reveal a mix-up
        // between kind and prefab.
        StartGame(R"(, "m_buffChances": [0.5, 0, 0, 0],
                     "m_buffTriggerPrefabs": ["buff/0", "buff/1", "buff/2", "buff/3"])");
        // A count of 0 keeps the loot pool out of these tests; SpawnLoot goes straight on to the
        // buff roll.
        LoadLevel(SegmentJson("Rock", "[3, 0.5, 0]", R"(, "m_lootSpawnCount": 0)"));
        Frames(1);
        // Seeded last, so that numbers drawn while loading do not shift the sequence and each run
        // rolls the same values.
        engine::Random::Shared().Seed(7);
    }
    std::map<std::string, int> Pickups() {
        std::vector<engine::GameObject*> found;
        GetWorld().FindAllWithTag(engine::Tag::Of("BuffPickup"), found);
        std::map<std::string, int> names;
        for (engine::GameObject* object : found) ++names[object->Name()];
        return names;
    }
};

TEST_F(BuffRoll, TheFirstKindDropsAboutHalfTheTimeAndTheOthersNever) {
    // SpawnLoot leaves the rock in place, so a single rock serves for all 400 rolls.
    for (int i = 0; i < 400; ++i) Find("Rock")->SpawnLoot({0, 0, 0});
    const std::map<std::string, int> pickups = Pickups();
    EXPECT_EQ(pickups.size(), 1u);
    ASSERT_TRUE(pickups.count("Buff0"));
    // At 0.5 the mean is 200 with a standard deviation of 10, so the limits lie four deviations
    // out on either side.
    EXPECT_GT(pickups.at("Buff0"), 160);
    EXPECT_LT(pickups.at("Buff0"), 240);
}

TEST_F(BuffRoll, APlayerWithABuffRunningGetsNoPickup) {
    // A different kind from the one that could drop: any running buff blocks the roll, not just
    // the same one.
    PlayerStatus().SetBuff(BuffType::MovementSpeed, BuffData{1, 60});
    // Without the block, 50 rolls at 0.5 would practically never all miss.
    for (int i = 0; i < 50; ++i) Find("Rock")->SpawnLoot({0, 0, 0});
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(ResourceTest, ATreeHoldsItsBodiesStillThenLetsThemFallAndDropsALoneParkedTip) {
    StartGame();
    // The tip has a body and a RigidbodyDisabler but no Resource, so it cannot be harvested and
    // has to disappear in another way once its segments are gone.
    const std::string tip = R"({"name": "TreeTip", "position": [0, 2.5, 0], "components": [{"type": "Rigidbody"},
        {"type": "BoxCollider", "m_size": [0.5, 1, 0.5]}, {"type": "RigidbodyDisabler"}]})";
    const auto tree = [&](const std::string& name, const std::string& x) {
        return R"({"name": ")" + name + R"(", "position": [)" + x + R"(, 0, 0], "components": [{"type": "TreeObject"}],
            "children": [)" + SegmentJson("Segment0", "[0, 0.5, 0]") + ", " + SegmentJson("Segment1", "[0, 1.5, 0]") +
               ", " + tip + "]}";
    };
    // The two trees differ just in their distance from the player: one 4 m away, the other 40 m.
    LoadLevel(tree("Near", "4") + ", " + tree("Far", "40"));
    auto body = [&](const std::string& path) {
        return m_level->GetTransform().Find(path)->GetGameObject().GetComponent<engine::Rigidbody>();
    };
    Seconds(0.5f);
    EXPECT_TRUE(body("Near/Segment1")->IsKinematic());
    EXPECT_TRUE(m_level->GetTransform().Find("Near")->GetGameObject().GetComponent<TreeObject>()->IsHoldingBodies());
    // 1.1 s have now passed since loading. The near tree is expected to hold its bodies at 0.5 s
    // and to have let them go by now.
    Seconds(0.6f);
    EXPECT_FALSE(body("Near/Segment1")->IsKinematic());
    EXPECT_FALSE(body("Near/TreeTip")->IsKinematic());
    EXPECT_TRUE(body("Far/Segment1")->IsKinematic());   // parked: the player is 40 m away

    // The segments of the far tree go one at a time, to show that the tip stays as long as one of
    // them is left.
    Find("Far/Segment0")->DestroyMe();
    Frames(2);
    EXPECT_NE(m_level->GetTransform().Find("Far/TreeTip"), nullptr);   // a segment is left
    Find("Far/Segment1")->DestroyMe();
    // Time for the removal to be carried out and for the tree to respond to it.
    Frames(2);
    EXPECT_EQ(m_level->GetTransform().Find("Far/TreeTip"), nullptr);
    Find("Near/Segment0")->DestroyMe();
    Find("Near/Segment1")->DestroyMe();
    Frames(2);
    EXPECT_NE(m_level->GetTransform().Find("Near/TreeTip"), nullptr);   // alone but within the player's range
}

TEST_F(ResourceTest, SequentialCollidersBecomeHittableOneAfterAnotherNoSoonerThanTheDelay) {
    StartGame();
    // The segments stand 2 m apart and do not touch, so the enabler alone accounts for which
    // collider is on.
    LoadLevel(R"({"name": "Vein", "components": [{"type": "SequentialChildColliderEnabler", "m_delay": 0.5}],
        "children": [)" + SegmentJson("A", "[5, 0.5, 0]") + ", " + SegmentJson("B", "[7, 0.5, 0]") + ", " +
              SegmentJson("C", "[9, 0.5, 0]") + "]}");
    Frames(1);
    auto collider = [&](const char* path) {
        return m_level->GetTransform().Find(path)->GetGameObject().GetComponent<engine::BoxCollider>();
    };
    auto& group = *m_level->GetTransform().Find("Vein")->GetGameObject().GetComponent<SequentialChildColliderEnabler>();
    EXPECT_TRUE(collider("Vein/A")->Enabled());
    EXPECT_FALSE(collider("Vein/B")->Enabled());
    EXPECT_FALSE(collider("Vein/C")->Enabled());
    Find("Vein/A")->DestroyMe();
    // Far less than the delay of 0.5 s, so B must still be off although A has gone.
    Frames(2);
    EXPECT_EQ(group.Current(), nullptr);   // A is gone, but B waits for the delay
    EXPECT_FALSE(collider("Vein/B")->Enabled());
    // Together with the two frames above this exceeds the delay. B comes on, while C has to wait
    // for B to go in its turn.
    Seconds(0.5f);
    EXPECT_TRUE(collider("Vein/B")->Enabled());
    EXPECT_FALSE(collider("Vein/C")->Enabled());
    Find("Vein/B")->DestroyMe();
    Find("Vein/C")->DestroyMe();
    Seconds(1);
    // Null here means that no child is left; after A was removed it meant that the next one was
    // still waiting.
    EXPECT_EQ(group.Current(), nullptr);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// What the player sees of one chop: chips thrown up and back towards the hero from where the axe struck, and the
// tree pressed down and widened around its foot, the part above the cut following its own falling segment, then
// standing exactly as it stood.
TEST_F(ResourceTest, AChopThrowsChipsTowardsTheHeroAndSquashesTheTreeUntilItStandsAsBefore) {
    StartGame();
    StartEffects();
    const auto segment = [](const std::string& name, const std::string& y) {
        return SegmentJson(name, "[0, " + y + ", 0]", R"(, "m_hitEffect": "fx/chips")");
    };
    std::string lower = segment("Lower", "0.5"), upper = segment("Upper", "1.5");
    const std::string mesh = R"(, "children": [{"name": "Mesh", "scale": [0.8, 0.5, 0.8],
        "components": [{"type": "MeshRenderer", "m_mesh": "cube"}]}]})";
    // Replaces the closing brace of each segment with a children list that brings its own closing
    // brace, as SegmentJson has no place for children.
    for (std::string* json : {&lower, &upper}) json->replace(json->size() - 1, 1, mesh);
    LoadLevel(R"({"name": "Tree", "position": [1.5, 0, 0], "components": [
        {"type": "SquashEffect", "m_squash": 0.2, "m_duration": 0.4}], "children": [)" + lower + ", " + upper + "]}",
              HeroJson("[1.5, 0, 0]", "[1.2, 3, 1.2]"));
    Frames(30);
    const SquashEffect& squash = *m_level->GetTransform().Find("Tree")->GetGameObject().GetComponent<SquashEffect>();
    engine::Transform& crown = *m_level->GetTransform().Find("Tree/Upper/Mesh");
    // Read from the loaded object and compared exactly at the end, so even a small drift left
    // behind by the squash would fail.
    const engine::Vector3 restScale = crown.LocalScale();
    const engine::Vector3 restLocal = crown.LocalPosition();
    EXPECT_FALSE(squash.Enabled()) << "a resting tree is off every frame list";
    ASSERT_TRUE(Particles("fx/chips").empty());

    Animator().SwingAxe();
    // Swing would run on to the end of the attack: a cut shortly after 0.3 s starts a squash of
    // 0.4 s, which is over well before the swing ends at about 1 s. Stopping as soon as Lower is
    // gone leaves the squash in progress for the checks below.
    for (int i = 0; i < 60 && Find("Tree/Lower"); ++i) Frames(1);
    ASSERT_NE(Find("Tree/Upper"), nullptr);
    ASSERT_EQ(Find("Tree/Lower"), nullptr) << "the swing cut the lower segment";
    EXPECT_TRUE(squash.IsPlaying());
    EXPECT_LT(crown.LocalScale().y, restScale.y);
    EXPECT_GT(crown.LocalScale().x, restScale.x);
    const engine::Vector3 upperAt = m_level->GetTransform().Find("Tree/Upper")->Position();
    // Measured against the segment's present position, so that Upper's own fall does not pass for
    // squashing.
    EXPECT_LT(crown.Position().y, upperAt.y + restLocal.y - 0.05f) << "pressed down towards the tree's foot";

    const auto& chips = Particles("fx/chips");
    // One burst makes 6 chips, and both Lower and Upper were touched, although just one of them
    // was cut.
    ASSERT_EQ(chips.size(), 12u) << "one burst for each segment the axe touched, cut or not";
    for (const auto& chip : chips) {
        EXPECT_NEAR(chip.position.z, 0.f, 0.5f);
        EXPECT_LT(chip.velocity.x, 0.f) << "back towards the hero at x = 0";
        EXPECT_GT(chip.velocity.y, 0.f) << "and up";
    }

    // Longer than the squash of 0.4 s, so it must have finished.
    Seconds(0.6f);
    EXPECT_FALSE(squash.IsPlaying());
    EXPECT_FALSE(squash.Enabled());
    EXPECT_EQ(crown.LocalScale(), restScale);
    EXPECT_EQ(crown.LocalPosition(), restLocal);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// An effect template without a burst is reported once, by name, and never made again: the hits go on without it.
TEST_F(ResourceTest, AnEffectWithoutABurstIsReportedOnceAndSkipped) {
    StartGame();
    EffectPool& pool = StartEffects();
    // A root object without any component, hence nothing that could emit particles.
    AddContent("fx/empty", R"({"object": {"name": "Fx_Empty"}})");
    const engine::Template& empty = *Content().FindTemplate("fx/empty");
    m_log.Clear();
    EXPECT_FALSE(pool.Play(empty, {0, 1, 0}, {0, 1, 0}));
    // Fails like the first call but must add no second line to the log.
    EXPECT_FALSE(pool.Play(empty, {0, 1, 0}, {0, 1, 0}));
    EXPECT_EQ(m_log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "Effect 'Fx_Empty' has no ParticleBurst on its root."));
    Frames(1);
    // A failed effect must not leave an object behind in the pool.
    EXPECT_EQ(pool.GetTransform().Children().size(), 3u) << "only the three real emitters";
    // The refusal is tied to the one template; others still play, here with a single burst of 6.
    EXPECT_TRUE(pool.Play(*Content().FindTemplate("fx/chips"), {0, 1, 0}, {0, 1, 0}));
    EXPECT_EQ(Particles("fx/chips").size(), 6u);
}

}  // namespace
}  // namespace game::testing
