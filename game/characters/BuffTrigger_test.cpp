/*
 * Drives a pick-up through a stub HUD that counts the offers and keeps the last one. Each test
 * moves the player's body in or out of the volume and steps frames of 0.02 s, so 30 frames make
 * 0.6 s and outlast the 0.5 s delay. The checks then read the HUD or ask whether the pick-up still
 * exists.
 */
#include "game/characters/BuffTrigger.h"

#include "engine/content/Instantiate.h"
#include "game/characters/CharacterTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector3;

// A spin pick-up at the origin (a 1 m volume, 0.5 s delay, 2 s life) and a player ball 5 m away.
class BuffTriggerTest : public CharacterTestWorld {
protected:
    BuffTriggerTest() {
        AddTemplate("pickup", R"({"object": {"name": "SpinPickup", "components": [
            {"type": "BuffTrigger", "m_buffType": "Spin", "m_buffData": {"value": 3, "timeLeft": 15},
             "m_pickupDelay": 0.5, "m_lifetime": 2}],
            "children": [{"name": "Volume", "components": [
                {"type": "SphereCollider", "m_isTrigger": true, "m_radius": 1}, {"type": "TriggerEventForwarder"}]}]}})");
        m_pickup = &engine::Instantiate(*Content().FindTemplate("pickup"));
        m_pickupRef = m_pickup;
        m_walker = &Create("Hero");
        m_walker->SetTag(engine::Tag::Of("Player"));
        m_walker->GetTransform().SetPosition(kAway);
        // Without gravity the ball stays at the height of the volume between moves.
        m_walker->AddComponent<engine::Rigidbody>().SetUseGravity(false);
        m_walker->AddComponent<engine::SphereCollider>();
        Frames(1);
    }
    // Moves the body rather than the transform, then steps two frames for the trigger event to
    // arrive.
    void WalkIn() {
        m_walker->GetComponent<engine::Rigidbody>()->SetPosition({0, 0, 0});
        Frames(2);
    }
    void WalkOut() {
        m_walker->GetComponent<engine::Rigidbody>()->SetPosition(kAway);
        Frames(2);
    }
    // Asks the reference, which turns false once the object is destroyed; the raw m_pickup would
    // dangle.
    bool PickupExists() const { return static_cast<bool>(m_pickupRef); }

    static constexpr Vector3 kAway {5, 0, 0};
    engine::GameObject* m_pickup = nullptr;
    engine::Ref<engine::GameObject> m_pickupRef;
    engine::GameObject* m_walker = nullptr;
};

TEST_F(BuffTriggerTest, OffersItsBuffWhenThePlayerWalksInAfterTheDelay) {
    WalkIn();   // too early: nothing, and standing there does not count later
    EXPECT_EQ(m_hud->m_offersOpened, 0);
    Frames(30);
    EXPECT_EQ(m_hud->m_offersOpened, 0);
    WalkOut();
    WalkIn();
    ASSERT_EQ(m_hud->m_offersOpened, 1);
    EXPECT_EQ(m_hud->m_offer->m_type, BuffType::Spin);
    EXPECT_EQ(m_hud->m_offer->m_placement, "rv_buff_spin");
    EXPECT_EQ(m_hud->m_offer->m_grant, (BuffData{3, 15}));
    WalkOut();
    EXPECT_FALSE(m_hud->m_offer->m_open);
}

// Calls the grant callback directly, in place of a watched ad, and steps a frame before looking
// for the pick-up.
TEST_F(BuffTriggerTest, GrantedOfferTakesThePickupAway) {
    Frames(30);
    WalkIn();
    ASSERT_TRUE(m_hud->m_offer);
    m_hud->m_offer->m_onGranted();
    Frames(1);
    EXPECT_FALSE(PickupExists());
}

TEST_F(BuffTriggerTest, LifetimeStandsStillWhileTheOfferIsOpen) {
    Frames(30);
    WalkIn();   // 0.64 s into its life
    ASSERT_TRUE(m_hud->m_offer);
    // 150 frames are 3 s, longer than the whole 2 s life, so the pick-up survives only if its
    // timer stands still.
    Frames(150);
    EXPECT_TRUE(PickupExists());
    m_hud->m_offer->Hide();
    Frames(60);   // 1.2 s more: 1.84 s counted
    EXPECT_TRUE(PickupExists());
    // Another 0.2 s brings the count to 2.04 s, just past the lifetime.
    Frames(10);
    EXPECT_FALSE(PickupExists());
}

// Same timing as the granted-offer test, so only the changed tag can account for the missing
// offer.
TEST_F(BuffTriggerTest, OthersDoNotPickItUp) {
    m_walker->SetTag(engine::Tag::Of("Enemy"));
    Frames(30);
    WalkIn();
    EXPECT_EQ(m_hud->m_offersOpened, 0);
}

TEST(BuffPlacement, NamesTheBuffInLowerCase) {
    EXPECT_EQ(BuffTrigger::PlacementOf(BuffType::MovementSpeed), "rv_buff_movementspeed");
    EXPECT_EQ(BuffTrigger::PlacementOf(BuffType::InstantKill), "rv_buff_instantkill");
}

}  // namespace
}  // namespace game
