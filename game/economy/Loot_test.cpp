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

class CollectDelay : public LootTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CollectDelay, NeedsStrictlyMoreThanTheDelayWhileIdle) {
    Loot& loot = DropLoot(LootType::Wood, {6, 0.15f, 0});   // out of the player's reach
    if (GetParam().frozen) loot.SetStateFrozen();
    Seconds(GetParam().waited);
    EXPECT_EQ(loot.CanBeCollectedNow(), GetParam().collectable);
}

INSTANTIATE_TEST_SUITE_P(Loot, CollectDelay, ::testing::Values(
    DelayCase{"fresh", 0.f, false, false},
    DelayCase{"just_before_the_delay", 0.98f, false, false},
    DelayCase{"just_after_the_delay", 1.02f, false, true},
    DelayCase{"frozen_never", 3.f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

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
