/*
 * Tests a dropped piece of loot through its life: lying idle until its collect delay ends, riding
 * on the carried stack, being paid out and going back to its pool. It also covers parking far from
 * the player, the landing puff and the bounce of the stack. The tests drop pieces into a running
 * level, step it by frames or seconds and read the state. A pooled piece is deactivated rather
 * than deleted, so its reference can still be read and the same object can return with a new life.
 */
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/FakeChild.h"
#include "game/economy/RigidbodyDisabler.h"

#include "engine/physics/Rigidbody.h"

#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::testing {
namespace {

class LootTest : public EconomyTestWorld {
protected:
    void SetUp() override {
        StartGame();
        LoadLevel();
        Frames(1);
    }
    // Compares addresses, so a different piece of the same kind does not count.
    bool InLevelList(const Loot& loot) {
        const auto& list = Level().Loots();
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == &loot; });
    }
    // The texts of the collected-text pool that are showing.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        std::vector<engine::TextRenderer*> renderers;
        Manager().GetGameObject().GetComponentsInChildren(renderers);
        for (engine::TextRenderer* text : renderers) texts.push_back(text->m_text);
        return texts;
    }
};

struct DelayCase {
    const char* name;
    float waited;   // seconds after Create
    bool frozen;
    bool collectable;
};

// LootTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CollectDelay : public LootTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CollectDelay, NeedsStrictlyMoreThanTheDelayWhileIdle) {
    Loot& loot = DropLoot(LootType::Wood, {6, 0.15f, 0});   // out of the player's reach
    if (GetParam().frozen) loot.SetStateFrozen();
    Seconds(GetParam().waited);
    EXPECT_EQ(loot.CanBeCollectedNow(), GetParam().collectable);
}

// The delay is about one second, bracketed by 0.98 s and 1.02 s. A frozen piece stays
// uncollectable even after 3 s.
INSTANTIATE_TEST_SUITE_P(Loot, CollectDelay, ::testing::Values(
    DelayCase{"fresh", 0.f, false, false},
    DelayCase{"just_before_the_delay", 0.98f, false, false},
    DelayCase{"just_after_the_delay", 1.02f, false, true},
    DelayCase{"frozen_never", 3.f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The 2 s spent frozen would cover a delay counted from creation, so being uncollectable right
// after release shows that the count began again.
TEST_F(LootTest, ReleasingFromTheFarmStartsTheDelayAgain) {
    Loot& loot = DropLoot(LootType::Wood, {6, 0.15f, 0});
    loot.SetStateFrozen();
    Seconds(2.f);
    loot.SetStateIdle();
    EXPECT_FALSE(loot.CanBeCollectedNow());
    Seconds(1.1f);
    EXPECT_TRUE(loot.CanBeCollectedNow());
}

TEST_F(LootTest, LiesUntilCollectableThenRidesOnTheStackThenFliesToWhereItIsPaid) {
    Loot& loot = DropLoot(LootType::Wood, Player().GetTransform().Position() + engine::Vector3(0.3f, -0.5f, 0));
    EXPECT_TRUE(InLevelList(loot));
    Seconds(0.9f);
    EXPECT_EQ(loot.State(), LootState::Idle);   // touching the holder, but the collect delay runs
    // 1.2 s have passed after this, so the delay is over and the holder in reach takes the piece.
    Seconds(0.3f);
    ASSERT_EQ(loot.State(), LootState::Held);
    EXPECT_EQ(loot.Holder(), &Holder());
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 1);

    // It flies to the bottom of the stack and then follows the back anchor.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return loot.IsTargetReached(); }, 120));
    engine::GameObject& back = Player().GetTransform().Find("Back")->GetGameObject();
    EXPECT_EQ(loot.GetComponent<FakeChild>()->FakeParent(), &back);
    EXPECT_NE(std::find(ShownTexts().begin(), ShownTexts().end(), "+1"), ShownTexts().end());
    Player().GetTransform().Translate({2, 0, 0});
    Frames(30);
    EXPECT_LT(engine::Distance(loot.Position(), back.GetTransform().Position() + engine::Vector3(0, 0.2f, 0)), 0.05f);

    // Paid out toward a point: it is consumed, flies there and goes back to its pool.
    Holder().RemoveLoot(LootType::Wood, 1, {8, 1, 0}, nullptr);
    EXPECT_EQ(loot.State(), LootState::Consumed);
    // The holder's count and stack drop at once, while the piece itself is still in flight.
    EXPECT_EQ(Holder().StackSize(), 0);
    EXPECT_EQ(Holder().GetLootCount(LootType::Wood), 0);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !loot.GetGameObject().ActiveSelf(); }, 120));
    EXPECT_LT(engine::Distance(loot.Position(), {8, 1.2f, 0}), 0.8f);
    EXPECT_FALSE(InLevelList(loot));
}

TEST_F(LootTest, FallingBelowTheKillHeightReturnsItToThePool) {
    Loot& loot = DropLoot(LootType::Stone, {10, Level().m_killY - 1, 0});
    Frames(1);
    EXPECT_FALSE(loot.GetGameObject().ActiveSelf());
    EXPECT_FALSE(InLevelList(loot));
    EXPECT_FALSE(loot.IsAlive());
}

