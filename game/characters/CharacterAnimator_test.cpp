/*
 * Drives characters through an animator controller written as JSON and checks the swing pulse, the
 * attack state, the ban on swings while spinning, the hiding by distance and the reach trigger.
 * Spawn builds a body from a template, with the model and the trigger volume as children.
 * Parameters are written at once, but the state machine moves only after a frame's updates, so
 * what a test may expect depends on how many frames it has run.
 */
#include "game/characters/CharacterAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/CharacterInteractionTrigger.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTestWorld.h"
#include "game/shared/IMinionLootSource.h"
#include "game/shared/IResource.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector3;

// The contract's names; the swing lasts 0.5 s and the torso leaves it by itself.
constexpr const char* kController = R"({"data": "AnimatorController", "values": {
    "parameters": [{"name": "speed", "type": "Float"}, {"name": "isAttacking", "type": "Bool"},
                   {"name": "isSpinning", "type": "Bool"}],
    "layers": [
        {"name": "Base", "states": [{"name": "Idle"}]},
        {"name": "Torso", "defaultState": "Empty", "states": [
            {"name": "Empty", "transitions": [{"to": "Swing Axe", "duration": 0,
                                              "conditions": [{"parameter": "isAttacking", "mode": "If"}]}]},
            {"name": "Swing Axe", "length": 0.5,
             "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 1, "duration": 0}]}]}]}})";

// Has "isAttacking" but no swing state: the bool can be raised, and nothing in the state machine
// answers it.
constexpr const char* kControllerWithoutTorso = R"({"data": "AnimatorController", "values": {
    "parameters": [{"name": "speed", "type": "Float"}, {"name": "isAttacking", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}})";

class FakeMinerInput final : public ICharacterInput, public IMinionLootSource {
public:
    LootType m_lootType = LootType::Stone;
    engine::Vector2 GetInputVector() const override { return {0.f, 0.f}; }
    LootType FarmLootType() const override { return m_lootType; }
};

// Only the loot type and the position can vary. Destroying it does nothing, so a swing cannot take
// the target out of reach.
class FakeTree final : public IResource {
public:
    LootType m_lootType = LootType::Wood;
    LootType GetLootType() const override { return m_lootType; }
    Vector3 Position() const override { return GetTransform().Position(); }
    bool IsFarmTile() const override { return false; }
    bool IsRigidbodyDisabled() const override { return false; }
    bool IsDestroyed() const override { return false; }
    void DestroyMeAndSpawnLoot(const Vector3&) override {}
    void SpawnLoot(const Vector3&) override {}
};

class AnimatorTest : public CharacterTestWorld {
protected:
    AnimatorTest() {
        AddContent("anim/hero", kController);
        AddContent("anim/plain", kControllerWithoutTorso);
        Content().Components().Register<FakeMinerInput>("FakeMinerInput");
    }

    // A character whose model child carries the animators and a cube; a trigger volume of 1.5 m around it.
    CharacterAnimator& Spawn(const std::string& tag, Vector3 at = {0, 0, 0}, const std::string& controller = "anim/hero",
                             const std::string& input = "FixedInput") {
        // The counter gives each spawn a template name of its own, so two characters in one test
        // can differ in tag, controller or input.
        const std::string name = "hero" + std::to_string(m_spawned++);
        AddTemplate(name, R"({"object": {"name": ")" + tag + R"(", "tag": ")" + tag + R"(",
            "components": [
                {"type": "Rigidbody", "m_useGravity": false, "m_isKinematic": true},
                {"type": ")" + input + R"("}, {"type": "CharacterTransform"},
                {"type": "CharacterStatus", "m_takeDamageSoundId": ""}],
            "children": [
                {"name": "Model", "components": [
                    {"type": "Animator", "m_controller": ")" + controller + R"("},
                    {"type": "CharacterAnimator", "m_charStatus": {"ref": ""}},
                    {"type": "MeshRenderer", "m_mesh": "cube"}]},
                {"name": "Reach", "components": [
                    {"type": "SphereCollider", "m_isTrigger": true, "m_radius": 1.5},
                    {"type": "CharacterInteractionTrigger", "m_charAnimator": {"ref": "Model"}}]}]}})");
        engine::GameObject& object =
            engine::Instantiate(*Content().FindTemplate(name), at, engine::Quaternion(1, 0, 0, 0));
        return *object.GetComponentInChildren<CharacterAnimator>();
    }
    static engine::Animator& Controller(CharacterAnimator& a) { return *a.GetComponent<engine::Animator>(); }
    // A controller without the parameter reads as no pulse.
    static bool Pulse(CharacterAnimator& a) { return Controller(a).GetBool("isAttacking").value_or(false); }

    int m_spawned = 0;
};

TEST_F(AnimatorTest, SwingPulsesIsAttackingForATenthOfASecond) {
    CharacterAnimator& hero = Spawn("Player");
    Frames(1);
    hero.SwingAxe();
    EXPECT_TRUE(Pulse(hero));
    // At 0.02 s a frame the two checks fall on either side of the 0.1 s pulse. The fifth frame
    // would land right on its end, where rounding decides.
    Frames(4);   // 0.08 s
    EXPECT_TRUE(Pulse(hero));
    Frames(2);   // 0.12 s
    EXPECT_FALSE(Pulse(hero));
}

TEST_F(AnimatorTest, TheTorsoSwingStateIsTheAttack) {
    CharacterAnimator& hero = Spawn("Player");
    Frames(1);
    hero.SwingAxe();
    Frames(1);   // the state machine takes the swing after this frame's updates
    // Update asked the animator before it moved on, so the attack is noticed one frame after the
    // state was entered.
    EXPECT_FALSE(hero.IsAttacking());
    Frames(1);
    ASSERT_TRUE(hero.IsAttacking());
    EXPECT_TRUE(hero.IsInAttackState());
    EXPECT_NEAR(hero.TimeSinceAttackStarted(), 0.f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(hero.TimeSinceAttackStarted(), 10 * kStep, 1e-4f);
    hero.SwingAxe();   // during a swing: nothing
    EXPECT_FALSE(Pulse(hero));
    // The swing lasts 0.5 s, which is 25 frames; 10 have run since it was first seen, so 15
    // remain.
    EXPECT_EQ(FramesUntil([&] { return !hero.IsAttacking(); }), 15);   // 0.5 s after it began
}

TEST_F(AnimatorTest, SpinningForbidsSwings) {
    CharacterAnimator& hero = Spawn("Player");
    Frames(1);
    Record().m_buffs->Set(static_cast<int>(BuffType::Spin), BuffData{2.f, 5.f});
    // Refused at once, because SwingAxe asks the status for the buff itself. The "isSpinning"
    // parameter is written in Update and needs the frame below.
    hero.SwingAxe();
    EXPECT_FALSE(Pulse(hero));
    Frames(1);
    EXPECT_TRUE(Controller(hero).GetBool("isSpinning").value_or(false));
    Frames(5);
    EXPECT_FALSE(hero.IsAttacking());
}

TEST_F(AnimatorTest, WithoutATorsoLayerNobodyEverAttacks) {
    CharacterAnimator& hero = Spawn("Player", {}, "anim/plain");
    Frames(1);
    hero.SwingAxe();
    Frames(10);
    EXPECT_FALSE(hero.IsAttacking());
}

TEST_F(AnimatorTest, FarCharactersStopAnimatingAndVanish) {
    CharacterAnimator& player = Spawn("Player");
    // 25 m is beyond the range at which characters are switched off; the 19 m used further down is
    // within it.
    CharacterAnimator& enemy = Spawn("Enemy", {0, 0, 25});
    StartLevel(&player.GetComponentInParent<CharacterStatus>()->GetGameObject());
    Frames(1);
    EXPECT_TRUE(Controller(player).Enabled());
    EXPECT_FALSE(Controller(enemy).Enabled());
    EXPECT_FALSE(enemy.GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(player.GetComponent<engine::MeshRenderer>()->Enabled());
    // Height does not count: 19 m away across the ground, 30 m up.
    enemy.GetComponentInParent<CharacterStatus>()->GetTransform().SetPosition({0, 30, 19});
    Frames(1);
    // The straight distance is now about 35.5 m, more than the 25 m that hid the enemy, so only a
    // measure along the ground can bring it back.
    EXPECT_TRUE(Controller(enemy).Enabled());
    EXPECT_TRUE(enemy.GetComponent<engine::MeshRenderer>()->Enabled());
}

TEST_F(AnimatorTest, WalkSpeedFeedsTheSpeedParameter) {
    CharacterAnimator& hero = Spawn("Player");
    Frames(1);
    hero.SetWalkSpeed(0.36f);
    // No frame runs after the call: SetWalkSpeed writes the parameter straight away.
    EXPECT_FLOAT_EQ(Controller(hero).GetFloat("speed").value_or(-1), 0.36f);
}

// ---------------------------------------------------------------------------------------------- reach

struct ReachCase {
    const char* name;
    const char* characterTag;
    const char* input;
    const char* targetTag;
    LootType targetLoot;
    bool swings;
};

class InteractionReach : public AnimatorTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(InteractionReach, SwingsAtWhatIsInReach) {
    const ReachCase& c = GetParam();
    CharacterAnimator& hero = Spawn(c.characterTag, {}, "anim/hero", c.input);
    engine::GameObject& target = Create("Target");
    target.SetTag(engine::Tag::Of(c.targetTag));
    target.GetTransform().SetPosition({1, 0, 0});
    target.AddComponent<engine::BoxCollider>();
    // Enemies and the fence get this component as well, so the tag alone tells them from a
    // resource.
    target.AddComponent<FakeTree>().m_lootType = c.targetLoot;
    Frames(3);
    // After 0.06 s the 0.1 s pulse cannot have run out, so a swing that has begun shows in at
    // least one of the two. A case that must not swing needs both to be false.
    EXPECT_EQ(Pulse(hero) || hero.IsAttacking(), c.swings);
}

// The stone minion passes by wood and takes stone, yet swings at an enemy whose target carries
// wood: the loot type counts for a minion at a resource, not at an enemy.
INSTANTIATE_TEST_SUITE_P(Reach, InteractionReach, ::testing::Values(
    ReachCase{"player_at_a_tree", "Player", "FixedInput", "Resource", LootType::Wood, true},
    ReachCase{"player_at_an_enemy", "Player", "FixedInput", "Enemy", LootType::Wood, true},
    ReachCase{"player_at_a_fence", "Player", "FixedInput", "Untagged", LootType::Wood, false},
    ReachCase{"stone_minion_ignores_a_tree", "Minion", "FakeMinerInput", "Resource", LootType::Wood, false},
    ReachCase{"stone_minion_at_a_rock", "Minion", "FakeMinerInput", "Resource", LootType::Stone, true},
    ReachCase{"stone_minion_at_an_enemy", "Minion", "FakeMinerInput", "Enemy", LootType::Wood, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