TEST_F(LootTest, LootFarFromThePlayerIsParkedAndWakesWhenThePlayerComesNear) {
    Loot& far = DropLoot(LootType::Wood, {25, 0.15f, 0});
    Loot& held = DropLoot(LootType::Stone, {25, 0.15f, 3});
    held.SetLootHolder(&Holder(), false);   // not lying in the world: left alone
    auto& body = *far.GetComponent<engine::Rigidbody>();
    // Read before the first frames, since parking moves the piece to the Ignore Raycast layer and
    // waking must give this one back.
    const int ownLayer = far.GetGameObject().Layer();
    Frames(2);
    EXPECT_TRUE(far.IsRigidbodyDisabled());
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(far.GetGameObject().Layer(), engine::Layers::NameToLayer("Ignore Raycast"));
    EXPECT_FALSE(held.IsRigidbodyDisabled());

    Player().GetTransform().SetPosition({10, 1, 0});   // 15 m away: within the 20 m range (horizontal)
    Frames(2);
    EXPECT_FALSE(far.IsRigidbodyDisabled());
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(far.GetGameObject().Layer(), ownLayer);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A thrown piece puffs where it first comes down, once per life; one set down gently only settles.
struct LandingCase {
    const char* name;
    float dropHeight;   // metres above the ground top of the piece's centre
    bool puffs;
};

class LootLanding : public EconomyTestWorld, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LootLanding, PuffsOnceWhereItComesDown) {
    StartEffects(5);
    StartGame("", 40, R"(, "m_landEffect": "fx/puff", "m_landEffectMinSpeed": 1.5)");
    LoadLevel();
    Frames(2);
    const LandingCase& c = GetParam();
    Loot& loot = DropLoot(LootType::Stone, {6, 0.15f + c.dropHeight, 2});
    Seconds(2);   // down, bounced and settled
    EXPECT_EQ(loot.HasLanded(), c.puffs);
    const auto& puff = Particles("fx/puff");
    ASSERT_EQ(puff.size(), c.puffs ? 5u : 0u);
    // Going back along the velocity for the particle's age gives its birth point, which must lie
    // near the ground spot under the drop.
    for (const auto& p : puff) EXPECT_LT(engine::Distance(p.position - p.velocity * p.age, {6, 0, 2}), 0.3f);
    if (!c.puffs) return;
    // A new life of the same pooled object puffs again.
    loot.DestroyMe();
    // The pool must hand back the same object, or the test would not show that a new life clears
    // the landed mark.
    ASSERT_EQ(&DropLoot(LootType::Stone, {-6, 2.15f, 2}), &loot);
    Seconds(2);
    // The five particles of the first landing are still listed, so a second puff makes ten.
    EXPECT_EQ(Particles("fx/puff").size(), 10u);
}

// With gravity near 9.8, a 2 m fall lands at about 6.3 m/s, over the minimum of 1.5, and a 2 cm
// fall at about 0.6, under it.
INSTANTIATE_TEST_SUITE_P(Loot, LootLanding, ::testing::Values(
    LandingCase{"thrown_down_from_two_metres", 2.f, true},
    LandingCase{"set_down_on_the_ground", 0.02f, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Each piece that lands on the carried stack makes the stack give and spring back to exactly where it rode.
TEST_F(LootTest, TheCarriedStackBouncesWhenAPieceLandsOnIt) {
    StartGame();
    std::string player = PlayerJson();
    const std::string holder = R"({"type": "LootHolder", "m_lootParentTrans": {"ref": "Player/Back"},)";
    // If the holder text is missing from the player JSON, find gives npos and replace throws, so a
    // changed layout cannot pass unnoticed. The text stays in place after the replacement, so the
    // insert below can find it again.
    player.replace(player.find(holder), holder.size(), holder + R"( "m_stackBounce": {"ref": "Player/Holder",
        "component": "SquashEffect"},)");
    const std::string bounce = R"({"type": "SquashEffect", "m_squash": 0.3, "m_duration": 0.3,
        "m_targets": [{"ref": "Player/Back"}]}, )";
    player.insert(player.find(holder), bounce);
    LoadLevel("", player);
    Frames(2);
    engine::Transform& back = *Player().GetTransform().Find("Back");
    const engine::Vector3 rest = back.LocalPosition();
    Loot& loot = DropLoot(LootType::Wood, {0.5f, 0.2f, 0});
    for (int i = 0; i < 150 && !loot.IsTargetReached(); ++i) {
        Frames(1);
        // The frame of arrival is let through, since the bounce may already have begun in it.
        EXPECT_TRUE(loot.IsTargetReached() || back.LocalPosition() == rest) << "still before the piece arrives";
    }
    ASSERT_TRUE(loot.IsTargetReached());
    ASSERT_EQ(loot.State(), LootState::Held);
    EXPECT_LT(back.LocalPosition().y, rest.y - 0.05f) << "the stack gives under the new piece";
    // Longer than the 0.3 s bounce, after which the position must match exactly, so that landings
    // cannot make the stack drift.
    Seconds(0.5f);
    EXPECT_EQ(back.LocalPosition(), rest);
}

}  // namespace
}  // namespace game::testing
